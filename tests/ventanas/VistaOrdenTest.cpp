// The printed order as the operator meets it: a window named for what it shows, and Escape takes
// the operator back to the window that printed it. Every preview the program opens comes as big as
// its page at the top left of the screen, active, takes the keys typed at once, prints and saves by
// keyboard, stays above the main window until it is closed and is not minimised away from it.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/rfrmCargado.h"
#include "orders/DisenosOrden.h"
#include "orders/frmReimpOrd.h"
#include "platform/desktop/Activa.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pantalla.h"
#include "support/Pdf.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

using namespace testsupport;

struct Orden {
    std::shared_ptr<q::report::Diseno> (*diseno)();
    const char* titulo;
};

class VistaOrden : public ::testing::TestWithParam<Orden> {};

TEST_P(VistaOrden, IsTitledForTheOperatorAndClosesOnEscape)
{
    QPointer<q::report::VistaPrevia> vista =
        new q::report::VistaPrevia(q::report::maquetar(GetParam().diseno(), {q::report::Grupo{}}));
    QSignalSpy cerrada(vista.data(), &q::report::VistaPrevia::cerrada);
    ASSERT_TRUE(pantalla::activaVentana(vista));
    EXPECT_EQ(vista->windowTitle().toStdString(), GetParam().titulo);

    pantalla::teclas(QStringLiteral("Escape"));
    EXPECT_TRUE(pantalla::espera([&] { return vista.isNull() || !vista->isVisible(); }));
    EXPECT_EQ(cerrada.count(), 1);
    delete vista.data();
}

INSTANTIATE_TEST_SUITE_P(Ordenes, VistaOrden,
                         ::testing::Values(Orden{q::drInfAutorizacion, "Orden de Autorización"},
                                           Orden{q::drAutorizacion, "Orden de Autorización - Internación"}),
                         [](const auto& info) { return info.index == 0 ? "Ambulatoria" : "Internacion"; });

using namespace testsupport::operador;

constexpr int kOSLocal = 40;

// An order of the demo insurer re-printed from "Reimpresión de Ordenes".
void reimprime(SesionEnPantalla& s, const char* orden)
{
    s.principal->accion(QStringLiteral("mnuReImp(2)"))->trigger();
    auto* w = ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    escribeEn(w->txtOrden, QString::fromLatin1(orden));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->lblOrden->text().isEmpty(); }));
    pantalla::clic(w->cmdAutoriza);
}

struct Clase {
    const char* nombre;
    void (*abre)(SesionEnPantalla& s);
};

const Clase kClases[] = {
    {"OrdenAmbulatoria", [](SesionEnPantalla& s) { reimprime(s, "705"); }},
    {"OrdenDeInternacion", [](SesionEnPantalla& s) { reimprime(s, "714"); }},
    // A list report: the orders entered.
    {"Informe",
     [](SesionEnPantalla& s) {
         s.principal->accion(QStringLiteral("mnuConsultas(7)"))->trigger();
         auto* w = ventanaActiva<q::rfrmCargado>(s.principal->mdiArea);
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
         pantalla::clic(w->cmdControl[0]); // "Imprimir"
     }},
};

// The request window open behind (where its own order's preview sends the keyboard back) does not
// take the operator from the re-print window that printed an ambulatory order.
class VistaReimpresa : public ::testing::TestWithParam<const char*> {};

TEST_P(VistaReimpresa, EscapeLeavesTheOperatorInTheReprintWindowWithTheRequestWindowOpenBehind)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPrac* solicitud = operador::abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(solicitud, nullptr);
    ASSERT_NO_FATAL_FAILURE(reimprime(s, GetParam()));
    q::report::VistaPrevia* vista = nullptr;
    ASSERT_TRUE(pantalla::espera([&] { return (vista = vistaPrevia()) && vista->isActiveWindow(); }))
        << s.desk.texts().join(u'|').toStdString();
    ASSERT_TRUE(solicitud->isVisible());
    QMdiSubWindow* impresora = s.principal->mdiArea->currentSubWindow();
    ASSERT_NE(impresora, nullptr);
    ASSERT_NE(impresora->widget(), solicitud);
    QPointer<q::report::VistaPrevia> cerrada(vista);
    pantalla::teclas(QStringLiteral("Escape"));
    EXPECT_TRUE(pantalla::espera([&] { return cerrada.isNull() || !cerrada->isVisible(); }));
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(s.principal.get()); }));
    pantalla::asienta();
    EXPECT_EQ(s.principal->mdiArea->activeSubWindow(), impresora);
    QWidget* enfocado = QApplication::focusWidget();
    EXPECT_TRUE(enfocado && impresora->isAncestorOf(enfocado))
        << (enfocado ? enfocado->objectName().toStdString() : "none");
}

INSTANTIATE_TEST_SUITE_P(Vistas, VistaReimpresa, ::testing::Values("705"),
                         [](const auto&) { return std::string("OrdenAmbulatoria"); });

class CadaVista : public ::testing::TestWithParam<Clase> {
protected:
    q::report::VistaPrevia* abre()
    {
        EXPECT_NO_FATAL_FAILURE(GetParam().abre(s));
        q::report::VistaPrevia* vista = nullptr;
        EXPECT_TRUE(
            pantalla::espera([&] { return (vista = vistaPrevia()) && vista->isActiveWindow(); }))
            << s.desk.texts().join(u'|').toStdString();
        return vista;
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(CadaVista, OpensAtTheTopLeftAsBigAsItsPageUpToTheScreen)
{
    q::report::VistaPrevia* vista = abre();
    ASSERT_NE(vista, nullptr);
    const QRect disponible = vista->screen()->availableGeometry();
    auto* area = vista->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QSize pagina = area->widget()->size();
    // The frame's place and size come from the window manager some time after the request.
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::marco(vista).topLeft() == disponible.topLeft(); }))
        << pantalla::marco(vista).x() << "," << pantalla::marco(vista).y();
    EXPECT_TRUE(disponible.contains(pantalla::marco(vista)));
    // The page's whole width; its whole height, or as much of it as the screen holds.
    EXPECT_GE(area->viewport()->width(), pagina.width());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    if (pagina.height() <= area->viewport()->height())
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    else
        EXPECT_GE(pantalla::marco(vista).bottom(), disponible.bottom() - 1) << pagina.height();
    vista->close();
}

TEST_P(CadaVista, PrintsAndSavesByKeyboard)
{
    q::report::VistaPrevia* vista = abre();
    ASSERT_NE(vista, nullptr);
    auto* imprimir = vista->findChild<QPushButton*>(QStringLiteral("cmdImprimir"));
    auto* pdf = vista->findChild<QPushButton*>(QStringLiteral("cmdPdf"));
    ASSERT_TRUE(imprimir && pdf);
    EXPECT_EQ(imprimir->text(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(pdf->text(), QStringLiteral("&PDF"));
    EXPECT_TRUE(llegaFocoA(imprimir));

    // Alt+P saves as PDF, Alt+I asks for the printer (cancelled here).
    const QString carpeta =
        carpetaSalida(QStringLiteral("vista-teclas-") + QString::fromLatin1(GetParam().nombre));
    s.desk.file(carpeta + QStringLiteral("/uno.pdf"));
    pantalla::teclas(QStringLiteral("alt+p"));
    EXPECT_TRUE(pantalla::espera([&] { return QFile::exists(carpeta + QStringLiteral("/uno.pdf")); }));
    s.desk.printer(QString());
    pantalla::teclas(QStringLiteral("alt+i"));
    EXPECT_TRUE(pantalla::espera([&] { return s.desk.printerDialogs() == 1; }));
    // Tab reaches "PDF", Enter presses it.
    pantalla::teclas(QStringLiteral("Tab"));
    EXPECT_TRUE(llegaFocoA(pdf));
    s.desk.file(carpeta + QStringLiteral("/dos.pdf"));
    pantalla::teclas(QStringLiteral("Return"));
    EXPECT_TRUE(pantalla::espera([&] { return QFile::exists(carpeta + QStringLiteral("/dos.pdf")); }));
    EXPECT_EQ(s.desk.fileRequests().size(), 2U);
    EXPECT_EQ(s.desk.unused(), 0U);
    vista->close();
}

TEST_P(CadaVista, StaysAboveTheMainWindowUntilClosed)
{
    q::report::VistaPrevia* vista = abre();
    ASSERT_NE(vista, nullptr);
    // A click on the main window beside it makes the main window active, under the preview.
    const QPoint fuera =
        QPoint(pantalla::marco(vista).right() + 40, 400) - pantalla::origenX(s.principal.get()).value();
    ASSERT_TRUE(s.principal->rect().contains(fuera));
    pantalla::clic(s.principal.get(), fuera);
    EXPECT_TRUE(pantalla::espera([&] { return s.principal->isActiveWindow(); }));
    pantalla::asienta(300);
    EXPECT_TRUE(vista->isVisible());
    EXPECT_TRUE(pantalla::encima(vista, s.principal.get()));
    vista->close();
}

// The keys pressed while a preview is the active window, whichever window they reach.
class TeclasFuera : public QObject {
public:
    explicit TeclasFuera(QWidget* vista) : vista_(vista) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && e->spontaneous() && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() != vista_)
            fuera << static_cast<QWidget*>(o)->objectName();
        return false;
    }
    QStringList fuera;

private:
    QWidget* vista_;
};

// The spontaneous button presses the main window's widgets receive.
class PulsadoEn : public QObject {
public:
    explicit PulsadoEn(QWidget* ventana) : ventana_(ventana) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && e->spontaneous() && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == ventana_)
            ++veces;
        return false;
    }
    int veces = 0;

private:
    QWidget* ventana_;
};

// A command run by the press on the widget it is installed on: it opens a window of its own and asks
// for it, after the program's own filters have judged the press.
class AlPulsar : public QObject {
public:
    AlPulsar(QWidget* blanco, std::function<void()> comando) : comando_(std::move(comando))
    {
        blanco->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && e->spontaneous() && comando_)
            std::exchange(comando_, nullptr)();
        return false;
    }

private:
    std::function<void()> comando_;
};

// The program asks for the preview to be made active (as when a closing box hands the keyboard back
// to it), its request stamped just before or just after the operator's click on the main window
// reaches the X server; the request goes out once the program next handles its events, after the
// click either way, and the press reaches the program before or after it went. The click wins: the
// main window is the active one, takes the keys typed next, and the preview stays above it; unless
// the click's own command opens a window, which then is.
TEST_P(CadaVista, AClickOnTheMainWindowWinsOverAnActivationTheProgramAskedJustBefore)
{
    // The order of the program's asking and the clicks, whether the operator then clicks the preview
    // itself, and whether the click opens a window: the last click's window, or the one it opened,
    // is the active one.
    struct Caso {
        const char* nombre;
        bool clicPrimero;
        bool luegoEnVista;
        bool abreVentana;
    };
    for (const Caso& caso :
         {Caso{"click first", true, false, false}, Caso{"stamp first", false, false, false},
          Caso{"main window, then the preview", false, true, false},
          Caso{"main window, whose command opens a window", false, false, true}}) {
        SCOPED_TRACE(caso.nombre);
        q::report::VistaPrevia* vista = abre();
        ASSERT_NE(vista, nullptr);
        QWidget* principal = s.principal.get();
        const QPoint fuera = QPoint(pantalla::marco(vista).right() + 40, 400) - pantalla::origenX(principal).value();
        ASSERT_TRUE(principal->rect().contains(fuera));
        PulsadoEn pulsado(caso.luegoEnVista ? static_cast<QWidget*>(vista) : principal);
        QPointer<QDialog> abierta;
        std::optional<AlPulsar> comando;
        if (caso.abreVentana) {
            QWidget* blanco = principal->childAt(fuera);
            comando.emplace(blanco ? blanco : principal, [&] {
                abierta = new QDialog(principal);
                abierta->setAttribute(Qt::WA_DeleteOnClose);
                abierta->setWindowTitle(QStringLiteral("Comando"));
                abierta->resize(200, 100);
                abierta->show();
                desktop::activa(abierta);
            });
        }
        // Nothing is handled in between: the program hears of the clicks after it has asked.
        if (caso.clicPrimero) {
            pantalla::clicSinEsperar(principal, fuera);
            desktop::activa(vista);
        } else {
            desktop::activa(vista);
            pantalla::clicSinEsperar(principal, fuera);
        }
        if (caso.luegoEnVista)
            pantalla::clicSinEsperar(vista);
        EXPECT_TRUE(pantalla::espera([&] { return pulsado.veces > 0; }));
        ASSERT_TRUE(!caso.abreVentana || abierta);
        QWidget* elegida = caso.abreVentana    ? static_cast<QWidget*>(abierta)
                           : caso.luegoEnVista ? static_cast<QWidget*>(vista)
                                               : principal;
        EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(elegida); }));
        // Time for a request that went out late to undo the click, which it must not.
        pantalla::asienta(300);
        EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(elegida); })) << pantalla::escena();
        // The program knows where the operator is: a wait window going hands the keyboard back there.
        EXPECT_EQ(s.principal->ultimaActiva(), elegida);
        {
            TeclasFuera teclas(vista);
            pantalla::teclas(QStringLiteral("shift"));
            if (caso.luegoEnVista)
                EXPECT_TRUE(pantalla::activaEnX(vista) && teclas.fuera.isEmpty());
            else
                EXPECT_TRUE(pantalla::espera([&] { return !teclas.fuera.isEmpty(); }));
        }
        EXPECT_TRUE(vista->isVisible());
        EXPECT_TRUE(pantalla::encima(vista, principal));
        // Back in the preview as from a task bar: the program knows the operator is there.
        EXPECT_TRUE(pantalla::activaVentana(vista));
        EXPECT_TRUE(pantalla::espera([&] { return s.principal->ultimaActiva() == vista; }));
        if (abierta)
            abierta->close();
        QPointer<q::report::VistaPrevia> cerrada(vista);
        vista->close();
        EXPECT_TRUE(pantalla::espera([&] { return cerrada.isNull() || !cerrada->isVisible(); }));
    }
}

TEST_P(CadaVista, TakesTheKeysTypedAtOnceAndEscapeGivesThemBackToTheWindowThatPrinted)
{
    q::report::VistaPrevia* vista = abre();
    ASSERT_NE(vista, nullptr);
    QWidget* impresora = s.principal->mdiArea->activeSubWindow();
    ASSERT_NE(impresora, nullptr);
    EXPECT_TRUE(pantalla::activaEnX(vista));
    EXPECT_TRUE(llegaFocoA(vista->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))));
    {
        TeclasFuera teclas(vista);
        pantalla::escribe(QStringLiteral("77"));
        EXPECT_EQ(teclas.fuera.join(u',').toStdString(), "");
    }
    QPointer<q::report::VistaPrevia> cerrada(vista);
    pantalla::teclas(QStringLiteral("Escape"));
    EXPECT_TRUE(pantalla::espera([&] { return cerrada.isNull() || !cerrada->isVisible(); }));
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(s.principal.get()); }));
    EXPECT_EQ(s.principal->mdiArea->activeSubWindow(), impresora);
}

// A window manager that minimises it all the same (openbox draws the button on any dialog) does not
// take the program off the screen: the preview comes back at once, active, above its owner.
TEST_P(CadaVista, MinimisedComesBackActiveAboveItsOwner)
{
    q::report::VistaPrevia* vista = abre();
    ASSERT_NE(vista, nullptr);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowminimize"), QString::number(vista->winId())});
    pantalla::asienta();
    EXPECT_TRUE(pantalla::espera([&] {
        return !vista->isMinimized() && !s.principal->isMinimized() && pantalla::activaEnX(vista);
    }));
    EXPECT_TRUE(pantalla::encima(vista, s.principal.get()));
    vista->close();
}

INSTANTIATE_TEST_SUITE_P(Vistas, CadaVista, ::testing::ValuesIn(kClases),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
