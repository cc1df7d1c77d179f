// The main window: entries, the closing of the work windows, members set before showing, the
// status bar, logos, printer dialog and the exit confirmation.
#include "support/Espera.h"
#include "startup/mmain00.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"
#include "support/Hijo.h"
#include "support/TempHome.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A later run of the program: the printer every print of it uses.
const testsupport::RegistroHijo kImpresora("impresora", [] {
    // Run as a separate process with the same home, this writes desktop::defaultPrinter() and a
    // newline to standard output. The printer test reads that line.
    std::fputs(qPrintable(desktop::defaultPrinter() + u'\n'), stdout);
    return 0;
});

// A work window of a later subsystem: counts its closings and can refuse one.
class VentanaFalsa : public QWidget {
public:
    // Counts every close request, including refused ones.
    int cierres = 0;
    bool rechaza = false;

protected:
    // Ignoring the event makes the close fail, which the refusal tests rely on.
    void closeEvent(QCloseEvent* ev) override
    {
        ++cierres;
        if (rechaza)
            ev->ignore();
    }
};

// Each name gets a VentanaFalsa factory in SetUp, so every entry that opens one of these windows
// opens a fake.
const QStringList kVentanas = {QStringLiteral("frmAutPrac"),    QStringLiteral("frmAutInt"),
                               QStringLiteral("frmTramos"),     QStringLiteral("frmCierraInternacion"),
                               QStringLiteral("frmReimpOrd"),   QStringLiteral("frmAutPendRes"),
                               QStringLiteral("frmAutRea"),     QStringLiteral("frmAutPendSinRes"),
                               QStringLiteral("frmAutAnulada"), QStringLiteral("frmPerAutRea"),
                               QStringLiteral("rfrmCargado")};

class Principal : public ::testing::Test {
protected:
    testsupport::TempHome home;
    desktop::ScriptedDesktop desk;
    std::unique_ptr<q::mmain00> m;

    void SetUp() override
    {
        // Resets the shared state and sets the operator's name before the main window is built.
        // Panel 3 shows that name, upper-cased, when the window loads.
        q::estado().reset();
        q::estado().OperadorSesion.gNomOpe = QStringLiteral("Operador Demo");
        for (const QString& n : kVentanas)
            q::mmain00::registraVentana(n, [] { return new VentanaFalsa; });
        m = std::make_unique<q::mmain00>();
        m->show();
    }

    void TearDown() override
    {
        // The main window goes before the state reset, so its closing still sees the test's state.
        m.reset();
        q::estado().reset();
    }

    QStringList abiertas() const
    {
        QStringList n;
        for (QWidget* w : m->ventanasAbiertas())
            n << w->objectName();
        // Sorted, so comparisons do not depend on the order the windows were opened.
        n.sort();
        return n;
    }
};

TEST_F(Principal, LoadsCaptionStatusBarAndEntries)
{
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Sistema de  Brenolia  Versión 6.0.0"));
    EXPECT_EQ(m->panel(1)->text(), QStringLiteral("Sistema Brenolia"));
    EXPECT_EQ(m->panel(2)->text(), QStringLiteral(" Brenolia"));
    EXPECT_EQ(m->panel(3)->text(), QStringLiteral("OPERADOR DEMO"));
    // Panel 4 holds today's date as dd/MM/yyyy, so this check follows the day the test runs.
    EXPECT_EQ(m->panel(4)->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(m->panel(3)->toolTip(), QStringLiteral("Operador Actual"));
    EXPECT_FALSE(m->panel(5)->text().isEmpty());
    EXPECT_TRUE(m->accion(QStringLiteral("mnuAutoriza(2)"))->isVisible());
    EXPECT_TRUE(m->boton(QStringLiteral("Bonos"))->isVisible());
    EXPECT_FALSE(m->accion(QStringLiteral("mnuIAPOS(0)"))->isVisible());
    EXPECT_FALSE(m->accion(QStringLiteral("mnuInterna(10)"))->isVisible());
    EXPECT_FALSE(m->accion(QStringLiteral("mnuAyuda(2)"))->isEnabled());
    EXPECT_EQ(m->boton(QStringLiteral("AltaComplejidad"))->toolTip(),
              QStringLiteral("Emite Formulario de Alta Complejidad de IAPOS"));
    EXPECT_EQ(m->Toolbar1->actions().size(), 11);
    EXPECT_TRUE(m->accion(QStringLiteral("mnuAutoriza(0)"))->isEnabled()); // its window is registered
    // The version check runs on the main window's 10 ms timer: wait until it has run.
    ASSERT_TRUE(testsupport::esperaQue([this] { return !m->Timer->isActive(); }));
    EXPECT_TRUE(desk.messages().empty()); // no outdated-client warning
}

TEST_F(Principal, TwentyOneLogosByImageNumberFromOne)
{
    // Logo numbers run from 1 to 21, each 429×104. Numbers 0, 22 and 99 give a null pixmap.
    for (int k = 1; k <= 21; ++k) {
        const QPixmap logo = q::mmain00::IMG(k);
        ASSERT_FALSE(logo.isNull()) << k;
        EXPECT_EQ(logo.size(), QSize(429, 104));
    }
    for (int k : {0, 22, 99})
        EXPECT_TRUE(q::mmain00::IMG(k).isNull()) << k;
}

TEST_F(Principal, ToolbarClosesTheOtherWindows)
{
    m->muestraVentana(QStringLiteral("frmAutRea"));
    m->muestraVentana(QStringLiteral("frmReimpOrd"));
    m->muestraVentana(QStringLiteral("frmTramos"));
    ASSERT_EQ(abiertas().size(), 3);
    // The Internacion button closes the three open windows and opens only frmAutInt. ResumenC then
    // closes that one and opens nothing.
    m->boton(QStringLiteral("Internacion"))->trigger();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("frmAutInt")});
    m->boton(QStringLiteral("ResumenC"))->trigger();
    EXPECT_TRUE(abiertas().isEmpty());
}

TEST_F(Principal, AWindowThatRefusesToCloseStaysAndThePassesStop)
{
    auto* w = static_cast<VentanaFalsa*>(m->muestraVentana(QStringLiteral("frmAutRea")));
    w->rechaza = true;
    // A window that refuses stays open. rechaza is reset at the end so that TearDown can close it.
    m->prdCierraForms();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("frmAutRea")});
    w->rechaza = false;
}

TEST_F(Principal, OpeningAReportSubmenuClosesNothingAndAReportOpensAlone)
{
    m->muestraVentana(QStringLiteral("frmAutPrac"));
    auto* informes = m->findChild<QMenu*>(QStringLiteral("mnuAutoriza(5)"));
    ASSERT_NE(informes, nullptr);
    // Emitting aboutToShow directly stands in for the user opening the submenu.
    emit informes->aboutToShow();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("frmAutPrac")});
    // This report entry closes frmAutPrac, opens frmAutPendSinRes alone with ClaseConsumo 0, and
    // is then replaced by rfrmCargado.
    m->accion(QStringLiteral("mnuConsultas(2)"))->trigger();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("frmAutPendSinRes")});
    EXPECT_EQ(m->ventanasAbiertas().at(0)->property("ClaseConsumo").toInt(), 0);
    m->accion(QStringLiteral("mnuInterna(7)"))->trigger();
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("rfrmCargado")});
}

TEST_F(Principal, ReprintOpensBesideTheOthers)
{
    m->muestraVentana(QStringLiteral("frmAutInt"));
    // Reprint leaves frmAutInt open and adds frmReimpOrd beside it.
    m->accion(QStringLiteral("mnuReImp(2)"))->trigger();
    EXPECT_EQ(abiertas(), (QStringList{QStringLiteral("frmAutInt"), QStringLiteral("frmReimpOrd")}));
}

TEST_F(Principal, MembersAreSetEachTimeAndWindowsKeepTheirs)
{
    // The given properties are set on the window before it shows.
    QWidget* amb = m->muestraVentana(QStringLiteral("frmAutPrac"), {{"ModificaSn", true}, {"NroOrden", 55}});
    m->prdCierraForms();
    amb->setProperty("Propio", 7);
    // The entry reopens the same widget. It resets ModificaSn to false and NoConvSN to "N", while
    // Propio, which no entry sets, keeps 7.
    m->accion(QStringLiteral("mnuAutoriza(0)"))->trigger();
    EXPECT_EQ(m->ventanasAbiertas().at(0), amb); // the same window, reused
    EXPECT_FALSE(amb->property("ModificaSn").toBool());
    EXPECT_EQ(amb->property("NoConvSN").toString(), QStringLiteral("N"));
    EXPECT_EQ(amb->property("Propio").toInt(), 7);
    m->boton(QStringLiteral("NoConvenidas"))->trigger();
    EXPECT_EQ(amb->property("NoConvSN").toString(), QStringLiteral("S"));
    m->boton(QStringLiteral("Autorizados"))->trigger();
    EXPECT_EQ(m->ventanasAbiertas().at(0)->property("ClaseConsumo").toInt(), 1);
    m->accion(QStringLiteral("mnuAutoriza(1)"))->trigger();
    // NroOrden was 55 from the first opening; this entry sets it to 0.
    EXPECT_EQ(m->ventanasAbiertas().at(0)->property("NroOrden").toInt(), 0);
}

TEST_F(Principal, EntriesThatOpenNothingSayWhy)
{
    // Registers no factory for frmTramos before building a second main window, so that window's
    // entry has nothing to open.
    q::mmain00::registraVentana(QStringLiteral("frmTramos"), {});
    q::mmain00 otra;
    otra.show();
    // An entry whose window this build lacks, and the entries and buttons that open nothing.
    otra.accion(QStringLiteral("mnuAutoriza(3)"))->trigger();
    otra.boton(QStringLiteral("Bonos"))->trigger();
    otra.accion(QStringLiteral("mnuIAPOS(1)"))->trigger();
    otra.boton(QStringLiteral("ResumenC"))->trigger();
    otra.accion(QStringLiteral("mnuAyuda(1)"))->trigger();
    // One box per trigger, in trigger order, each naming the entry's caption.
    EXPECT_EQ(
        desk.texts(),
        (QStringList{
            QStringLiteral("\"Consulta Bonos Iapos\" no está disponible en esta versión del sistema."),
            QStringLiteral("\"Consulta de Bonos IAPOS\" no está disponible en esta versión del sistema."),
            QStringLiteral(
                "\"Formulario de Alta Complejidad\" no está disponible en esta versión del sistema."),
            QStringLiteral("\"Resumen Cta Clientes\" no está disponible en esta versión del sistema."),
            QStringLiteral("El sistema no tiene archivo de ayuda.")}));
    EXPECT_TRUE(otra.ventanasAbiertas().isEmpty());
    EXPECT_EQ(otra.muestraVentana(QStringLiteral("frmTramos")), nullptr);
    // Registered later (as the program registers before building the window): the entry opens it.
    q::mmain00::registraVentana(QStringLiteral("frmTramos"), [] { return new VentanaFalsa; });
    // The later registration is picked up by the window already built.
    otra.accion(QStringLiteral("mnuAutoriza(3)"))->trigger();
    EXPECT_EQ(otra.ventanasAbiertas().size(), 1);
}

TEST_F(Principal, AWindowThatFailsToOpenIsReportedAndNothingOpens)
{
    // When the factory throws, a critical box shows "number - description" and nothing opens.
    q::mmain00::registraVentana(QStringLiteral("frmTramos"),
                                []() -> QWidget* { throw vb::Error(7, QStringLiteral("Out of memory")); });
    m->accion(QStringLiteral("mnuAutoriza(3)"))->trigger();
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("7 - Out of memory"));
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_FALSE(abiertas().contains(QStringLiteral("frmTramos")));
    // The next try, with a window that opens, works.
    q::mmain00::registraVentana(QStringLiteral("frmTramos"), [] { return new VentanaFalsa; });
    EXPECT_NE(m->muestraVentana(QStringLiteral("frmTramos")), nullptr);
    EXPECT_TRUE(abiertas().contains(QStringLiteral("frmTramos")));
}

TEST_F(Principal, ThePrinterChosenIsTheDefaultAlsoAfterARestart)
{
    // The scripted printer dialog chooses this name, and it becomes the default at once.
    desk.printer(QStringLiteral("Laser Admisión"));
    m->accion(QStringLiteral("mnuParametros(6)"))->trigger();
    EXPECT_EQ(desk.printerDialogs(), 1);
    EXPECT_EQ(desktop::defaultPrinter(), QStringLiteral("Laser Admisión"));

    QProcess despues;
    testsupport::prepararHijo(despues, "impresora", home.path());
    despues.start();
    // The child process, started with the same home, must print the same printer, so the choice
    // outlives this process.
    ASSERT_TRUE(despues.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
    EXPECT_EQ(QString::fromUtf8(despues.readAllStandardOutput().trimmed()), QStringLiteral("Laser Admisión"));
}

TEST_F(Principal, ExitAsksFirst)
{
    m->muestraVentana(QStringLiteral("frmAutInt"));
    // Cancel keeps both the main window and its open work window.
    desk.answer(desktop::vbCancel);
    m->accion(QStringLiteral("mnuParametros(7)"))->trigger();
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0],
              (desktop::Message{QStringLiteral("Sale del Sistema"), desktop::Buttons::OKCancel,
                                desktop::Icon::Information, desktop::appTitle()}));
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(abiertas().size(), 1);

    desk.answer(desktop::vbOK);
    // OK closes the work windows and then the main window itself.
    EXPECT_TRUE(m->close());
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(abiertas().isEmpty());
}

TEST_F(Principal, AWorkWindowThatRefusesToCloseKeepsTheProgramRunning)
{
    auto* w = static_cast<VentanaFalsa*>(m->muestraVentana(QStringLiteral("frmAutInt")));
    w->rechaza = true;
    desk.answer(desktop::vbOK);
    // close() returns false while a work window refuses, and the main window stays visible.
    EXPECT_FALSE(m->close());
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(abiertas(), QStringList{QStringLiteral("frmAutInt")});
    w->rechaza = false;
}

TEST_F(Principal, CtrlXInAWorkWindowAsksToLeave)
{
    QWidget* w = m->muestraVentana(QStringLiteral("frmAutInt"));
    auto* caja = new QLineEdit(w);
    caja->setText(QStringLiteral("texto"));
    caja->selectAll();
    caja->show();
    // Making the main window active and focusing the box lets the key press reach the line edit.
    QApplication::setActiveWindow(m.get());
    caja->setFocus();
    desk.answer(desktop::vbCancel);
    QTest::keyClick(caja, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("Sale del Sistema"));
    // The selected text is unchanged, so the key press was not taken as a cut.
    EXPECT_EQ(caja->text(), QStringLiteral("texto"));
}

} // namespace
