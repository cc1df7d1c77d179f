// Opening a kept window again, where the focus goes, and the dialogs under the operator's hands: a
// reopened order starts clean, the focus ends on the insurer, the record browser and the boxes get
// their keys and looks back after a dialog, the monthly-maximum warning and the voucher query work by
// keyboard, no dialog stays minimised, and the boxes are coloured from the start.
#include "Operador.h"

#include "app/Programa.h"
#include "binding/Controles.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmLista.h"
#include "internment/frmAutInt.h"
#include "orders/frmTramos.h"
#include "search/frmBuscaRegistros.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"
#include "ui/clsTextBox.h"
#include "ui/frmCtrlMax.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;
const QColor kFondoCaja(237, 242, 202); // &H00CAF2ED&, the entry boxes' colour without the focus

class Apertura : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};

    QString mensajes() const { return s.desk.texts().join(u'|'); }
    QMdiArea* area() const { return s.principal->mdiArea; }
    QWidget* botonBarra(const char* clave) const
    {
        return s.principal->Toolbar1->widgetForAction(s.principal->boton(QString::fromLatin1(clave)));
    }
    q::frmAutPrac* abreAmbulatorio() { return operador::abreAmbulatorio(s.principal.get(), area()); }
    // The ambulatory window on the plain insurer with "GARCIA" typed as the performer: its look-up
    // offers two physicians in the record browser.
    q::frmAutPrac* conDosEfectores()
    {
        q::frmAutPrac* w = abreAmbulatorio();
        if (!w || !eligeEnCombo(w->CboOS, kOSLocal))
            return nullptr;
        escribeEn(w->txtCampos[0], QStringLiteral("GARCIA"));
        return w;
    }
    q::frmAutPrac* cargada(q::frmAutPrac* w)
    {
        if (w)
            pantalla::espera([w] { return !w->Timer->isActive(); });
        pantalla::asienta();
        return w;
    }
    // The message boxes shown for real, on the screen, for the rest of the test (the operator
    // answers them with the keys).
    static void mensajesEnPantalla() { desktop::install(nullptr); }
};

// The colour painted at the right end of a box (its text stands on the left) and how bold it is.
QColor fondoDe(QWidget* caja)
{
    const QImage i = pantalla::captura(caja);
    return i.pixelColor(i.width() - 6, i.height() / 2);
}

// WCAG's contrast of the darkest and the lightest pixel of what a widget shows.
double contrasteDe(QWidget* w)
{
    const QImage i = pantalla::captura(w);
    const auto luz = [](const QColor& c) {
        const auto canal = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    double menor = 1, mayor = 0;
    // Inside the frame only.
    for (int y = 3; y < i.height() - 3; ++y)
        for (int x = 3; x < i.width() - 3; ++x) {
            const double l = luz(i.pixelColor(x, y));
            menor = std::min(menor, l);
            mayor = std::max(mayor, l);
        }
    return (mayor + 0.05) / (menor + 0.05);
}

// 1. A reopen sets only the order's members: the window does not keep "NO Convenidas" from the
// opening before.
TEST_F(Apertura, AnOrderReopenedAfterNoConvenidasOpensOnItsOwnInsurerWithItsLines)
{
    pantalla::clic(botonBarra("NoConvenidas"));
    q::frmAutPrac* w = cargada(ventanaActiva<q::frmAutPrac>(area()));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->lblTitulo->text().contains(QStringLiteral("NO Convenidas")));
    pantalla::clic(w->cmdSalir[0]);
    ASSERT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));

    // "Amb.Resueltas": the plain insurer's lists, the rejected order 706 ticked, "Buscar" reopens it.
    pantalla::clic(botonBarra("AutoAmbu"));
    auto* lista = ventanaActiva<q::frmAutPendRes>(area());
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, kOSLocal));
    pantalla::clic(lista->cmdControl[2]);
    QTreeWidgetItem* orden = esperaFilaDeOrden(lista->lista, 706);
    ASSERT_NE(orden, nullptr) << mensajes().toStdString();
    lista->lista->setChecked(orden, true);
    ASSERT_TRUE(lista->cmdControl[2]->isEnabled());

    // The list waits while the reopened order is on screen: it is read from within that wait.
    QString titulo, nota;
    int obraSocial = -1;
    QStringList practicas;
    bool visto = false;
    QElapsedTimer desde;
    auto* reloj = new QTimer(lista);
    QObject::connect(reloj, &QTimer::timeout, lista, [&, reloj] {
        QMdiSubWindow* sub = area()->activeSubWindow();
        auto* r = sub ? qobject_cast<q::frmAutPrac*>(sub->widget()) : nullptr;
        if (!r || !r->isVisible())
            return;
        if (!desde.isValid())
            desde.start();
        // The load's last step fills the grid (its insurer choice yields to events before it).
        if (r->ltwAutorizacion->topLevelItemCount() == 0 && desde.elapsed() < 8000)
            return;
        reloj->stop();
        reloj->deleteLater();
        pantalla::asienta();
        titulo = r->lblTitulo->text();
        obraSocial = r->CboOS->currentIndex() < 0 ? -1 : r->CboOS->currentData().toInt();
        for (int i = 0; i < r->ltwAutorizacion->topLevelItemCount(); ++i)
            practicas << r->ltwAutorizacion->topLevelItem(i)->text(2);
        nota = r->lblMensaje->text();
        visto = true;
        pantalla::clic(r->cmdSalir[0]);
    });
    reloj->start(20);
    pantalla::clic(lista->cmdControl[2]);
    ASSERT_TRUE(pantalla::espera([&] { return visto && !w->isVisible(); }, 20000))
        << mensajes().toStdString();

    EXPECT_EQ(titulo, QStringLiteral("Solicitud  Autorización de Prácticas Ambulatorias"));
    EXPECT_EQ(obraSocial, kOSLocal);
    EXPECT_EQ(practicas, QStringList{QStringLiteral("34.02.01")});
    EXPECT_EQ(nota, QStringLiteral("NO CORRESPONDE POR CARENCIA"));
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();

    // Opened for a new request next, nothing of the reopened order stays (its row in the Tag).
    pantalla::clic(lista->cmdControl[1]);
    pantalla::clic(botonBarra("Ambulatorio"));
    ASSERT_EQ(cargada(ventanaActiva<q::frmAutPrac>(area())), w);
    EXPECT_FALSE(w->ModificaSn);
    EXPECT_EQ(q::tagDe(w), QStringLiteral("Consumo;0"));
    EXPECT_TRUE(w->lblMensaje->text().isEmpty());
}

// 2. With one insurer chosen at the opening, the focus ends on the insurer, as after any opening:
// what is typed next goes nowhere it would replace the operator's registration.
TEST_F(Apertura, NoConvenidasOpenedByKeyboardEndsOnTheInsurerAndTabReachesTheBeneficiary)
{
    pantalla::teclas(QStringLiteral("alt+s a n"));
    q::frmAutPrac* w = cargada(ventanaActiva<q::frmAutPrac>(area()));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CboOS->count(), 1);
    pantalla::asienta(300); // whatever the opening still had queued
    EXPECT_EQ(foco(), w->CboOS) << (foco() ? foco()->objectName().toStdString() : "none");
    const QString efector = w->txtCampos[0]->text();

    pantalla::teclas(QStringLiteral("Tab"));
    EXPECT_TRUE(llegaFocoA(w->txtCampos[3]));
    pantalla::escribe(QStringLiteral("20999888"));
    pantalla::teclas(QStringLiteral("Tab"));
    EXPECT_TRUE(llegaFocoA(w->txtCampos[0]));
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("20999888"));
    EXPECT_EQ(w->txtCampos[0]->text(), efector);
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

// 3. The browser's own message boxes (a search or a filter that finds nothing) give the keys back
// to it, every time, even when the window manager takes the closing of the box and of the dialog
// under it in one go.
TEST_F(Apertura, TheRecordBrowserTakesItsKeysAgainAfterEachOfItsMessages)
{
    q::frmAutPrac* w = conDosEfectores();
    ASSERT_NE(w, nullptr);
    mensajesEnPantalla();

    constexpr int kVueltas = 6;
    int vueltas = 0;
    bool cerrado = false;
    bool hecho = false;
    QStringList titulos;
    alMostrarse<q::frmBuscaRegistros>(w, [&](q::frmBuscaRegistros* b) {
        for (; vueltas < kVueltas; ++vueltas) {
            // Column, operator and value from the keyboard in the search or filter dialog; the
            // message box is answered with Return.
            condicionSinFilas(b, vueltas % 2 ? "F4" : "F6", &titulos);
            // Back in the browser, active: its keys work without a click.
            if (!pantalla::espera(
                    [b] { return QApplication::activeModalWidget() == b && b->isActiveWindow(); }))
                break;
        }
        pantalla::teclas(QStringLiteral("F7"));
        cerrado = pantalla::espera([b] { return !b->isVisible(); });
        if (!cerrado)
            b->prdTermina();
        hecho = true;
    });
    pantalla::teclas(QStringLiteral("Return")); // the look-up of "GARCIA" offers two physicians
    ASSERT_TRUE(pantalla::espera([&] { return hecho; }, 60000));
    EXPECT_EQ(vueltas, kVueltas) << (QApplication::activeWindow() ? "" : "no window active");
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(titulos, QStringList(kVueltas, QStringLiteral("Registro inexistente")));
}

// 4. A box left while a dialog was up (the record browser, a message box) loses its focused look.
// The window manager gives the window back its activation late, after the look-up has moved the
// focus, as a busy desktop does.
TEST_F(Apertura, ABoxLeftThroughTheRecordBrowserShowsItsOwnColoursAgain)
{
    q::frmAutPrac* w = conDosEfectores();
    ASSERT_NE(w, nullptr);
    QLineEdit* efector = w->txtCampos[0];
    std::optional<pantalla::GestorDemorado> demora;
    alMostrarse<q::frmBuscaRegistros>(w, [&](q::frmBuscaRegistros*) {
        demora.emplace();
        pantalla::teclas(QStringLiteral("Return"));
    });
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(
        pantalla::espera([w] { return w->lblDatos[0]->text().startsWith(QStringLiteral("GARCIA")); }));
    pantalla::asienta(300);
    demora.reset();
    ASSERT_TRUE(pantalla::espera([w] { return pantalla::activaEnX(w) && foco() != w->txtCampos[0]; }));
    pantalla::asienta(200);
    EXPECT_EQ(fondoDe(efector), kFondoCaja);
    EXPECT_FALSE(efector->font().bold());
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

TEST_F(Apertura, ABoxLeftThroughAMessageBoxShowsItsOwnColoursAgain)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    QLineEdit* beneficiario = w->txtCampos[3];
    escribeEn(beneficiario, QStringLiteral("20999888"));
    mensajesEnPantalla();
    // No insurer chosen: "Seleccione Obra Social", and the focus goes to the insurer.
    std::optional<pantalla::GestorDemorado> demora;
    alMostrarse<QMessageBox>(w, [&](QMessageBox* m) {
        EXPECT_EQ(m->text(), QStringLiteral("Seleccione Obra Social"));
        demora.emplace();
        pantalla::teclas(QStringLiteral("Return"));
    });
    pantalla::teclas(QStringLiteral("Return"));
    pantalla::asienta(300);
    demora.reset();
    ASSERT_TRUE(pantalla::espera([w] { return pantalla::activaEnX(w) && foco() == w->CboOS; }));
    pantalla::asienta(200);
    EXPECT_EQ(fondoDe(beneficiario), kFondoCaja);
    EXPECT_FALSE(beneficiario->font().bold());
}

TEST_F(Apertura, TheInternmentBoxesPickedThroughTheRecordBrowserShowTheirOwnColoursAgain)
{
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(area());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // "Diag. Clinico": its magnifier lists the diagnoses; the first is picked with Return.
    QLineEdit* diagnostico = w->txtCampos[11];
    pantalla::clic(diagnostico);
    ASSERT_TRUE(llegaFocoA(diagnostico));
    std::optional<pantalla::GestorDemorado> demora;
    alMostrarse<q::frmBuscaRegistros>(w, [&](q::frmBuscaRegistros*) {
        demora.emplace();
        pantalla::teclas(QStringLiteral("Return"));
    });
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[6]->text().isEmpty(); }))
        << mensajes().toStdString();
    pantalla::asienta(300);
    demora.reset();
    ASSERT_TRUE(
        pantalla::espera([w, diagnostico] { return pantalla::activaEnX(w) && foco() != diagnostico; }));
    pantalla::asienta(200);
    EXPECT_EQ(fondoDe(diagnostico), kFondoCaja);
    EXPECT_FALSE(diagnostico->font().bold());
}

// The entry helper itself: whatever moved the focus while the window was not the active one.
TEST(CajaDeEntrada, ABoxLeftWhileItsWindowWasInactiveShowsItsOwnColoursWhenTheWindowComesBack)
{
    QWidget ventana;
    ventana.setGeometry(100, 100, 300, 120);
    auto* primera = new QLineEdit(QStringLiteral("1001"), &ventana);
    auto* segunda = new QLineEdit(&ventana);
    primera->setGeometry(10, 10, 200, 24);
    segunda->setGeometry(10, 50, 200, 24);
    q::clsTextBox entrada(&ventana);
    entrada.setPAllowColorChange(true);
    entrada.setPBackColor_GotFocus(0x8000000E);
    entrada.setPForeColor_GotFocus(0x800000);
    entrada.setPBackColor_Normal(0xCAF2ED);
    entrada.setPForeColor_Normal(0);
    entrada.adjuntar(primera, q::clsTextBox::Foco);
    entrada.adjuntar(segunda, q::clsTextBox::Foco);
    ASSERT_TRUE(pantalla::activaVentana(&ventana));
    pantalla::clic(primera);
    ASSERT_TRUE(pantalla::espera([primera] { return primera->hasFocus() && primera->font().bold(); }));

    // Another window in front; meanwhile the focus of this one moves on.
    QWidget otra;
    otra.setGeometry(500, 100, 200, 100);
    ASSERT_TRUE(pantalla::activaVentana(&otra));
    segunda->setFocus();
    ASSERT_TRUE(pantalla::activaVentana(&ventana));
    ASSERT_TRUE(pantalla::espera([segunda] { return segunda->hasFocus(); }));
    pantalla::asienta(100);
    EXPECT_EQ(fondoDe(primera), kFondoCaja);
    EXPECT_FALSE(primera->font().bold());
    EXPECT_TRUE(segunda->font().bold());
}

// 5. The monthly-maximum warning is read and closed from the keyboard.
class MaximoMensual : public Apertura, public ::testing::WithParamInterface<const char*> {};

TEST_P(MaximoMensual, TheWarningClosesByKeyboardAndTheEntryGoesOn)
{
    q::frmAutPrac* w = abreAmbulatorio();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 13)); // monthly maxima on
    escribeEn(w->txtCampos[4], QStringLiteral("66.01.01"));
    QString sale;
    bool letraPintada = false;
    bool cerrado = false;
    alMostrarse<q::frmCtrlMax>(w, [&](q::frmCtrlMax* d) {
        sale = d->botonSale->text();
        // The access key is drawn: the button paints otherwise than with the bare caption.
        const QImage conLetra = d->botonSale->grab().toImage();
        d->botonSale->setText(QStringLiteral("Sale"));
        letraPintada = d->botonSale->grab().toImage() != conLetra;
        d->botonSale->setText(sale);
        pantalla::teclas(QString::fromLatin1(GetParam()));
        cerrado = pantalla::espera([d] { return !d->isVisible(); });
        if (!cerrado)
            d->accept(); // let the test go on
    });
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return !sale.isEmpty(); })) << mensajes().toStdString();
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(sale, QStringLiteral("&Sale"));
    EXPECT_TRUE(letraPintada);
    EXPECT_EQ(w->lblDatos[4]->text(), QStringLiteral("HEMOGRAMA"));
    EXPECT_TRUE(llegaFocoA(w->txtCampos[5]));
}

INSTANTIATE_TEST_SUITE_P(
    Teclas, MaximoMensual, ::testing::Values("Return", "Escape", "alt+s"), [](const auto& info) {
        return std::string(info.index == 0 ? "Return" : info.index == 1 ? "Escape" : "AltS");
    });

// 6. "Consulta Bonos Iapos": leaving the practice box by Tab searches, and the answer can be read.
TEST_F(Apertura, TheVoucherQuerySearchesOnTabAndItsAnswerCanBeRead)
{
    pantalla::clic(botonBarra("Bonos"));
    auto* w = ventanaActiva<q::frmTramos>(area());
    ASSERT_NE(w, nullptr);
    QLineEdit* practica = w->txtCampos.at(4);
    ASSERT_TRUE(llegaFocoA(practica)); // the only insurer is chosen at the opening
    pantalla::escribe(QStringLiteral("42.01.01"));
    pantalla::teclas(QStringLiteral("Tab"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->txtBono->text().isEmpty(); })) << mensajes().toStdString();
    EXPECT_EQ(w->lblDatos.at(4)->text(), QStringLiteral("CONSULTA MEDICA"));
    EXPECT_TRUE(w->txtNorma->toPlainText().startsWith(QStringLiteral("UN BONO DE CONSULTA")));
    pantalla::asienta(200);
    EXPECT_GE(contrasteDe(w->txtBono), 4.5);
    EXPECT_GE(contrasteDe(w->txtNorma->viewport()), 4.5);
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

// 7. The window manager offers to minimise the record browser: it comes back at once, and the
// program with it.
TEST_F(Apertura, AMinimisedRecordBrowserComesBackWithTheProgramAndTakesItsKeys)
{
    q::frmAutPrac* w = conDosEfectores();
    ASSERT_NE(w, nullptr);
    bool cerrado = false;
    bool vuelto = false;
    alMostrarse<q::frmBuscaRegistros>(w, [&](q::frmBuscaRegistros* b) {
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowminimize"), QString::number(b->winId())});
        pantalla::asienta(300);
        vuelto = pantalla::espera(
            [&] { return !b->isMinimized() && b->isActiveWindow() && !s.principal->isMinimized(); });
        pantalla::teclas(QStringLiteral("F7"));
        cerrado = pantalla::espera([b] { return !b->isVisible(); });
        if (!cerrado)
            b->prdTermina();
    });
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return cerrado || vuelto; }, 20000));
    pantalla::asienta();
    EXPECT_TRUE(vuelto);
    EXPECT_TRUE(cerrado);
    EXPECT_TRUE(
        pantalla::espera([this] { return s.principal->isVisible() && s.principal->isActiveWindow(); }));
}

// 8. The follow-up lists' date boxes show their colour before they ever had the focus.
TEST_F(Apertura, TheFollowUpDateBoxesAreColouredFromTheStart)
{
    pantalla::clic(botonBarra("AutoAmbu"));
    auto* lista = ventanaActiva<q::frmAutPendRes>(area());
    ASSERT_NE(lista, nullptr);
    pantalla::asienta(200);
    for (int i : {8, 9}) {
        QLineEdit* caja = lista->txtCampos[static_cast<std::size_t>(i)];
        ASSERT_FALSE(caja->hasFocus());
        EXPECT_EQ(fondoDe(caja), kFondoCaja) << "box " << i;
    }
    pantalla::clic(lista->cmdControl[1]); // "Salir"
    menu(s.principal.get(), {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                             QStringLiteral("Informes Ambulatorio"), QStringLiteral("Autorizadas del Día")});
    auto* dia = ventanaActiva<q::frmLista>(area());
    ASSERT_NE(dia, nullptr);
    ASSERT_NE(dia->txtFecha, nullptr);
    pantalla::asienta(200);
    EXPECT_EQ(fondoDe(dia->txtFecha), kFondoCaja);
}

} // namespace
