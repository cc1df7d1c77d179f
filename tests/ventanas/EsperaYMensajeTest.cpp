// A wait that ends in a message, as the operator meets it on a real screen: the wait box is gone
// when the message comes up (it stays on top and would cover the message and its button), and
// after the message nothing of the wait is left: start-up ends, a look-up can be made again.
#include "MiraMensajes.h"
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "platform/ini/PrivateProfile.h"
#include "refdb/Cifrado.h"
#include "refdb/RefDb.h"
#include "refdb/Secretos.h"
#include "startup/Configuracion.h"
#include "startup/InstanciaUnica.h"
#include "startup/Main.h"
#include "startup/Secretos.h"
#include "startup/frmEsperando.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

bool esperaALaVista()
{
    const q::frmEsperando* espera = q::frmEsperando::actual();
    return espera && espera->isVisible();
}

// --- Start-up ------------------------------------------------------------------------------------

const QString kSinServidor = QStringLiteral("/nonexistent/quorvalindo/datos");

// The servers start-up tries, in its enciphered list.
void servidores(const QStringList& lista)
{
    ASSERT_TRUE(ini::writeString(q::kArchivoSecretos, q::secreto::kBaseDatos, q::secreto::kServidoresCifrados,
                                 refdb::cifrar(lista.join(u';'))));
}

struct Arranque {
    const char* nombre;
    std::function<void(BaseDemo&)> prepara; // the servers go in the enciphered list
    const char* mensaje;                    // the start of the message that ends start-up
};

class EsperaArranque : public ::testing::TestWithParam<Arranque> {
protected:
    TempHome home;
    BaseDemo base;
    desktop::ScriptedDesktop desk;

    ~EsperaArranque() override
    {
        q::prdLiberaInstancia();
        q::frmEsperando::cerrar();
        q::estado().reset();
    }
};

// Whatever message ends start-up, the wait box ("Buscando Servidor", "Reintentando Conexion") has
// gone before it, and start-up ends with nothing of it left on screen.
TEST_P(EsperaArranque, TheWaitBoxGoesBeforeTheMessageThatEndsStartUp)
{
    const Arranque& c = GetParam();
    refdb::escribirSecretos(home.path());
    servidores({base.carpeta()});
    c.prepara(base);
    bool tapada = false;
    QString texto;
    MiraMensajes mira([&](const desktop::Message& m) {
        texto = m.text;
        tapada = tapada || esperaALaVista();
    });
    std::optional<int> fin;
    try {
        q::Main({});
    } catch (const desktop::Terminated& t) {
        fin = t.code();
    }
    ASSERT_TRUE(fin.has_value()) << desk.texts().join(u'|').toStdString();
    ASSERT_EQ(desk.messages().size(), 1u) << desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.mensaje))) << texto.toStdString();
    EXPECT_FALSE(tapada);
    pantalla::asienta();
    EXPECT_FALSE(esperaALaVista());
}

INSTANTIATE_TEST_SUITE_P(
    Finales, EsperaArranque,
    ::testing::Values(
        // The main database missing: "Reintentando Conexion" was up when the list ran out.
        Arranque{"SinBasePrincipal", [](BaseDemo&) { servidores({kSinServidor}); },
                 "No encuentra Conexion disponible"},
        Arranque{"NingunServidor",
                 [](BaseDemo&) {
                     servidores({kSinServidor, kSinServidor + QStringLiteral("2")});
                 },
                 "No encuentra Conexion disponible"},
        Arranque{"VersionVieja",
                 [](BaseDemo& b) {
                     b.ejecutar(refdb::kCatalogoPrincipal,
                                QStringLiteral("UPDATE Tentidad SET VersionOnLine = 'Versión 010.000.000'"));
                 },
                 "**ATENCION** DEBE BAJAR UNA NUEVA VERSION"},
        Arranque{
            "SinEntidad",
            [](BaseDemo& b) { b.ejecutar(refdb::kCatalogoPrincipal, QStringLiteral("DROP TABLE Tentidad")); },
            ""},
        Arranque{"AjusteIlegible",
                 [](BaseDemo&) {
                     ASSERT_TRUE(ini::writeString(q::kArchivoIni, QStringLiteral("PtoVta"),
                                                  QStringLiteral("Facturas"), QStringLiteral("abc")));
                 },
                 ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- A beneficiary look-up that fails --------------------------------------------------------------

struct Falla {
    const char* nombre;
    int obraSocial;
    const char* pagina;
    std::optional<RespuestaGuion> respuesta; // none: the port refuses the connection
};

class EsperaBusqueda : public ::testing::TestWithParam<Falla> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
    PeerFalso peer;
};

// The look-up's wait box ("Procesando espere...") is gone when its failure is told, and the next
// look-up, once the service answers again, finds the beneficiary.
TEST_P(EsperaBusqueda, TheWaitBoxGoesBeforeTheFailureIsToldAndTheNextLookUpFinds)
{
    const Falla& c = GetParam();
    if (c.respuesta) {
        apuntaServiciosA(peer);
        peer.responde(c.pagina, *c.respuesta);
    } else {
        apuntaServiciosA(QStringLiteral("127.0.0.1:%1").arg(PeerFalso::puertoCerrado()));
    }
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, c.obraSocial));
    bool tapada = false;
    MiraMensajes mira([&](const desktop::Message&) { tapada = tapada || esperaALaVista(); });
    s.desk.clear();
    escribeEn(w->txtCampos[3], QStringLiteral("30111222"));
    pantalla::clic(w->cmdBusBenef);
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
    pantalla::asienta();
    EXPECT_TRUE(s.desk.texts().value(0).startsWith(QStringLiteral("Error al conectar al Web Service")))
        << s.desk.texts().join(u'|').toStdString();
    EXPECT_FALSE(tapada);
    EXPECT_FALSE(esperaALaVista());

    // The service back: Enter in the box looks her up again.
    apuntaServiciosA(peer);
    peer.responde("/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
                  {200, kAfiliadoOsseg, "text/xml; charset=utf-8"});
    peer.responde("/modulos/ws/afil_osceara.php",
                  {200, R"({"codestado":"B000","desestado":"ACTIVO","apeynom":"OHARA LUZ"})"});
    ASSERT_TRUE(llegaFocoA(w->txtCampos[3]));
    pantalla::teclas(QStringLiteral("Return"));
    EXPECT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("OHARA LUZ"); }))
        << s.desk.texts().join(u'|').toStdString();
    EXPECT_FALSE(esperaALaVista());
}

const char* const kOsseg = "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows";
const char* const kOscera = "/modulos/ws/afil_osceara.php";

INSTANTIATE_TEST_SUITE_P(
    Fallas, EsperaBusqueda,
    ::testing::Values(Falla{"OssegEstado500", 6, kOsseg, RespuestaGuion{500, "Fatal error"}},
                      Falla{"OssegNoEsXml", 6, kOsseg, RespuestaGuion{200, "<html>caido", "text/html"}},
                      Falla{"OssegNoEsHttp", 6, kOsseg,
                            RespuestaGuion{200, "SSH-2.0-OpenSSH_9.2\r\n", "", 0, false, false, true}},
                      Falla{"OssegRechazada", 6, kOsseg, std::nullopt},
                      Falla{"OsceraEstado500", 23, kOscera, RespuestaGuion{500, "Fatal error"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
