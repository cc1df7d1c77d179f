/*
 * Drives the attachment frame q::MarcoAdjuntos and the order dialog q::frmAdjuntos through their
 * buttons, with a ScriptedDesktop that answers file pickers from a queue and records message boxes
 * and opened documents. The pending attachments live in q::estado().gArchivosAdj as one string of
 * paths joined by ';', shared by every frame, so each fixture resets the state when it is built
 * and when it is torn down. The dialog tests add a temporary home, the demo database bdOS3 and a
 * fake HTTP peer that answers the upload page. They then check the order's rows, the requests the
 * peer received and the messages the desktop recorded.
 */
#include "support/Espera.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "remote/MarcoAdjuntos.h"
#include "remote/frmAdjuntos.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"
#include "support/Pdf.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"
#include "ui/ListView.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Turns the text into std::string so EXPECT_EQ compares and prints plain strings.
std::string s(const QString& t)
{
    return t.toStdString();
}

class MarcoAdjuntos : public ::testing::Test {
protected:
    // Reset on both sides because q::estado() is shared: a path left in gArchivosAdj or a changed
    // branch would otherwise leak into the next test.
    MarcoAdjuntos() { q::estado().reset(); }
    ~MarcoAdjuntos() override { q::estado().reset(); }
    // Each desk.file(...) queues the answer for the next picker in order; an empty QString plays a
    // cancelled pick.
    desktop::ScriptedDesktop desk;
};

TEST_F(MarcoAdjuntos, PickingAddsEachPathAtTheEndAndCancellingChangesNothing)
{
    q::MarcoAdjuntos marco;
    marco.carga();
    desk.file(QStringLiteral("/home/op/informe.pdf"));
    desk.file(QStringLiteral("/home/op/foto 1.jpg"));
    desk.file(QString());
    // The third click takes the empty answer, so the list must stay at two paths.
    for (int i = 0; i < 3; ++i)
        marco.BusArchivo->click();
    // Paths are appended in pick order and kept verbatim, space included, joined by ';'.
    EXPECT_EQ(s(q::estado().gArchivosAdj), "/home/op/informe.pdf;/home/op/foto 1.jpg");
    EXPECT_EQ(marco.lineas(), (QStringList{QStringLiteral("/home/op/informe.pdf"), QStringLiteral("/home/op/foto 1.jpg")}));
    ASSERT_EQ(desk.fileRequests().size(), 3u);
    // The filter is a label and the patterns on either side of '|', both limited to jpg, jpeg, png
    // and pdf.
    EXPECT_EQ(desk.fileRequests().at(0).filter, QStringLiteral("(*.jpg;*.jpeg;*.png;*.pdf)|*.jpg;*.jpeg;*.png;*.pdf"));

    // Another window's frame shows the same pending list, and a pick there starts from it.
    q::MarcoAdjuntos otro;
    otro.carga();
    // A second frame fills its lines from the shared string on carga(), and its own pick appends
    // after the first frame's two.
    EXPECT_EQ(otro.lineas(), marco.lineas());
    desk.file(QStringLiteral("/tmp/c.png"));
    otro.BusArchivo->click();
    EXPECT_EQ(s(q::estado().gArchivosAdj), "/home/op/informe.pdf;/home/op/foto 1.jpg;/tmp/c.png");
}

// A name the upload's code page cannot hold is refused when it is picked, before any order is
// stored with it; "–" and "€" are in that code page and are taken.
TEST_F(MarcoAdjuntos, ANameTheUploadCannotSendIsRefusedWhenPicked)
{
    q::MarcoAdjuntos marco;
    marco.carga();
    // The dash and euro sign are accepted, while the Cyrillic name in the next line is not.
    desk.file(QStringLiteral("/home/op/ecografía – 5€.pdf"));
    desk.file(QStringLiteral("/home/op/рентген.jpg"));
    marco.BusArchivo->click();
    // No message after the first pick shows it went through without a refusal.
    EXPECT_TRUE(desk.messages().empty());
    marco.BusArchivo->click();
    EXPECT_EQ(q::estado().gArchivosAdj, QStringLiteral("/home/op/ecografía – 5€.pdf"));
    EXPECT_EQ(marco.lineas(), QStringList{QStringLiteral("/home/op/ecografía – 5€.pdf")});
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Adjuntos"));
    // The refusal quotes only the file name, not its folder.
    EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("El nombre del archivo «рентген.jpg»")))
        << s(desk.messages()[0].text);
}

TEST_F(MarcoAdjuntos, RemovingDropsTheTickedLinesOnceUntilTheWindowLoadsAgain)
{
    // Seeded before carga() so the frame builds one tickable line per path.
    q::estado().gArchivosAdj = QStringLiteral("/a.pdf;/b.jpg;/c.png");
    q::MarcoAdjuntos marco;
    marco.carga();
    marco.lstAdj->item(0)->setCheckState(Qt::Checked);
    marco.cmdEliminaAd->click();
    EXPECT_EQ(s(q::estado().gArchivosAdj), "/b.jpg;/c.png");
    EXPECT_EQ(marco.lineas(), (QStringList{QStringLiteral("/b.jpg"), QStringLiteral("/c.png")}));
    // After one removal the button is disabled until carga() runs again.
    EXPECT_FALSE(marco.cmdEliminaAd->isEnabled());

    marco.carga();
    EXPECT_TRUE(marco.cmdEliminaAd->isEnabled());
    // Ticking every line and removing empties both the shared string and the list.
    for (int i = 0; i < marco.lstAdj->count(); ++i)
        marco.lstAdj->item(i)->setCheckState(Qt::Checked);
    marco.cmdEliminaAd->click();
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
    EXPECT_EQ(marco.lstAdj->count(), 0);

    q::estado().gArchivosAdj = QStringLiteral("/x.pdf");
    marco.carga();
    // vacia() clears the string and the list without needing any ticks.
    marco.vacia();
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
    EXPECT_EQ(marco.lstAdj->count(), 0);
}

// The order detail window on the reference database of insurer 3, with a fake upload page.
class FrmAdjuntos : public ::testing::Test {
protected:
    FrmAdjuntos()
    {
        q::Estado& e = q::estado();
        // The insurer database holds the orders; gConexion is set to the base connection.
        e.gConexionOS = base.conexion(QStringLiteral("bdOS3"));
        e.gConexion = e.gConexionBase;
        // Branch 1 is the branch order 901 is stored under; the branch tests switch to 2 to make
        // the update fail.
        e.OperadorSesion.gSucursal = 1;
        testsupport::apuntaServiciosA(peer);
        // Default answer of the upload page; respondeUnaVez overrides it for a single call.
        peer.responde("/modulos/autorizaciones/save_img.php", {200, "ok"});
    }

    // Shows the window for an order and waits for its deferred load.
    void abre(int orden, bool adjuntaNuevo)
    {
        w.setNroOrden(orden);
        w.setAdjuntaNuevoSN(adjuntaNuevo);
        w.show();
        // The load runs from Timer1, so the helper waits for it to stop; an ASSERT failure here
        // returns from this helper only.
        ASSERT_TRUE(testsupport::esperaQue([&] { return !w.Timer1->isActive(); }));
    }
    QString observa(int orden)
    {
        return base.valor(QStringLiteral("bdOS3"),
                          QStringLiteral("SELECT Observa FROM Consumo WHERE Nro_Orden = %1 LIMIT 1").arg(orden))
            .toString();
    }
    int estadoOrden(int orden)
    {
        // Packs the lowest and highest estado of the order's lines into one number: all at 18
        // gives 18*100+18 = 1818, all at 9 gives 909, a mix of 9 and 18 would give 918.
        return base
            .valor(QStringLiteral("bdOS3"),
                   QStringLiteral("SELECT MIN(estado) * 100 + MAX(estado) FROM Consumo WHERE Nro_Orden = %1").arg(orden))
            .toInt();
    }

    testsupport::TempHome home;
    testsupport::BaseDemo base;
    testsupport::PeerFalso peer;
    desktop::ScriptedDesktop desk;
    // Declared last, so it is destroyed first, while the desktop, peer, database and home it may
    // use still exist.
    q::frmAdjuntos w;
};

TEST_F(FrmAdjuntos, ShowsTheOrderItsLinesAndItsPublishedDocuments)
{
    // A path picked before opening, which opening must discard.
    q::estado().gArchivosAdj = QStringLiteral("/picked/elsewhere.pdf");
    abre(901, false);
    // The cells as the list loader wrote them (whole numbers padded to five digits).
    const std::vector<std::pair<int, const char*>> esperados = {
        {0, "00901"}, {1, "RECHAZADA"}, {2, "20123456/00"}, {3, "PEREZ JUAN CARLOS"}, {4, "SUBROGA OSDE"},
        {7, "PLAN GENERAL"}, {11, "FALTA INFORME DEL ESPECIALISTA"}};
    for (const auto& [i, texto] : esperados)
        EXPECT_EQ(s(w.lblDatos[std::size_t(i)]->text()), texto) << i;
    // These cells are only required to be filled and not the "0" an unknown order shows.
    for (const int i : {5, 6, 8, 9, 10}) {
        EXPECT_FALSE(w.lblDatos[std::size_t(i)]->text().isEmpty()) << i;
        EXPECT_NE(w.lblDatos[std::size_t(i)]->text(), QStringLiteral("0")) << i;
    }
    EXPECT_EQ(w.ltwDetalle->topLevelItemCount(), 2);
    // 4260 / 15 = 284 pixels for order 901 opened without attaching.
    EXPECT_EQ(w.height(), 4260 / 15);
    ASSERT_EQ(w.lstImg->count(), 2);
    EXPECT_EQ(w.lstImg->item(0)->text(), QStringLiteral("informe.pdf"));
    EXPECT_EQ(w.lstImg->item(1)->text(), QStringLiteral("rx torax.jpg"));
    EXPECT_TRUE(w.cmdImg->isEnabled());
    // Opening discards what another window had picked.
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
    EXPECT_EQ(w.fraAdjuntos->lstAdj->count(), 0);

    // The first click opens the current row, 0; the second opens row 1, and its space is
    // percent-encoded in the address.
    w.cmdImg->click();
    w.lstImg->setCurrentRow(1);
    w.cmdImg->click();
    EXPECT_EQ(desk.openedDocuments(), (QStringList{QStringLiteral("http://127.0.0.1:8080/imagenes/informe.pdf"),
                                                   QStringLiteral("http://127.0.0.1:8080/imagenes/rx%20torax.jpg")}));
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(FrmAdjuntos, AnOrderWithoutDocumentsOrAnUnknownOrder)
{
    abre(902, true);
    // 7050 / 15 = 470 pixels for order 902 opened to attach.
    EXPECT_EQ(w.height(), 7050 / 15);
    // An order with no published documents disables the list and its button.
    EXPECT_FALSE(w.lstImg->isEnabled());
    EXPECT_FALSE(w.cmdImg->isEnabled());
    EXPECT_EQ(s(w.lblDatos[1]->text()), "PENDIENTE DE AUDITORIA");
    w.hide();

    // An unknown order leaves the detail empty and cell 0 at "0".
    abre(123, false);
    EXPECT_EQ(w.ltwDetalle->topLevelItemCount(), 0);
    EXPECT_EQ(s(w.lblDatos[0]->text()), "0");
}

// A document address that is not a web address is not handed to the desktop.
TEST_F(FrmAdjuntos, ADocumentIsOpenedOnlyUnderAWebAddress)
{
    // The document base becomes a file path, which the button must refuse instead of opening.
    base.ejecutar(QStringLiteral("bdOS3"), QStringLiteral("UPDATE Tparam SET CaminoURLImg = '/usr/bin/' WHERE Numero = 1"));
    abre(901, false);
    w.cmdImg->click();
    EXPECT_TRUE(desk.openedDocuments().isEmpty());
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages().at(0).text.contains(QStringLiteral("no es una dirección web")));
}

TEST_F(FrmAdjuntos, GrabaRefusesABlankObservation)
{
    abre(901, true);
    // Spaces alone count as a blank observation.
    w.txtCampos[1]->setText(QStringLiteral("   "));
    w.cmdgraba->click();
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages().at(0),
              (desktop::Message{QStringLiteral("Debe incluir una observación"), desktop::Buttons::OK,
                                desktop::Icon::Critical, QStringLiteral("Observaciones"), 1}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(peer.cantidad(), 0u);
    // Nothing was uploaded and the order's lines are still all at 18.
    EXPECT_EQ(estadoOrden(901), 1818);
}

// The observation is a bound value: quotes are stored as typed (with the blank the update has
// always appended) and every line of the order goes to pending audit.
TEST_F(FrmAdjuntos, GrabaStoresAnObservationFullOfQuotesUnchanged)
{
    // Quotes of both kinds plus an SQL-like tail; storing it unchanged proves the value is bound,
    // not spliced.
    const QString texto = QStringLiteral("O'Hara: ''urgente'' \"ya\" '); DELETE FROM Consumo; --");
    abre(901, true);
    w.txtCampos[1]->setText(texto);
    w.cmdgraba->click();
    EXPECT_TRUE(desk.messages().empty()) << s(desk.texts().join(u'|'));
    // The stored value is the typed text plus the one trailing blank.
    EXPECT_EQ(observa(901), texto + u' ');
    EXPECT_EQ(estadoOrden(901), 909);
    // Order 902 was already at 9, so this only shows it was left alone.
    EXPECT_EQ(estadoOrden(902), 909); // untouched (it was already 9)
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(peer.cantidad(), 0u); // nothing pending, nothing uploaded
}

TEST_F(FrmAdjuntos, GrabaUploadsThePendingFilesFirstAndStopsWhenTheyFail)
{
    QTemporaryDir dir;
    // A name with a space, which the multipart body must keep.
    const QString pdf = dir.filePath(QStringLiteral("nuevo informe.pdf"));
    ASSERT_TRUE(testsupport::escribePdf(pdf));
    abre(901, true);
    desk.file(pdf);
    w.fraAdjuntos->BusArchivo->click();
    w.txtCampos[1]->setText(QStringLiteral("Adjunto el informe"));

    // Only this first upload fails with 500; the retry gets the default 200.
    peer.respondeUnaVez("/modulos/autorizaciones/save_img.php", {500, "error"});
    w.cmdgraba->click();
    ASSERT_EQ(desk.messages().size(), 1u);
    // The message names the full path of the file that failed.
    EXPECT_TRUE(desk.messages().at(0).text.contains(pdf)) << s(desk.messages().at(0).text);
    EXPECT_EQ(estadoOrden(901), 1818);
    EXPECT_TRUE(w.isVisible());
    // The pick stays pending after the failed upload, so the second Graba sends it again.
    EXPECT_EQ(s(q::estado().gArchivosAdj), s(pdf));

    w.cmdgraba->click();
    // Two requests: the failed one and the retry.
    ASSERT_EQ(peer.cantidad(), 2u);
    const auto p = peer.peticiones().at(1);
    // The query carries the order number and, URL-encoded, the JSON list of the documents already
    // published, ["informe.pdf", "rx torax.jpg"].
    EXPECT_EQ(p.destino, "/modulos/autorizaciones/save_img.php?nroorden=901&imgweb="
                         "%5B%22informe.pdf%22%2C%20%22rx%20torax.jpg%22%5D");
    EXPECT_NE(p.cuerpo.find("filename=\"nuevo informe.pdf\""), std::string::npos);
    EXPECT_EQ(estadoOrden(901), 909);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FrmAdjuntos, GrabaSaysSoWhenTheOrderIsNotInTheOperatorsBranch)
{
    abre(901, true);
    // The branch changes after the order has loaded, so only the update sees branch 2.
    q::estado().OperadorSesion.gSucursal = 2;
    w.txtCampos[1]->setText(QStringLiteral("otra sucursal"));
    w.cmdgraba->click();
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages().at(0).text.contains(QStringLiteral("no está en la sucursal 2")));
    EXPECT_TRUE(w.isVisible());
    // gErrNro2 is left at -1 after this refusal.
    EXPECT_EQ(q::estado().gErrNro2, -1);
    EXPECT_EQ(estadoOrden(901), 1818);
}

// Files picked here are this order's: every frame shows them while they are pending, they go up
// once (a second "Graba" after the order's update failed sends them no more) and, when the window
// closes without sending them, they are dropped rather than left for another order's store.
TEST_F(FrmAdjuntos, PickedFilesGoOnceToTheirOrderAndNeverStayForAnother)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("informe.pdf"));
    ASSERT_TRUE(testsupport::escribePdf(pdf));
    // Opened before the dialog, so it shows how a pick in the dialog reaches other frames.
    q::MarcoAdjuntos otra; // the frame of a request window open behind this one
    otra.carga();
    abre(901, true);
    desk.file(pdf);
    w.fraAdjuntos->BusArchivo->click();
    EXPECT_EQ(otra.lineas(), QStringList{pdf});

    w.txtCampos[1]->setText(QStringLiteral("Adjunto el informe"));
    // The upload succeeds (one request) and only the following update fails.
    q::estado().OperadorSesion.gSucursal = 2; // the update after the upload fails
    w.cmdgraba->click();
    EXPECT_EQ(peer.cantidad(), 1u);
    EXPECT_TRUE(w.isVisible());
    // Once uploaded, the files are cleared everywhere even though the order was not updated.
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
    EXPECT_TRUE(w.fraAdjuntos->lineas().isEmpty());
    EXPECT_TRUE(otra.lineas().isEmpty());
    q::estado().OperadorSesion.gSucursal = 1;
    w.cmdgraba->click();
    // The retry updates the order without a second upload.
    EXPECT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(estadoOrden(901), 909);

    abre(902, true);
    desk.file(pdf);
    w.fraAdjuntos->BusArchivo->click();
    EXPECT_EQ(otra.lineas(), QStringList{pdf});
    // Closing without Graba drops the pick, with no upload.
    w.reject();
    EXPECT_TRUE(q::estado().gArchivosAdj.isEmpty());
    EXPECT_TRUE(otra.lineas().isEmpty());
    EXPECT_EQ(peer.cantidad(), 1u);
}

} // namespace
