/*
 * Checks that the files in the shared attachment list are uploaded to the upload page in one
 * request once an order is stored. The fixture writes three small files into a temporary folder,
 * joins their paths into gArchivosAdj and points the services at a fake peer. Each test scripts
 * the peer's answer, stores an ambulatory or internment order, and reads back the request, the
 * list and any message shown.
 */
#include "VentanaOrden.h"

#include "orders/GrabaConsumo.h"
#include "orders/GrabaInternacion.h"
#include "support/PeerFalso.h"

#include <QFile>
#include <QTemporaryDir>

using namespace q;
using namespace testordenes;

namespace {

const char* const kPagina = "/modulos/autorizaciones/save_img.php";

class Adjuntos : public ConOrdenes {
protected:
    Adjuntos()
    {
        // Pointed at the peer first, so each store in these tests sends its upload to the fake
        // peer.
        testsupport::apuntaServiciosA(peer);
        QStringList rutas;
        for (const char* nombre : {"orden.pdf", "estudio.jpg", "informe.pdf"}) {
            QFile f(dir.filePath(QString::fromLatin1(nombre)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("contenido");
            rutas << f.fileName();
        }
        estado().gArchivosAdj = rutas.join(u';');
    }
    testsupport::PeerFalso peer;
    QTemporaryDir dir;
};

TEST_F(Adjuntos, TheFilesGoUpOnceForTheStoredOrderAndTheListEmpties)
{
    peer.responde(kPagina, {200, "ok"});
    Ambulatoria v;
    v.lineas(2);
    int nro = 0;
    prdGrabaConsumo(nro, 1, 0, 12, 3);
    ASSERT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(peer.peticiones()[0].camino, kPagina);
    // The first stored order gets number 1000, and the upload carries that number in its query.
    EXPECT_EQ(peer.peticiones()[0].consulta, "nroorden=1000");
    EXPECT_EQ(peer.peticiones()[0].cuerpo.find("filename=\"informe.pdf\"") != std::string::npos, true);
    EXPECT_TRUE(estado().gArchivosAdj.isEmpty());
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(Adjuntos, AFailedUploadIsShownAndLeavesTheStoredOrderAsItIs)
{
    peer.responde(kPagina, {500, "caido"});
    Ambulatoria v;
    v.lineas(2);
    int nro = 0;
    prdGrabaConsumo(nro, 1, 0, 12, 3);
    // A failed upload does not undo the store: order 1000 keeps both lines, no database error is
    // set and the list is still emptied.
    EXPECT_EQ(nro, 1000);
    EXPECT_EQ(filas(1000), 2);
    EXPECT_EQ(estado().gErrNro2, 0);
    EXPECT_TRUE(estado().gArchivosAdj.isEmpty());
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.contains(QLatin1String("estudio.jpg")));
}

TEST_F(Adjuntos, AnInternmentUploadsAfterItsRowWithTheQueryKept)
{
    peer.responde(kPagina, {200, "ok"});
    Internacion v;
    int nro = 0;
    prdGrabaInternacion(nro, 1, 9, 12, 3);
    EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    ASSERT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(peer.peticiones()[0].consulta, "nroorden=1000");
    EXPECT_EQ(estado().gQueryAdj, QStringLiteral("nroorden=1000"));
    EXPECT_TRUE(estado().gArchivosAdj.isEmpty());
}

} // namespace
