// A second start of the program while the running one waits for a call: the real program binary,
// started on the same settings folder, shows its refusal on top of everything and active, the
// running program does not cover it when its wait ends, a box the program shows afterwards comes
// above it with the keyboard, the main window active again does not cover it, and the refused start
// ends once answered, bringing back the window the operator was in with its keyboard.
#include "Operador.h"

#include "app/Programa.h"
#include "orders/DisenosOrden.h"
#include "orders/frmReimpOrd.h"
#include "platform/desktop/Activa.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/EncimaDe.h"
#include "platform/report/VistaPrevia.h"
#include "startup/EsperaLlamada.h"
#include "startup/Estado.h"
#include "startup/InstanciaUnica.h"
#include "startup/Main.h"
#include "startup/frmEsperando.h"
#include "support/BaseDemo.h"
#include "support/Espera.h"
#include "support/Pantalla.h"
#include "support/ServidorX.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testsupport;

// The operator's click near the top left corner of the X window `v` (another program's: the refusal).
void clicEnX(quint64 v)
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(v),
                       QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")});
}

// The refused program's message box on the display (0 while none is shown): its window titled
// "Error" (its wait window comes and goes before it).
quint64 ventanaDe(qint64 proceso)
{
    for (const quint64 v : pantalla::pila()) {
        if (pantalla::procesoDe(v) != proceso)
            continue;
        QProcess p;
        p.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(v), QStringLiteral("_NET_WM_NAME")});
        p.waitForFinished(tope(10000));
        if (QString::fromUtf8(p.readAllStandardOutput()).trimmed().endsWith(QStringLiteral("\"Error\"")))
            return v;
    }
    return 0;
}

// The refusal's window once the later start shows it; 0 when that start ends without one.
quint64 esperaRechazo(QProcess& segundo)
{
    quint64 v = 0;
    pantalla::espera(
        [&] { return (v = ventanaDe(segundo.processId())) != 0 || segundo.state() == QProcess::NotRunning; },
        kTopeHijo);
    return v;
}

bool encimaYActivaX(quint64 v)
{
    const QList<quint64> p = pantalla::pila();
    return v != 0 && !p.isEmpty() && p.back() == v && pantalla::activaX() == v;
}

// The X window's state as its window manager keeps it (its layer, whether it hides it), as xprop prints it.
QString estadoX(quint64 v)
{
    QProcess p;
    p.start(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(v), QStringLiteral("_NET_WM_STATE")});
    p.waitForFinished(tope(10000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Whether the X window is mapped and shown: a window manager unmaps what it hides, or (a compositing
// one, mutter) keeps it mapped and says it is hidden.
bool mostradaX(quint64 v)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(v)});
    p.waitForFinished(tope(10000));
    if (!QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("IsViewable")))
        return false;
    return !estadoX(v).contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

// Whether the refused start has taken in that a window of the running program was made active: its
// refusal out of the topmost layer, the main window's dialog, and on top again. Until then the refusal
// is on top by its layer alone, and a step taken then races that start leaving the layer, which a
// window manager may answer by stacking it under the active window until it is raised again.
bool asentadaSobre(quint64 rechazo, quint64 principal)
{
    return pantalla::duenoX(rechazo) == principal &&
           !estadoX(rechazo).contains(QStringLiteral("_NET_WM_STATE_ABOVE")) &&
           pantalla::pila().endsWith(rechazo);
}

// The refusal answered with Return as the operator answers it: it takes no key pressed sooner than a
// reaction's time after it showed (another process's box, that nothing here can ask about), so a
// Return pressed as it came up may pass, and the operator presses again while it is still up with
// the keyboard. The second one a second later is its answer.
void contestaConReturn(QProcess& segundo, quint64 rechazo)
{
    const auto contestada = [&] { return segundo.state() == QProcess::NotRunning || !mostradaX(rechazo); };
    pantalla::teclas(QStringLiteral("Return"));
    if (pantalla::espera(contestada, 1000) || !encimaYActivaX(rechazo))
        return;
    pantalla::teclas(QStringLiteral("Return"));
    EXPECT_TRUE(pantalla::espera(contestada)) << "a Return a second after it showed did not answer it";
}

// How the running program's main window comes back to the front while the refusal is up.
enum class Vuelta {
    CajaRespondida,     // a later box of the program, answered with its own Return, gives it the activation
    CajaCliqueada,      // the same box, clicked by the operator before answering it
    ClicEnPrincipal,    // the operator clicks the main window beside the refusal
    DesdeMinimizada,    // the operator minimises it, then brings it back from the task bar
    MinimizadaTrasClic, // the operator clicks it, then minimises it and brings it back
};

struct Caso {
    const char* nombre;
    Vuelta vuelta;
};

const Caso kCasos[] = {
    {"CajaRespondida", Vuelta::CajaRespondida},         {"CajaCliqueada", Vuelta::CajaCliqueada},
    {"ClicEnPrincipal", Vuelta::ClicEnPrincipal},       {"DesdeMinimizada", Vuelta::DesdeMinimizada},
    {"MinimizadaTrasClic", Vuelta::MinimizadaTrasClic},
};

class SegundoArranque : public ::testing::TestWithParam<Caso> {};

TEST_P(SegundoArranque, TheRefusalStaysAboveTheRunningProgramsMainWindowUntilAnsweredAndTheRefusedStartEnds)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    int despertares = 0;
    q::setAlActivarInstancia([&despertares] { ++despertares; });
    q::setVentanaInstancia(q::fncVentanaPrincipal);
    ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);

    QProcess segundo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QUORVALINDO_HOME"), s.home.path());
    segundo.setProcessEnvironment(entorno);
    segundo.setProgram(QStringLiteral(QUORVALINDO_PROGRAMA));

    // The running program waits for a call: its wait box is up, application-modal, on top.
    bool termina = false;
    quint64 rechazo = 0;
    bool encimaEnLaEspera = false;
    bool cubiertaEnLaEspera = false;
    std::string escena;
    QTimer guion;
    guion.setSingleShot(true);
    QObject::connect(&guion, &QTimer::timeout, [&] {
        segundo.start();
        if (!segundo.waitForStarted(tope(kTopeHijo))) {
            termina = true;
            return;
        }
        rechazo = esperaRechazo(segundo);
        encimaEnLaEspera = pantalla::espera([&] { return encimaYActivaX(rechazo); });
        // The wait box stacked over the refusal while the refused start is busy (a window manager
        // that maps or restacks it late, as xfwm4 under load): the refusal comes back above it with
        // the keyboard once it runs again. Openbox keeps the window that holds the keyboard above a
        // window of another program asked over it.
        QWidget* cajaEspera = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<q::frmEsperando*>(t) && t->isVisible())
                cajaEspera = t;
        EXPECT_NE(cajaEspera, nullptr) << "no wait box while the call waits";
        const bool restackea = std::string_view(ServidorX::gestor()) != "openbox";
        cubiertaEnLaEspera = !restackea;
        if (restackea && encimaEnLaEspera && cajaEspera) {
            ::kill(pid_t(segundo.processId()), SIGSTOP);
            const quint64 caja = cajaEspera->winId();
            desktop::apilaJunto(quint32(caja), quint32(rechazo), true);
            cubiertaEnLaEspera = pantalla::espera([&] {
                const QList<quint64> p = pantalla::pila();
                return p.indexOf(caja) > p.indexOf(rechazo);
            });
            if (!cubiertaEnLaEspera)
                escena = pantalla::escena();
            ::kill(pid_t(segundo.processId()), SIGCONT);
            encimaEnLaEspera = pantalla::espera([&] { return encimaYActivaX(rechazo); });
        }
        if (!encimaEnLaEspera)
            escena = pantalla::escena();
        // The running program has seen the activation go to the refusal before its call ends.
        pantalla::espera([] { return QApplication::activeWindow() == nullptr; });
        termina = true;
    });
    guion.start(300);
    q::esperaLlamada([&](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return termina;
    });
    ASSERT_NE(rechazo, 0u) << segundo.readAllStandardError().toStdString();
    EXPECT_TRUE(encimaEnLaEspera) << "the refusal 0x" << std::hex << rechazo << "; " << escena;
    EXPECT_TRUE(cubiertaEnLaEspera) << "the wait box never stood over the refusal 0x" << std::hex << rechazo
                                    << "; " << escena;

    // The wait is over and the main window active again: the refusal stays above it and active.
    pantalla::asienta(500);
    EXPECT_TRUE(encimaYActivaX(rechazo));
    EXPECT_EQ(segundo.state(), QProcess::Running);

    if (GetParam().vuelta == Vuelta::CajaRespondida || GetParam().vuelta == Vuelta::CajaCliqueada) {
        // The call's result box comes up later: it has the keyboard and is on top, the refusal stays
        // above the windows that were there when it showed (put back there once the window manager
        // has stacked the box), and a click on the box changes none of it.
        QMessageBox resultado(QMessageBox::Critical, QStringLiteral("Error en grabación"),
                              QStringLiteral("No se pudo actualizar la orden."), QMessageBox::Ok,
                              s.principal.get());
        resultado.show();
        const quint64 caja = resultado.winId();
        const auto enSuSitio = [&] {
            const QList<quint64> pila = pantalla::pila();
            return pantalla::activaX() == caja && pila.value(pila.size() - 1) == caja &&
                   pila.indexOf(rechazo) > pila.indexOf(s.principal->winId());
        };
        const auto pila = [] {
            QStringList ids;
            for (const quint64 v : pantalla::pila())
                ids << QString::number(v);
            return ids.join(u' ').toStdString();
        };
        EXPECT_TRUE(pantalla::espera(enSuSitio))
            << "active " << pantalla::activaX() << ", stacking " << pila() << "; the box " << caja
            << ", the refusal " << rechazo << ", the main window " << s.principal->winId() << "; "
            << pantalla::escena();
        if (GetParam().vuelta == Vuelta::CajaCliqueada) {
            pantalla::clic(resultado.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
            EXPECT_TRUE(pantalla::espera(enSuSitio)) << "after the click: active " << pantalla::activaX()
                                                     << ", stacking " << pila() << "; " << pantalla::escena();
        }

        // Answered with its own Return, the box gives the activation back to the main window.
        pantalla::teclas(QStringLiteral("Return"));
        EXPECT_TRUE(pantalla::espera([&] { return resultado.isHidden(); }));
    } else if (GetParam().vuelta == Vuelta::ClicEnPrincipal) {
        pantalla::clic(s.principal->statusBar(), QPoint(5, 5));
    } else if (GetParam().vuelta == Vuelta::DesdeMinimizada) {
        // The refusal, with the keyboard, does not go with the window it stands over: the refused
        // start is not left waiting where the operator cannot see it.
        s.principal->showMinimized();
        EXPECT_TRUE(pantalla::espera([&] { return !mostradaX(s.principal->winId()); }));
        pantalla::asienta(300);
        EXPECT_TRUE(pantalla::espera([&] { return mostradaX(rechazo); }));
        s.principal->showNormal();
        EXPECT_TRUE(pantalla::activaVentana(s.principal.get()));
    } else {
        // Once the main window has the keyboard, the refusal stands over it as its dialog would: it
        // goes to the task bar with it and comes back with it.
        pantalla::clic(s.principal->statusBar(), QPoint(5, 5));
        EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaX() == s.principal->winId(); }));
        // Minimised before the refused start has taken the click in, the main window would leave the
        // refusal up, as when minimised from the refusal itself (`DesdeMinimizada`).
        EXPECT_TRUE(pantalla::espera([&] { return asentadaSobre(rechazo, s.principal->winId()); }))
            << "the refusal 0x" << std::hex << rechazo << " is declared over 0x" << pantalla::duenoX(rechazo)
            << "; " << pantalla::escena();
        s.principal->showMinimized();
        EXPECT_TRUE(pantalla::espera([&] { return !mostradaX(s.principal->winId()); }));
        EXPECT_TRUE(pantalla::espera([&] { return !mostradaX(rechazo); }));
        s.principal->showNormal();
        EXPECT_TRUE(pantalla::activaVentana(s.principal.get()));
    }

    // The main window is active again and comes up under the refusal: the refused start does not
    // wait hidden behind it.
    const quint64 principal = s.principal->winId();
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaX() == principal; }));
    EXPECT_TRUE(pantalla::espera([&] { return s.principal->isActiveWindow(); }));
    EXPECT_TRUE(pantalla::espera([&] { return asentadaSobre(rechazo, principal); }))
        << "the refusal 0x" << std::hex << rechazo << ": " << pantalla::escena();
    EXPECT_EQ(segundo.state(), QProcess::Running);

    // Clicked and answered with Return, the refused start wakes the running one and ends.
    clicEnX(rechazo);
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaX() == rechazo; }));
    contestaConReturn(segundo, rechazo);
    EXPECT_TRUE(segundo.waitForFinished(tope(kTopeHijo)));
    EXPECT_EQ(segundo.exitCode(), 1);
    EXPECT_TRUE(pantalla::espera([&] { return despertares == 1; }));
    q::setAlActivarInstancia({});
    q::setVentanaInstancia({});
    q::prdLiberaInstancia();
}

INSTANTIATE_TEST_SUITE_P(Vueltas, SegundoArranque, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A later start of the program on the settings folder `carpeta` (as the user `usuario`, when given),
// in the environment `entorno` (the test's own when none): its refusal `rechazo` shows on top and
// active.
void muestraRechazo(QProcess& segundo, quint64& rechazo, const QString& carpeta,
                    const char* usuario = nullptr,
                    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment())
{
    entorno.insert(QStringLiteral("QUORVALINDO_HOME"), carpeta);
    if (usuario)
        entorno.insert(QStringLiteral("USER"), QString::fromLatin1(usuario));
    segundo.setProcessEnvironment(entorno);
    segundo.setProgram(QStringLiteral(QUORVALINDO_PROGRAMA));
    segundo.start();
    ASSERT_TRUE(segundo.waitForStarted(tope(kTopeHijo)));
    rechazo = esperaRechazo(segundo);
    ASSERT_NE(rechazo, 0u) << segundo.readAllStandardError().toStdString();
    ASSERT_TRUE(pantalla::espera([&] { return encimaYActivaX(rechazo); }))
        << "the refusal " << rechazo << ": " << pantalla::escena();
}

// The same, answered with Return.
void contestaRechazo(QProcess& segundo, const QString& carpeta, const char* usuario = nullptr,
                     QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment())
{
    quint64 rechazo = 0;
    ASSERT_NO_FATAL_FAILURE(muestraRechazo(segundo, rechazo, carpeta, usuario, std::move(entorno)));
    contestaConReturn(segundo, rechazo);
}

// The program's windows made active while it is kept, by title, in order.
class Activaciones : public QObject {
public:
    Activaciones() { qApp->installEventFilter(this); }
    ~Activaciones() override { qApp->removeEventFilter(this); }
    Activaciones(const Activaciones&) = delete;
    Activaciones& operator=(const Activaciones&) = delete;

    const QStringList& vistas() const { return vistas_; }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::WindowActivate && objeto->isWidgetType() &&
            static_cast<QWidget*>(objeto)->isWindow())
            vistas_ << static_cast<QWidget*>(objeto)->windowTitle();
        return false;
    }

private:
    QStringList vistas_;
};

// However a later start names the settings folder (through a link to it, or with another USER), and
// wherever each start was made from (a desktop launcher gives XDG_RUNTIME_DIR, a terminal or an ssh
// session may give none, or another TMPDIR), its refusal is told the running program's main window
// at once and, answered, brings that window back from the task bar to the front, and the refused
// start ends.
struct Camino {
    const char* nombre;
    bool porEnlace;
    const char* usuario;      // USER of the later start; null: the same
    bool primeroConRuntime;   // the running program's start had XDG_RUNTIME_DIR
    bool segundoConRuntime;   // the later start has XDG_RUNTIME_DIR (another session's)
    bool segundoOtraTemporal; // the later start has another TMPDIR
};

const Camino kCaminos[] = {
    {"LaMismaRuta", false, nullptr, false, false, false},
    {"UnEnlace", true, nullptr, false, false, false},
    {"OtroUSER", false, "otro-operador", false, false, false},
    {"DesdeUnaSesionSinRuntimeYOtraTemporal", false, nullptr, true, false, true},
    {"DesdeUnaSesionConRuntime", false, nullptr, false, true, false},
};

// A runtime folder of a session's own, as the system makes it.
QString runtimePrivada(const QTemporaryDir& dir, const QString& nombre)
{
    const QString ruta = dir.filePath(nombre);
    QDir().mkpath(ruta);
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return ruta;
}

// This process's XDG_RUNTIME_DIR for a while.
class RuntimeDelPrimero {
public:
    explicit RuntimeDelPrimero(const QString* ruta)
        : antes_(qgetenv("XDG_RUNTIME_DIR")), habia_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        if (ruta)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*ruta));
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    ~RuntimeDelPrimero()
    {
        if (habia_)
            qputenv("XDG_RUNTIME_DIR", antes_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    RuntimeDelPrimero(const RuntimeDelPrimero&) = delete;
    RuntimeDelPrimero& operator=(const RuntimeDelPrimero&) = delete;

private:
    QByteArray antes_;
    bool habia_;
};

class SegundoArranquePorOtroCamino : public ::testing::TestWithParam<Camino> {};

TEST_P(SegundoArranquePorOtroCamino, TheAnsweredRefusalBringsTheMinimisedMainWindowBack)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    const Camino& c = GetParam();
    QTemporaryDir sesiones;
    const QString runtime1 = runtimePrivada(sesiones, QStringLiteral("runtime1"));
    const RuntimeDelPrimero entornoDelPrimero(c.primeroConRuntime ? &runtime1 : nullptr);
    q::setAlActivarInstancia(q::prdTraeAlFrente);
    q::setVentanaInstancia(q::fncVentanaPrincipal);
    ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
    ASSERT_TRUE(pantalla::activaVentana(s.principal.get()));
    s.principal->showMinimized();
    ASSERT_TRUE(pantalla::espera([&] { return s.principal->isMinimized(); }));

    QTemporaryDir enlaces;
    QString carpeta = s.home.path();
    if (c.porEnlace) {
        carpeta = enlaces.filePath(QStringLiteral("configuracion"));
        ASSERT_TRUE(QFile::link(s.home.path(), carpeta));
    }
    QProcess segundo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (c.segundoConRuntime)
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       runtimePrivada(sesiones, QStringLiteral("runtime2")));
    else
        entorno.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (c.segundoOtraTemporal) {
        const QString temporal = sesiones.filePath(QStringLiteral("tmp"));
        QDir().mkpath(temporal);
        entorno.insert(QStringLiteral("TMPDIR"), temporal);
    }
    ASSERT_NO_FATAL_FAILURE(contestaRechazo(segundo, carpeta, c.usuario, entorno));

    EXPECT_TRUE(pantalla::espera(
        [&] { return !s.principal->isMinimized() && pantalla::activaEnX(s.principal.get()); }));
    EXPECT_TRUE(pantalla::espera([&] { return segundo.state() == QProcess::NotRunning; }, kTopeHijo));
    EXPECT_EQ(segundo.exitCode(), 1);
    q::setAlActivarInstancia({});
    q::setVentanaInstancia({});
    q::prdLiberaInstancia();
}

// The window the operator was in when the later start came is the one its answered refusal brings
// back, with its keyboard: a preview above the re-print window, the order's preview after a new
// request's "Autoriza", a box of the program's own over the re-print window, or that work window
// itself. The operator's next keys act there.
enum class Encima { Nada, Vista, VistaDeOrden, Caja };

struct Donde {
    const char* nombre;
    Encima encima;
};

const Donde kDondes[] = {
    {"VistaPrevia", Encima::Vista},
    {"VistaDeOrdenNueva", Encima::VistaDeOrden},
    {"CajaModal", Encima::Caja},
    {"VentanaDeTrabajo", Encima::Nada},
};

class SegundoArranqueDevuelve : public ::testing::TestWithParam<Donde> {};

TEST_P(SegundoArranqueDevuelve, TheWindowTheOperatorWasInWithItsKeyboard)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::setAlActivarInstancia(q::prdTraeAlFrente);
    q::setVentanaInstancia(q::fncVentanaPrincipal);
    ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
    const Encima encima = GetParam().encima;

    // The work window and the box in it that takes the keys once nothing stands over it.
    QLineEdit* entrada = nullptr;
    QPointer<q::report::VistaPrevia> vista;
    QPointer<QMessageBox> caja;
    if (encima == Encima::VistaDeOrden) {
        // A day whose free consultations the demo patient has not used up: authorised at once.
        const QDateTime hoy(QDate(2025, 3, 10), QTime(10, 30));
        s.base.fijarFechaServidor(hoy);
        q::estado().gFechaServidor = hoy;
        q::frmAutPrac* w = operador::abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(operador::eligeEnCombo(w->CboOS, 40));
        ASSERT_TRUE(operador::buscaBeneficiario(w, QStringLiteral("20999888")));
        operador::escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
        operador::escribeEn(w->txtCampos[5], QStringLiteral("1"));
        pantalla::clic(w->cmdControl[0]); // "Ingresa"
        ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }));
        s.desk.answer(desktop::vbYes); // "CONFIRMA PEDIDO DE AUTORIZACION???"
        pantalla::teclas(QStringLiteral("alt+a"));
        ASSERT_TRUE(pantalla::espera([&] { return (vista = operador::vistaPrevia()) != nullptr; }))
            << s.desk.texts().join(u'|').toStdString();
        entrada = w->txtCampos[3];
    } else {
        s.principal->accion(QStringLiteral("mnuReImp(2)"))->trigger();
        auto* reimpresion = operador::ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
        ASSERT_NE(reimpresion, nullptr);
        pantalla::clic(reimpresion->txtOrden);
        ASSERT_TRUE(operador::llegaFocoA(reimpresion->txtOrden));
        entrada = reimpresion->txtOrden;
    }
    QWidget* esperado = entrada;
    if (encima == Encima::Caja) {
        caja = new QMessageBox(QMessageBox::Information, QStringLiteral("Aviso"),
                               QStringLiteral("Orden impresa."), QMessageBox::Ok, s.principal.get());
        caja->setAttribute(Qt::WA_DeleteOnClose);
        caja->setWindowModality(Qt::ApplicationModal);
        caja->show();
        esperado = caja->button(QMessageBox::Ok);
    } else if (encima == Encima::Vista) {
        vista = new q::report::VistaPrevia(q::report::maquetar(q::drInfAutorizacion(), {q::report::Grupo{}}),
                                           s.principal.get());
        vista->abre();
    }
    if (vista)
        esperado = vista->findChild<QPushButton*>(QStringLiteral("cmdImprimir"));
    QWidget* ventana = esperado->window();
    ASSERT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(ventana); }));
    ASSERT_TRUE(operador::llegaFocoA(esperado));
    s.desk.clear();

    QProcess segundo;
    quint64 rechazo = 0;
    {
        // The later start's wait takes the keyboard from nobody: as it went, the window manager would
        // give it to a window of its choice (xfwm4 the main window, under a preview), which the
        // program would make active again late, over the refusal.
        const Activaciones activaciones;
        ASSERT_NO_FATAL_FAILURE(muestraRechazo(segundo, rechazo, s.home.path()));
        EXPECT_EQ(activaciones.vistas().join(u'|').toStdString(), "");
    }
    // The program makes the window the operator was in active again while the refusal is up (as its
    // hand-back carried out late by a busy window manager does): the refusal stays on top, and the
    // operator clicks it and answers it.
    desktop::activa(ventana);
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaX() == ventana->winId(); }));
    EXPECT_TRUE(pantalla::espera([&] { return asentadaSobre(rechazo, s.principal->winId()); }))
        << "the refusal " << rechazo << ": " << pantalla::escena();
    clicEnX(rechazo);
    EXPECT_TRUE(pantalla::espera([&] { return encimaYActivaX(rechazo); }))
        << "the refusal " << rechazo << ": " << pantalla::escena();
    contestaConReturn(segundo, rechazo);
    EXPECT_TRUE(pantalla::espera([&] { return segundo.state() == QProcess::NotRunning; }, kTopeHijo));

    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(ventana); }))
        << "active on the X server: " << pantalla::activaX() << ", the window: " << ventana->winId()
        << ", the main window: " << s.principal->winId();
    EXPECT_TRUE(operador::llegaFocoA(esperado));
    // The keys go on where they went: Return answers the box; in a preview Return presses
    // "Imprimir" (its printer dialog cancelled), nothing else opening, and Escape closes it; then the
    // work window's box takes the digits.
    const QString antes = entrada->text();
    if (caja) {
        pantalla::teclas(QStringLiteral("Return"));
        EXPECT_TRUE(pantalla::espera([&] { return caja.isNull() || !caja->isVisible(); }));
    } else if (vista) {
        s.desk.printer(QString());
        pantalla::teclas(QStringLiteral("Return"));
        EXPECT_TRUE(pantalla::espera([&] { return s.desk.printerDialogs() == 1; }));
        for (QWidget* t : QApplication::topLevelWidgets())
            EXPECT_TRUE(!t->isVisible() || t == vista || t == s.principal.get())
                << "also shown: " << t->windowTitle().toStdString();
        pantalla::teclas(QStringLiteral("Escape"));
        EXPECT_TRUE(pantalla::espera([&] { return vista.isNull() || !vista->isVisible(); }));
    }
    EXPECT_TRUE(operador::llegaFocoA(entrada));
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(entrada); }));
    pantalla::escribe(QStringLiteral("55"));
    EXPECT_EQ(entrada->text(), antes + QStringLiteral("55"));
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
    q::setAlActivarInstancia({});
    q::setVentanaInstancia({});
    q::prdLiberaInstancia();
}

// Where the running program's socket can live: the usual place, the folder of the settings folder
// when another local user was first at the user's own folder in the shared temporary folder (a
// folder of his, a link he planted, a folder open to all), or nowhere, when a link stands in that
// one too. A later start is refused on top and active and, answered, ends; it brings the running
// program's minimised main window back wherever the socket is, and where there is none the running
// program has told the operator once, when it found it, that a later start cannot.
enum class Propia { Usual, DeOtroUsuario, Enlace, Abierta };

struct Lugar {
    const char* nombre;
    Propia propia;
    bool ajustesEnlace; // a link stands in the settings folder's place too
};

const Lugar kLugares[] = {
    {"LaUsual", Propia::Usual, false},       {"PropiaDeOtroUsuario", Propia::DeOtroUsuario, false},
    {"PropiaEnlace", Propia::Enlace, false}, {"PropiaAbierta", Propia::Abierta, false},
    {"NingunLugar", Propia::Enlace, true},
};

class SegundoArranqueSegunElLugar : public ::testing::TestWithParam<Lugar> {};

TEST_P(SegundoArranqueSegunElLugar, IsRefusedAndBringsTheRunningProgramBackOrItWasToldOnce)
{
    const Lugar& c = GetParam();
    if (c.propia == Propia::DeOtroUsuario && ::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    SesionEnPantalla s{1001, q::preparaPrograma};
    QTemporaryDir dir;
    const QString propia = dir.filePath(QStringLiteral("quorvalindo-usuario"));
    const QString deTodos = dir.filePath(QStringLiteral("de-todos"));
    QDir().mkpath(deTodos);
    ASSERT_EQ(::chmod(QFile::encodeName(deTodos).constData(), 01777), 0);
    if (c.propia == Propia::DeOtroUsuario) {
        const passwd* otro = ::getpwnam("nobody");
        ASSERT_TRUE(otro);
        ASSERT_EQ(::mkdir(QFile::encodeName(propia).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(propia).constData(), otro->pw_uid, otro->pw_gid), 0);
    } else if (c.propia == Propia::Enlace) {
        ASSERT_TRUE(QFile::link(deTodos, propia));
    } else if (c.propia == Propia::Abierta) {
        QDir().mkpath(propia);
        ASSERT_EQ(::chmod(QFile::encodeName(propia).constData(), 01777), 0);
    }
    if (c.ajustesEnlace) {
        ASSERT_TRUE(QFile::link(deTodos, q::fncCarpetaInstanciaAjustes()));
    }
    // The later start, the real program, looks where the user's starts look: the place made here
    // stands in for its own folder in the shared temporary folder, which it finds unusable too.
    if (c.propia != Propia::Usual)
        q::setLugaresInstancia(q::LugaresInstancia{dir.filePath(QStringLiteral("run-user")), propia});
    const bool ninguno = c.ajustesEnlace;

    // The running program, as start-up leaves it; its main window is up and its boxes on the screen.
    struct EnPantalla {
        desktop::Backend* guion = desktop::install(nullptr);
        ~EnPantalla() { desktop::install(guion); }
    } const enPantalla;
    q::prdAtiendeInstancia();
    QStringList avisos;
    bool avisoEncima = false;
    const auto miraAvisos = [&] {
        operador::alMostrarse<QMessageBox>(s.principal.get(), [&](QMessageBox* m) {
            avisos << m->text();
            avisoEncima = pantalla::encimaYActiva(m);
            pantalla::teclas(QStringLiteral("Return"));
        });
    };
    miraAvisos();
    ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
    if (ninguno) {
        ASSERT_TRUE(
            pantalla::espera([&] { return !avisos.isEmpty() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(avisos[0].startsWith(
            QStringLiteral("Un segundo arranque del programa no podrá traer esta ventana al frente: ")))
            << avisos[0].toStdString();
        EXPECT_TRUE(avisos[0].contains(propia + QStringLiteral(" es un enlace simbólico")));
        EXPECT_TRUE(avisoEncima);
        miraAvisos(); // any further one
    }
    ASSERT_TRUE(pantalla::activaVentana(s.principal.get()));
    s.principal->showMinimized();
    ASSERT_TRUE(pantalla::espera([&] { return s.principal->isMinimized(); }));

    QProcess segundo;
    ASSERT_NO_FATAL_FAILURE(contestaRechazo(segundo, s.home.path()));
    EXPECT_TRUE(pantalla::espera([&] { return segundo.state() == QProcess::NotRunning; }, kTopeHijo));
    EXPECT_EQ(segundo.exitCode(), 1);
    if (ninguno) {
        pantalla::asienta(300);
        EXPECT_TRUE(s.principal->isMinimized());
        EXPECT_EQ(avisos.size(), 1) << "told once";
    } else {
        EXPECT_TRUE(pantalla::espera(
            [&] { return !s.principal->isMinimized() && pantalla::activaEnX(s.principal.get()); }));
        EXPECT_TRUE(avisos.isEmpty());
    }
    // Nothing was made where another user's link led.
    EXPECT_TRUE(QDir(deTodos).isEmpty());
    q::setLugaresInstancia(std::nullopt);
    q::setAlFaltarLlamadas({});
    q::setAlActivarInstancia({});
    q::setVentanaInstancia({});
    q::prdLiberaInstancia();
}

INSTANTIATE_TEST_SUITE_P(Lugares, SegundoArranqueSegunElLugar, ::testing::ValuesIn(kLugares),
                         [](const auto& info) { return std::string(info.param.nombre); });

INSTANTIATE_TEST_SUITE_P(Dondes, SegundoArranqueDevuelve, ::testing::ValuesIn(kDondes),
                         [](const auto& info) { return std::string(info.param.nombre); });

INSTANTIATE_TEST_SUITE_P(Caminos, SegundoArranquePorOtroCamino, ::testing::ValuesIn(kCaminos),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
