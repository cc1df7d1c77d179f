// The request windows under the operator's hands: what opening them, choosing the insurer, leaving
// a box, the magnifiers, "Cancelar" and "Salir" (by click and by access key), the menus and Tab do,
// read back from the real focus, the messages shown and the painted boxes.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "binding/Controles.h"
#include "internment/frmAutInt.h"
#include "platform/report/VistaPrevia.h"
#include "startup/mmain00.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;                                         // the plain demo insurer
const QString kMedicoPropio = QStringLiteral("MEDICO DEL OPERADOR"); // operator 1001's registration

// Each test gets its own session for operator 1001, built before the test body runs.
class PedidoEnPantalla : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};

    QString mensajes() const { return s.desk.texts().join(u'|'); }
    q::frmAutPrac* abreAmbulatorio()
    {
        return operador::abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    }

    // The insurer, the README's beneficiary found with her magnifier, one practice line entered.
    void pedidoDeUnaLinea(q::frmAutPrac* w)
    {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
        escribeEn(w->txtCampos[3], QStringLiteral("20999888"));
        pantalla::clic(w->cmdBusBenef);
        // The beneficiary's label filling in is the sign that the magnifier found her; the
        // session's messages are printed if it never does.
        ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[3]->text().isEmpty(); }))
            << mensajes().toStdString();
        escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
        // cmdControl[0] is the button captioned "&Ingresa" while no line is being changed.
        pantalla::clic(w->cmdControl[0]);
        ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
            << mensajes().toStdString();
    }
};

TEST_F(PedidoEnPantalla, OpeningAndChoosingTheInsurerShowNoMessageAndFindTheOperatorsRegistration)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    // A freshly opened ambulatory window starts with the focus on the insurer combo.
    EXPECT_EQ(foco(), w->CboOS);
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();

    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // The operator's own registration, as performer and prescriber, found in the insurer's database.
    const QString propia = QString::number(q::estado().OperadorSesion.gMatricula);
    EXPECT_EQ(w->txtCampos[0]->text(), propia);
    EXPECT_EQ(w->txtCampos[1]->text(), propia);
    EXPECT_EQ(w->lblDatos[0]->text(), kMedicoPropio);
    EXPECT_EQ(w->lblDatos[1]->text(), kMedicoPropio);
    // Choosing the insurer moves the focus on to the beneficiary box.
    EXPECT_TRUE(llegaFocoA(w->txtCampos[3]));
    // Chosen again, with the mouse, from the beneficiary box.
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    EXPECT_TRUE(llegaFocoA(w->txtCampos[3]));
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

// "Cancelar" and "Salir" work whatever the box being left holds: a registration nobody looked up.
struct Salida {
    // Also the test name suffix chosen by the name generator in the instantiation.
    const char* nombre;
    // true sends teclas as keys; false clicks the button whose caption teclas holds.
    bool porTeclado;
    const char* teclas; // or the button, by its caption
    // Whether the window must end hidden; if false it stays open with the registration box emptied
    // and the focus on the beneficiary box.
    bool cierra;
};

class SalidaSinValidar : public PedidoEnPantalla, public ::testing::WithParamInterface<Salida> {};

TEST_P(SalidaSinValidar, AmbulatoryWindow)
{
    const Salida& c = GetParam();
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // A registration typed but never looked up, so leaving the box would normally mean validating
    // it.
    escribeEn(w->txtCampos[0], QStringLiteral("9999"));
    ASSERT_TRUE(w->lblDatos[0]->text().isEmpty());

    if (c.porTeclado)
        pantalla::teclas(QString::fromLatin1(c.teclas));
    else
        pantalla::clic(QString::fromLatin1(c.teclas) == u"&Salir" ? w->cmdSalir[0] : w->cmdSalir[1]);
    // Gives the click or keys time to take effect before checking that nothing else happened.
    pantalla::asienta(150);

    // alt+s or alt+c must go to the request window's buttons, not open a menu of the main window.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // no menu of the main window opened
    if (c.cierra) {
        EXPECT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));
    } else {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->txtCampos[0]->text().isEmpty());
        EXPECT_TRUE(llegaFocoA(w->txtCampos[3]));
    }
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

// A separate suite so it can be instantiated with only the cases that close the window.
class SalidaInternacion : public SalidaSinValidar {};

TEST_P(SalidaInternacion, InternmentWindow)
{
    const Salida& c = GetParam();
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    escribeEn(w->txtCampos[0], QStringLiteral("9999"));

    if (c.porTeclado)
        pantalla::teclas(QString::fromLatin1(c.teclas));
    else
        pantalla::clic(w->cmdSalir[0]);

    EXPECT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

// The name generator uses nombre, giving test names such as
// Casos/SalidaSinValidar.AmbulatoryWindow/AltS.
INSTANTIATE_TEST_SUITE_P(Casos, SalidaSinValidar,
                         ::testing::Values(Salida{"ClicSalir", false, "&Salir", true},
                                           Salida{"AltS", true, "alt+s", true},
                                           Salida{"ClicCancelar", false, "&Cancelar", false},
                                           Salida{"AltC", true, "alt+c", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });
INSTANTIATE_TEST_SUITE_P(Casos, SalidaInternacion,
                         ::testing::Values(Salida{"ClicSalir", false, "&Salir", true},
                                           Salida{"AltS", true, "alt+s", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Unlike "Salir" and "Cancelar", "&Ingresa" must still check the unlooked-up registration in the
// box being left.
TEST_F(PedidoEnPantalla, AnAccessKeyOfAButtonThatValidatesStillChecksTheBoxLeft)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    escribeEn(w->txtCampos[0], QStringLiteral("9999"));
    pantalla::teclas(QStringLiteral("alt+i")); // "&Ingresa"
    // Waits for the message to appear before reading it, since it comes after the key press is
    // handled.
    ASSERT_TRUE(pantalla::espera([this] { return !s.desk.messages().empty(); }));
    // The only message names the box that failed; the focus then goes back to that box.
    EXPECT_EQ(mensajes(), QStringLiteral("Matricula Médico Efector"));
    EXPECT_TRUE(pantalla::espera([this, w] { return foco() == w->txtCampos[0]; }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A line stored without a diagnosis loads its box as a blank: leaving that box, which shows nothing,
// is no code to look up, so the operator goes on without a message.
TEST_F(PedidoEnPantalla, AClickedLineWithoutDiagnosisLetsItsEmptyDiagnosisBoxBeLeft)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    pedidoDeUnaLinea(w);
    // Forgets the messages from building the line so only those from clicking and leaving the
    // diagnosis box count.
    s.desk.clear();
    QTreeWidgetItem* linea = w->ltwAutorizacion->topLevelItem(0);
    const QRect fila = w->ltwAutorizacion->visualItemRect(linea);
    // Clicks 30 pixels in from the row's left edge at its vertical centre, inside the first column
    // of the only line.
    pantalla::clic(w->ltwAutorizacion->viewport(), QPoint(fila.left() + 30, fila.center().y()));
    // The enter button's caption turning to "Modifica" shows the clicked line has been loaded into
    // the boxes.
    const auto modifica = [w] { return w->cmdControl[0]->text().contains(QStringLiteral("Modifica")); };
    ASSERT_TRUE(pantalla::espera(modifica)) << mensajes().toStdString();
    pantalla::clic(w->txtCampos[34]);
    ASSERT_TRUE(llegaFocoA(w->txtCampos[34]));
    pantalla::teclas(QStringLiteral("Tab"));
    // Waits long enough for any lookup message from leaving the box before checking that none
    // came.
    pantalla::asienta(300);
    EXPECT_NE(foco(), w->txtCampos[34]);
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

TEST_F(PedidoEnPantalla, TheMagnifierLooksUpWhatItsBoxHolds)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // Registration 1002 belongs to the physician "GARCIA BEATRIZ" in the demo data, the same one
    // stored for order 730 below.
    escribeEn(w->txtCampos[0], QStringLiteral("1002"));
    pantalla::clic(w->cmdBusMatEf);
    EXPECT_TRUE(pantalla::espera([w] { return w->lblDatos[0]->text() == QStringLiteral("GARCIA BEATRIZ"); }));
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

TEST_F(PedidoEnPantalla, TheFirstClickOnIngresaAfterTypingAPracticeEntersIt)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pedidoDeUnaLinea(w));
    // Column 2 of the grid holds the practice code entered.
    EXPECT_EQ(w->ltwAutorizacion->topLevelItem(0)->text(2), QStringLiteral("42.01.01"));
}

TEST_F(PedidoEnPantalla, ADeclinedOrSubmittedRequestLeavesNoMessageBehind)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pedidoDeUnaLinea(w));
    ASSERT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();

    // Answers are queued for the questions to come; this "No" answers the confirmation asked when
    // cmdAutoriza is clicked.
    s.desk.answer(desktop::vbNo);
    pantalla::clic(w->cmdAutoriza);
    // Even when the confirmation is declined, the grid ends empty.
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }));
    // The cleared window, ready for the next request: leaving the physicians says nothing.
    EXPECT_EQ(w->lblDatos[0]->text(), kMedicoPropio);
    pantalla::clic(w->txtCampos[0]);
    // From txtCampos[0], two Tabs pass txtCampos[1] and land on txtCampos[4], the practice box.
    pantalla::teclas(QStringLiteral("Tab Tab"));
    EXPECT_TRUE(llegaFocoA(w->txtCampos[4]));
    // The confirmation is the only message; leaving the two physician boxes added none.
    EXPECT_EQ(mensajes(), QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
}

TEST_F(PedidoEnPantalla, ClosingThePrintedOrderReturnsToTheBeneficiaryBox)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pedidoDeUnaLinea(w));
    // "Yes" to the confirmation sends the request, and the printed order then opens in a preview.
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    q::report::VistaPrevia* vista = nullptr;
    // Keeps the preview found on each try so the next steps can activate it.
    ASSERT_TRUE(pantalla::espera([&] { return (vista = operador::vistaPrevia()) != nullptr; }))
        << mensajes().toStdString();
    ASSERT_TRUE(pantalla::activaVentana(vista));
    pantalla::teclas(QStringLiteral("alt+F4")); // the window manager closes it
    ASSERT_TRUE(pantalla::espera([] { return operador::vistaPrevia() == nullptr; }));
    // Once the preview closes, the focus must come back to the beneficiary box of the same request
    // window.
    EXPECT_TRUE(pantalla::espera([&] { return foco() == w->txtCampos[3]; }));
    EXPECT_EQ(s.principal->mdiArea->activeSubWindow()->widget(), w);
    EXPECT_TRUE(s.principal->isActiveWindow());
}

TEST_F(PedidoEnPantalla, TabGoesDownTheAmbulatoryWindowAndSkipsTheAge)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // The test starts from the beneficiary box, where choosing the insurer leaves the focus.
    ASSERT_EQ(foco(), w->txtCampos[3]);
    const std::vector<QWidget*> esperado = {w->txtCampos[0], w->txtCampos[1],  w->txtCampos[4],
                                            w->txtCampos[5], w->txtCampos[34], w->txtCampos[40],
                                            w->cmdControl[0]};
    for (QWidget* siguiente : esperado) {
        pantalla::teclas(QStringLiteral("Tab"));
        EXPECT_TRUE(llegaFocoA(siguiente)) << (foco() ? foco()->objectName().toStdString() : "none");
    }
    // Eight more Tabs go through the rest of the window; none may land on txtCampos[15].
    for (int i = 0; i < 8; ++i) {
        pantalla::teclas(QStringLiteral("Tab"));
        EXPECT_NE(foco(), w->txtCampos[15]);
    }
    pantalla::clic(w->txtCampos[3]);
    // shift+Tab from the beneficiary box goes back to the insurer combo.
    pantalla::teclas(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(llegaFocoA(w->CboOS));
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

// The internment window starts where the ambulatory one does: the keys reach it at once.
TEST_F(PedidoEnPantalla, TheInternmentWindowOpensOnItsInsurerAndTakesItsAccessKeysAtOnce)
{
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    // On failure prints the name of the widget holding the focus, or "none".
    EXPECT_TRUE(llegaFocoA(w->CboOS)) << (foco() ? foco()->objectName().toStdString() : "none");
    pantalla::teclas(QStringLiteral("alt+s"));
    EXPECT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

TEST_F(PedidoEnPantalla, TabGoesDownTheInternmentWindow)
{
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // The Tab order is checked in two runs: from txtCampos[3], then from txtCampos[0].
    pantalla::clic(w->txtCampos[3]);
    const std::vector<QWidget*> esperado = {w->txtCampos[7], w->txtCampos[8]};
    for (QWidget* siguiente : esperado) {
        pantalla::teclas(QStringLiteral("Tab"));
        EXPECT_TRUE(llegaFocoA(siguiente)) << (foco() ? foco()->objectName().toStdString() : "none");
    }
    pantalla::clic(w->txtCampos[0]);
    for (QWidget* siguiente : {w->txtCampos[1], w->txtCampos[4], w->txtCampos[10], w->txtCampos[11]}) {
        pantalla::teclas(QStringLiteral("Tab"));
        const bool llego = llegaFocoA(siguiente);
        // On failure reports the index within txtCampos of the box that got the focus; if the
        // focus is in none of them, this equals the number of boxes.
        const auto it = std::find(w->txtCampos.begin(), w->txtCampos.end(), foco());
        EXPECT_TRUE(llego) << (it - w->txtCampos.begin()) << " " << mensajes().toStdString();
    }
}

TEST_F(PedidoEnPantalla, OpeningTheReportMenuKeepsTheRequestAndChoosingAReportAsks)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    escribeEn(w->txtCampos[3], QStringLiteral("20999888"));
    const QStringList informes = {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                                  QStringLiteral("Informes Ambulatorio")};
    // With true, the three-level path is opened but no report is chosen, so the request window
    // must stay as it was.
    ASSERT_NE(menu(s.principal.get(), informes, true), nullptr);
    EXPECT_TRUE(w->isVisible());
    // Four Escapes close every popup level the path left open.
    pantalla::teclas(QStringLiteral("Escape Escape Escape Escape"));
    ASSERT_TRUE(pantalla::espera([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("20999888"));
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();

    // A report chosen: the request goes only if the operator says so.
    const QStringList lista = informes + QStringList{QStringLiteral("Autorizadas del Día")};
    s.desk.answer(desktop::vbNo);
    menu(s.principal.get(), lista);
    // Choosing a report while a request is typed asks one question; "No" keeps the request and
    // opens nothing.
    ASSERT_EQ(s.desk.messages().size(), 1u) << mensajes().toStdString();
    EXPECT_EQ(s.desk.messages()[0].text,
              QStringLiteral("El pedido en curso no fue enviado y se perderá.\n¿Lo descarta?"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("20999888"));
    // Only the request window is open; the report window was not created.
    EXPECT_EQ(s.principal->ventanasAbiertas().size(), 1);

    s.desk.answer(desktop::vbYes);
    menu(s.principal.get(), lista);
    EXPECT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));
    ASSERT_EQ(s.principal->ventanasAbiertas().size(), 1);
    // After "Yes" the request window is gone and only the report window, frmAutRea, is open.
    EXPECT_EQ(s.principal->ventanasAbiertas().at(0)->objectName(), QStringLiteral("frmAutRea"));
}

TEST_F(PedidoEnPantalla, EntryBoxesShowTheirColourAndAWindowOpenedAgainNothingOfTheLastRequest)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    // The same colour as 0xED, 0xF2, 0xCA used in the window test of the painted background.
    const QColor fondo(237, 242, 202); // &H00CAF2ED&
    for (int i : {3, 4, 40}) {
        // Reads the pixel at the centre of each box, away from its border.
        const QImage pixeles = pantalla::captura(w->txtCampos[static_cast<std::size_t>(i)]);
        EXPECT_EQ(pixeles.pixelColor(pixeles.width() / 2, pixeles.height() / 2), fondo) << "box " << i;
    }

    ASSERT_NO_FATAL_FAILURE(pedidoDeUnaLinea(w));
    ASSERT_FALSE(w->lblDatos[5]->text().isEmpty()); // the beneficiary's plan
    ASSERT_FALSE(w->PicObSoc->pixmap().isNull());
    pantalla::clic(w->cmdSalir[0]); // "Salir" asks nothing

    ASSERT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));

    // Reopening gives back the same window object, which must have been emptied of the last
    // request.
    ASSERT_EQ(abreAmbulatorio(), w); // the kept window
    for (int i : {2, 3, 5, 6, 7, 10, 11, 12})
        EXPECT_TRUE(w->lblDatos[static_cast<std::size_t>(i)]->text().isEmpty()) << "label " << i;
    EXPECT_TRUE(w->PicObSoc->pixmap().isNull());
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0);
}

TEST_F(PedidoEnPantalla, AfterAReopenedOrderIsStoredTheWindowTakesNewRequests)
{
    // Order 730 of the plain insurer, sent back by audit with a note.
    s.base.ejecutar(
        QStringLiteral("bdOS40"),
        QStringLiteral(
            "INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Cod_Agencia, NroHoja, "
            "Clase, "
            "Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan, Cod_MedEfec, Cod_MedPres, "
            "Cod_Practica, "
            "Cantidad, Fecha_Autoriza, Fecha_proceso, NivelAudi, Coseguro, CoseguroACobrar, ImporteOrig, "
            "Observa, "
            "Diagno, TipoConsumo, MInstituciones_ID, FacturadoSN) VALUES (730, 1, 8, 101, 1, 1, 0, 1, "
            "31000002, "
            "40, 1, 1002, 1002, '66.02.11', 2, '2024-05-09 16:45:00', '2024-05-09 00:00:00', 1, 55, 55, 550, "
            "'CONTROL', 'DOLOR ABDOMINAL', 1, 10, 1);"
            "INSERT INTO TMensajes (Nro_Orden, Cod_Sucursal, Mensaje_Auditor2) VALUES "
            "(730, 1, 'FALTA INDICACION MEDICA');"));
    // Opens the window on that stored order to change it, the way the caller's named parameters
    // describe.
    auto* w = qobject_cast<q::frmAutPrac*>(s.principal->muestraVentana(
        QStringLiteral("frmAutPrac"), {{"ModificaSn", true}, {"NroOrden", 730}, {"ObraSoc", kOSLocal}}));
    ASSERT_NE(w, nullptr);
    // The stored order's one practice line has loaded into the grid.
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }));
    ASSERT_EQ(w->lblDatos[0]->text(), QStringLiteral("GARCIA BEATRIZ"));

    // Sends the changed order; the grid empties once it is stored.
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }));
    EXPECT_FALSE(w->ModificaSn);
    // After storing, the window's tag and flags are back to those of a new request.
    EXPECT_EQ(q::tagDe(w), QStringLiteral("Consumo;0"));
    EXPECT_FALSE(w->lblMensaje->isVisible());
    // The date box is reset to the server's date in the form dd/MM/yyyy.
    EXPECT_EQ(w->txtCampos[7]->text(), BaseDemo::fechaServidor().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(w->lblDatos[0]->text(), kMedicoPropio); // the operator's own again
    // The header the reopened order held disabled is usable again.
    EXPECT_TRUE(w->CboOS->isEnabled());
    EXPECT_TRUE(w->cmdBusBenef->isEnabled());

    // The next request is a new order.
    s.desk.clear();
    ASSERT_NO_FATAL_FAILURE(pedidoDeUnaLinea(w));
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();
    EXPECT_EQ(mensajes(), QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    // Still exactly one row for order 730 and branch 1, so the new request was stored under
    // another order and did not overwrite or duplicate it.
    EXPECT_EQ(
        s.base
            .valor(QStringLiteral("bdOS40"),
                   QStringLiteral("SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = 730 AND Cod_Sucursal = 1"))
            .toInt(),
        1);
}

// A line changed with "&Modifica" holds the header while it is changed; once the request is stored,
// the insurer combo and the beneficiary magnifier work again, also after the window is reopened.
TEST_F(PedidoEnPantalla, AfterAChangedLineIsStoredTheHeaderIsUsableAgain)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pedidoDeUnaLinea(w));
    QTreeWidgetItem* linea = w->ltwAutorizacion->topLevelItem(0);
    const QRect fila = w->ltwAutorizacion->visualItemRect(linea);
    pantalla::clic(w->ltwAutorizacion->viewport(), QPoint(fila.left() + 30, fila.center().y()));
    // The clicked line is loaded for changing, which puts the window in its changing mode.
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QStringLiteral("&Modifica"); }))
        << mensajes().toStdString();
    // Clicking "&Modifica" writes the line back and the button leaves that mode.
    pantalla::clic(w->cmdControl[0]);
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() != QStringLiteral("&Modifica"); }))
        << mensajes().toStdString();
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();
    // The stored order opens as printed: closed, the window is the operator's again.
    ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; }));
    // Closes the preview directly rather than through the window manager.
    vistaPrevia()->close();
    EXPECT_TRUE(pantalla::espera([w] { return w->CboOS->isEnabled(); }));
    EXPECT_TRUE(w->cmdBusBenef->isEnabled());
    // The combo takes a choice again.
    EXPECT_TRUE(eligeEnCombo(w->CboOS, 20));

    // Queues a "Yes" in case leaving the window asks a question.
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdSalir[0]);
    ASSERT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));
    w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->CboOS->isEnabled());
    EXPECT_TRUE(w->cmdBusBenef->isEnabled());
}

// A practice line picked in the grid with the keys is loaded as a click loads it ("&Modifica", the
// focus in the practice box), so that "&Modifica" changes that line and no other.
struct LineaPorTeclado {
    const char* nombre;
    const char* teclas; // in the grid, the first line current and none selected
    // The grid row whose line must end up loaded: space picks the current first line, while Down
    // and End both move to the second and last line.
    int fila;
};

const LineaPorTeclado kLineasPorTeclado[] = {
    {"Espacio", "space", 0}, {"Abajo", "Down", 1}, {"Fin", "End", 1}};

class LineaElegida : public PedidoEnPantalla, public ::testing::WithParamInterface<LineaPorTeclado> {};

TEST_P(LineaElegida, ALinePickedWithTheKeysIsTheOneModificaChanges)
{
    const LineaPorTeclado& c = GetParam();
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pedidoDeUnaLinea(w));
    // A second practice line, so that picking one line can be told apart from the other.
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.02"));
    pantalla::clic(w->cmdControl[0]);
    q::ListView* grilla = w->ltwAutorizacion;
    ASSERT_TRUE(pantalla::espera([grilla] { return grilla->topLevelItemCount() == 2; }))
        << mensajes().toStdString();
    // Lets the grid settle after the second line is added before its selection is reset.
    pantalla::asienta(200);
    grilla->clearSelection();
    // Makes row 0 current without selecting it, the start state the keys in teclas are written
    // for.
    grilla->selectionModel()->setCurrentIndex(grilla->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    grilla->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(llegaFocoA(grilla));

    pantalla::teclas(QString::fromLatin1(c.teclas));
    // Read right after the keys, before the line is written back, as the code the picked line must
    // keep.
    const QString codigo = grilla->topLevelItem(c.fila)->text(2);
    // With two lines, 1 - fila is the row of the line that was not picked.
    const QString otra = grilla->topLevelItem(1 - c.fila)->text(2);
    EXPECT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QStringLiteral("&Modifica"); }));
    EXPECT_EQ(w->txtCampos[4]->text(), codigo);
    EXPECT_TRUE(llegaFocoA(w->txtCampos[4])) << (foco() ? foco()->objectName().toStdString() : "none");

    // "&Modifica" by its key: the picked line is written back; the other one stays as it was.
    pantalla::teclas(QStringLiteral("alt+m"));
    EXPECT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QStringLiteral("&Ingresa"); }))
        << mensajes().toStdString();
    ASSERT_EQ(grilla->topLevelItemCount(), 2);
    EXPECT_EQ(grilla->topLevelItem(c.fila)->text(2), codigo);
    EXPECT_EQ(grilla->topLevelItem(1 - c.fila)->text(2), otra);
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Grilla, LineaElegida, ::testing::ValuesIn(kLineasPorTeclado),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Another window opened from the toolbar while a request window holds a request and "Reimpresión de
// Ordenes" is open beside it: one question, before anything closes. "No" leaves both windows as they
// were (the request, the active window, the focus) and opens nothing; "Sí" closes both and opens the
// list. The re-print window made earlier in the session comes first among the windows closed.
struct Descarte {
    const char* nombre;
    // Whether the request window is the internment one rather than the ambulatory one.
    bool internacion;
    bool reimpresionAntes; // the re-print window opened (and closed) before the request window
    // Whether the question about discarding the request is answered "Sí".
    bool descarta;
};

class DescartePedido : public PedidoEnPantalla, public ::testing::WithParamInterface<Descarte> {};

TEST_P(DescartePedido, OneQuestionAndNoKeepsEveryWindowAsItWas)
{
    const Descarte& c = GetParam();
    q::mmain00* m = s.principal.get();
    // Opens "Reimpresión de Ordenes" through the menus and returns the active window of the work
    // area.
    const auto reimpresion = [m] {
        menu(m, {QStringLiteral("Sistemas"), QStringLiteral("Reimpresión de Ordenes"),
                 QStringLiteral("Reimpresión de Ordenes")});
        return ventanaActiva<QWidget>(m->mdiArea);
    };
    if (c.reimpresionAntes) {
        ASSERT_NE(reimpresion(), nullptr);
        // Closes the open windows so the re-print window exists from earlier in the session
        // without staying open.
        m->prdCierraForms();
    }
    menu(m, c.internacion ? kInternaciones : kAmbulatorio);
    QWidget* pedido = ventanaActiva<QWidget>(m->mdiArea);
    ASSERT_NE(pedido, nullptr);
    auto* combo = pedido->findChild<QComboBox*>(QStringLiteral("CboOS"));
    ASSERT_TRUE(llegaFocoA(combo));
    ASSERT_TRUE(eligeEnCombo(combo, kOSLocal));
    pantalla::asienta(200);
    // Types into the box holding the focus after the insurer is chosen, expected to be the
    // beneficiary box.
    pantalla::escribe(QStringLiteral("20999888"));
    QLineEdit* beneficiario = qobject_cast<QLineEdit*>(foco());
    ASSERT_NE(beneficiario, nullptr);
    ASSERT_EQ(beneficiario->text(), QStringLiteral("20999888"));
    // Opened while the request holds text, so that both windows are open and the re-print window
    // has the focus.
    QWidget* otra = reimpresion();
    ASSERT_NE(otra, nullptr);
    ASSERT_NE(otra, pedido);
    QWidget* focoAntes = foco();
    ASSERT_TRUE(otra->isAncestorOf(focoAntes));

    s.desk.answer(c.descarta ? desktop::vbYes : desktop::vbNo);
    // Only the first answer should be used; a second question would get "No" and show up in the
    // texts checked below.
    s.desk.answer(desktop::vbNo); // a second question, were one to come
    pantalla::clic(m->Toolbar1->widgetForAction(m->boton(QStringLiteral("AutoAmbu"))));
    // Its result is not asserted here; the text check below fails if no message came.
    pantalla::espera([this] { return !s.desk.messages().empty(); });
    pantalla::asienta(300);

    // Exactly one question was asked, before any window closed.
    EXPECT_EQ(s.desk.texts(),
              QStringList{QStringLiteral("El pedido en curso no fue enviado y se perderá.\n¿Lo descarta?")});
    QStringList abiertas;
    for (QWidget* w : m->ventanasAbiertas())
        abiertas << w->objectName();
    abiertas.sort();
    if (c.descarta) {
        // "Sí" closes both windows and opens only frmAutPendRes.
        EXPECT_EQ(abiertas, QStringList{QStringLiteral("frmAutPendRes")});
        return;
    }
    EXPECT_EQ(abiertas, (QStringList{pedido->objectName(), QStringLiteral("frmReimpOrd")}));
    EXPECT_EQ(beneficiario->text(), QStringLiteral("20999888"));
    // The active subwindow is the frame that holds the re-print window, not the request window.
    EXPECT_EQ(m->mdiArea->activeSubWindow(), otra->parentWidget());
    EXPECT_TRUE(llegaFocoA(focoAntes)) << (foco() ? foco()->objectName().toStdString() : "none");
}

// The five cases cover both request windows, with and without the re-print window made earlier,
// and both answers.
INSTANTIATE_TEST_SUITE_P(Casos, DescartePedido,
                         ::testing::Values(Descarte{"AmbulatorioNo", false, false, false},
                                           Descarte{"AmbulatorioReimpresionAntesNo", false, true, false},
                                           Descarte{"InternacionReimpresionAntesNo", true, true, false},
                                           Descarte{"AmbulatorioSi", false, false, true},
                                           Descarte{"InternacionReimpresionAntesSi", true, true, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
