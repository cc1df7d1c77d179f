// A peer that reads the request and closes the connection without a byte of answer must receive
// it exactly once, whatever the kind of call: the transport never sends a request again, and the
// operator learns that the call failed.
#include "ConPeer.h"

#include "remote/EnviaAdjuntos.h"
#include "remote/LlamaWS.h"
#include "remote/ServicioWeb.h"
#include "remote/ValidaBeneficiario.h"

#include <QFile>
#include <QTemporaryDir>

using namespace testremoto;

namespace {

const testsupport::RespuestaGuion kCierra{200, "", "text/plain", 0, false, true};

class UnSoloEnvio : public ConPeer {
protected:
    // Runs `llamada` twice: once on a fresh client and once right after an answered call to the
    // same peer (the case where a kept connection would be tried first).
    template <class Llamada, class Dicho>
    void verifica(const std::string& camino, Llamada llamada, Dicho dicho)
    {
        for (const bool trasOtra : {false, true}) {
            SCOPED_TRACE(trasOtra ? "after an answered call" : "first call");
            if (trasOtra) {
                peer.respondeUnaVez(camino, {200, "ok"});
                llamada();
            }
            desk.clear();
            peer.olvida();
            q::estado().gErrTexto2.clear();
            peer.respondeUnaVez(camino, kCierra);
            llamada();
            EXPECT_EQ(peer.cantidad(), 1u);
            dicho();
        }
    }
};

TEST_F(UnSoloEnvio, AFormPostIsSentOnce)
{
    QString respuesta;
    verifica(
        "/modulos/ws/tramos_iaposnn.php",
        [&] { respuesta = q::fncLlamaWS(5, QStringLiteral("nro_orden=705"), QStringLiteral("14")); },
        [&] {
            EXPECT_TRUE(respuesta.isEmpty());
            EXPECT_TRUE(q::estado().gErrTexto2.contains(QStringLiteral("Validación de bonos (IAPOS)")))
                << s(q::estado().gErrTexto2);
            EXPECT_EQ(peer.peticiones().at(0).cuerpo, "nro_orden=705");
        });
}

TEST_F(UnSoloEnvio, AnUploadIsSentOnce)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("informe.pdf"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 informe");
    f.close();
    verifica(
        "/modulos/autorizaciones/save_img.php",
        [&] { q::fncEnviaAdjuntos(QStringLiteral("nroorden=705"), QStringLiteral("k"), QStringLiteral("14"), ruta, true); },
        [&] {
            ASSERT_EQ(desk.messages().size(), 1u);
            EXPECT_TRUE(desk.messages().at(0).text.contains(ruta)) << s(desk.messages().at(0).text);
        });
}

TEST_F(UnSoloEnvio, ADocumentFetchIsSentOnce)
{
    QTemporaryDir temp;
    q::estado().gDirTemp = temp.path() + u'/';
    verifica(
        "/modulos/orden/listarOrdenPractica.php",
        [] { q::fncServicioWeb(QStringLiteral("nroorden=705"), QStringLiteral("k"), QStringLiteral("14"), 1, 4); },
        [&] {
            ASSERT_EQ(desk.messages().size(), 1u);
            EXPECT_EQ(desk.messages().at(0).icon, desktop::Icon::Critical);
        });
}

TEST_F(UnSoloEnvio, ASoapCallIsSentOnce)
{
    verifica(
        "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
        [] { q::prdWSValidaBeneficiario(1, QStringLiteral("2024/05/15"), 1, 2); },
        [&] {
            EXPECT_FALSE(q::estado().gRespondioWS);
            ASSERT_EQ(desk.messages().size(), 1u);
            EXPECT_TRUE(desk.messages().at(0).text.startsWith(QStringLiteral("Error al conectar al Web Service")));
        });
}

} // namespace
