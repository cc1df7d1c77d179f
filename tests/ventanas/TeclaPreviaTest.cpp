// A box that comes up by itself while the operator is still typing (the refusal of an insurer code
// chosen on the pause, the answer of a look-up): the key pressed once the box has the keyboard but
// before it is drawn, or as it comes on the screen, is not its answer. The box stays until a key
// pressed once it could be read answers it, and the window under it goes on from there.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "platform/desktop/TeclasPrevias.h"
#include "support/Pantalla.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// Whether the X server gives the keyboard to the window now.
bool tieneTecladoEnX(const QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> r(
        xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr),
        &std::free);
    return r && r->focus == xcb_window_t(w->winId());
}

// Waits for the X server, handling no event here meanwhile.
bool esperaEnX(const std::function<bool()>& condicion)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > 5000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Closes the box that comes once `primera` has gone (an early Return that answered the box left the
// document empty, and the Return meant for it looks that up): the test then fails on what it saw
// instead of waiting on a box nobody answers. Its text goes to `texto`.
void cierraLaQueSiga(QObject* dueno, QMessageBox* primera, QString* texto)
{
    auto* reloj = new QTimer(dueno);
    QObject::connect(reloj, &QTimer::timeout, dueno, [reloj, texto, p = QPointer<QMessageBox>(primera)] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (p || !m || !m->isVisible())
            return;
        reloj->stop();
        reloj->deleteLater();
        *texto = m->text();
        m->reject();
    });
    reloj->start(20);
}

// When the operator's Return typed ahead reaches the first message box.
enum class Adelanto {
    AlMapearse, // at the box's first exposure, before it is handled: mapped and given the keyboard
    AlPintarse, // while it paints itself, before the picture has gone to the screen
    AlMostrarse // once it is on the screen, sooner than anyone could have read it
};

// The operator's Return typed ahead, then which keys the boxes took and when.
class ReturnAdelantado : public QObject {
public:
    explicit ReturnAdelantado(Adelanto cuando = Adelanto::AlMapearse) : cuando_(cuando)
    {
        qApp->installEventFilter(this);
    }
    ~ReturnAdelantado() override { qApp->removeEventFilter(this); }

    QMessageBox* caja() const { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
    bool enviado = false;
    bool aTiempo = false;      // the Return sent once the box showed came within a reaction's time
    bool returnEnCaja = false; // a box took a Return
    bool shiftEnCaja = false;  // the key pressed once the box showed has reached it

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // On the screen: the program knows since when.
        if (!enviado && cuando_ == Adelanto::AlMostrarse && caja() && caja()->isVisible() &&
            desktop::descartaTeclasPorMs().has_value()) {
            enviado = true;
            pantalla::teclaYa(0xff0d); // Return
            // Made by the server while the box still took keys as typed ahead: a process stalled
            // between the showing and the key sends it too late to tell.
            aTiempo = desktop::descartaTeclasPorMs().value_or(0) > 0;
        }
        const bool alPintarse = cuando_ == Adelanto::AlPintarse;
        if (!enviado && cuando_ != Adelanto::AlMostrarse &&
            evento->type() == (alPintarse ? QEvent::Paint : QEvent::Expose)) {
            QMessageBox* m = caja();
            if (m && objeto == (alPintarse ? static_cast<QObject*>(m) : m->windowHandle())) {
                enviado = true;
                // Mapped: the window manager gives it the keyboard; the program has drawn nothing yet.
                EXPECT_TRUE(esperaEnX([m] { return tieneTecladoEnX(m); }));
                pantalla::teclasSinEsperar(QStringLiteral("Return"));
            }
        }
        if (evento->type() == QEvent::KeyPress)
            if (auto* w = qobject_cast<QWidget*>(objeto); w && qobject_cast<QMessageBox*>(w->window())) {
                const int tecla = static_cast<QKeyEvent*>(evento)->key();
                returnEnCaja |= tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
                shiftEnCaja |= tecla == Qt::Key_Shift;
            }
        return false;
    }

private:
    Adelanto cuando_;
};

struct Caso {
    const char* nombre;
    bool internacion;   // the internment window, else the ambulatory one
    const char* teclas; // typed into the window, its insurer combo having the focus
    bool beneficiario;  // a document looked up, insurer 40 chosen first
    Adelanto cuando;    // when the Return typed ahead reaches the box
};

const Caso kCasos[] = {
    {"AmbulatorioCodigoEnLaPausa", false, "7 7", false, Adelanto::AlMapearse},
    {"InternacionCodigoEnLaPausa", true, "7 7", false, Adelanto::AlMapearse},
    {"AmbulatorioBeneficiarioInexistente", false, "Return", true, Adelanto::AlMapearse},
    {"AmbulatorioCodigoAlPintarse", false, "7 7", false, Adelanto::AlPintarse},
    {"AmbulatorioBeneficiarioAlPintarse", false, "Return", true, Adelanto::AlPintarse},
    {"AmbulatorioCodigoAlMostrarse", false, "7 7", false, Adelanto::AlMostrarse},
    {"InternacionCodigoAlMostrarse", true, "7 7", false, Adelanto::AlMostrarse},
    {"AmbulatorioBeneficiarioAlMostrarse", false, "Return", true, Adelanto::AlMostrarse},
};

class TeclaPrevia : public ::testing::TestWithParam<Caso> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(TeclaPrevia, AKeyTypedBeforeTheBoxShowedDoesNotAnswerIt)
{
    const Caso& c = GetParam();
    QWidget* w = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* documento = nullptr;
    if (c.internacion) {
        menu(s.principal.get(), kInternaciones);
        auto* v = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
        ASSERT_NE(v, nullptr);
        w = v, combo = v->CboOS, documento = v->txtCampos[3];
    } else {
        auto* v = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        ASSERT_NE(v, nullptr);
        w = v, combo = v->CboOS, documento = v->txtCampos[3];
    }
    ASSERT_TRUE(llegaFocoA(combo));
    pantalla::asienta(200);
    if (c.beneficiario) {
        ASSERT_TRUE(eligeEnCombo(combo, 40));
        ASSERT_TRUE(llegaFocoA(documento));
        pantalla::escribe(QStringLiteral("11111111"));
    }
    QWidget* antes = c.beneficiario ? static_cast<QWidget*>(documento) : combo;

    desktop::install(nullptr); // the boxes on the screen
    ReturnAdelantado adelantado(c.cuando);
    // Run inside the box's own loop once it is up and active.
    QString texto;
    QString otra; // a box that came after it
    bool seguia = false;
    alMostrarse<QMessageBox>(w, [&](QMessageBox* caja) {
        texto = caja->text();
        // A key the box has no use for, pressed once it shows: when it arrives, the Return before it has.
        pantalla::teclasSinEsperar(QStringLiteral("shift"));
        pantalla::espera([&] { return adelantado.shiftEnCaja || !caja->isVisible(); });
        seguia = caja->isVisible() && !adelantado.returnEnCaja;
        // The operator's Return, once the box was read: the box's loop takes it when this returns.
        pantalla::teclasSinEsperar(QStringLiteral("Return"));
        cierraLaQueSiga(w, caja, &otra);
    });
    pantalla::teclas(QString::fromLatin1(c.teclas));
    ASSERT_TRUE(pantalla::espera([&] { return !texto.isEmpty() && !adelantado.caja(); }))
        << "box up: " << (adelantado.caja() != nullptr) << ", Return typed ahead: " << adelantado.enviado;
    if (c.cuando == Adelanto::AlMostrarse && !adelantado.aTiempo)
        GTEST_SKIP() << "the Return went out a reaction's time after the box showed: nothing to tell";
    EXPECT_TRUE(seguia) << "closed by the Return typed ahead: " << texto.toStdString();
    EXPECT_TRUE(otra.isEmpty()) << "then: " << otra.toStdString();
    EXPECT_TRUE(adelantado.returnEnCaja);
    EXPECT_TRUE(llegaFocoA(antes)) << (foco() ? foco()->objectName().toStdString() : "none");
    EXPECT_TRUE(w->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cajas, TeclaPrevia, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The operator's two Returns on a document that finds nobody, some milliseconds apart: the first
// looks it up, the second was pressed long before the box that says so could show, and must not be
// its answer. On an idle display, and on a busy one (the window manager maps the box only once the
// program has made it).
struct Rafaga {
    const char* nombre;
    int separacionMs; // between the two Returns, as xdotool spaces them
    bool ocupado;
};

const Rafaga kRafagas[] = {
    {"Juntas", 0, false},        {"A20ms", 20, false},        {"A60ms", 60, false},
    {"JuntasOcupado", 0, true}, {"A20msOcupado", 20, true}, {"A60msOcupado", 60, true},
};

class DosReturn : public ::testing::TestWithParam<Rafaga> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::frmAutPrac* w = nullptr;
    QLineEdit* documento = nullptr;
    std::optional<ReturnAdelantado> vigia;
    QString texto;       // the box's, once it showed
    bool seguia = false; // it was still up when read

    // Insurer 40 and a document that finds nobody typed; the boxes on the screen. The box that comes is
    // read once it shows, and answered then with a Return.
    bool preparaDocumento()
    {
        w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        if (!w || !llegaFocoA(w->CboOS))
            return false;
        pantalla::asienta(200);
        documento = w->txtCampos[3];
        if (!eligeEnCombo(w->CboOS, 40) || !llegaFocoA(documento))
            return false;
        pantalla::escribe(QStringLiteral("99999999"));
        if (!pantalla::espera([&] { return documento->text() == QLatin1String("99999999"); }))
            return false;
        desktop::install(nullptr);
        vigia.emplace();
        vigia->enviado = true; // the Returns here are the test's own
        alMostrarse<QMessageBox>(w, [this](QMessageBox* caja) {
            texto = caja->text();
            pantalla::teclasSinEsperar(QStringLiteral("shift"));
            pantalla::espera([&] { return vigia->shiftEnCaja || !caja->isVisible(); });
            seguia = caja->isVisible();
            pantalla::teclasSinEsperar(QStringLiteral("Return"));
        });
        return true;
    }
};

TEST_P(DosReturn, TheReturnRightAfterTheOneThatLooksUpDoesNotAnswerTheBoxItBrings)
{
    const Rafaga& c = GetParam();
    ASSERT_TRUE(preparaDocumento());
    std::optional<pantalla::GestorDemorado> ocupado;
    QTimer suelta;
    if (c.ocupado) {
        ocupado.emplace();
        // Once the box is made, the window manager goes on: it maps and activates it late.
        QObject::connect(&suelta, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget()) {
                suelta.stop();
                ocupado->sigue();
            }
        });
        suelta.start(10);
    }
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"),
                                                  QString::number(c.separacionMs), QStringLiteral("Return"),
                                                  QStringLiteral("Return")});
    ASSERT_TRUE(pantalla::espera([&] { return !texto.isEmpty() && !vigia->caja(); }))
        << "box up: " << (vigia->caja() != nullptr) << ", text: " << documento->text().toStdString();
    EXPECT_TRUE(seguia) << "answered by the Return pressed before it showed: " << texto.toStdString();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se encontró ningún beneficiario"))) << texto.toStdString();
    EXPECT_TRUE(w->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Rafagas, DosReturn, ::testing::ValuesIn(kRafagas),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The second Return pressed once the program has made the box, while the busy window manager has not
// mapped it yet: the box is not on the screen, and the key is not its answer.
TEST_F(DosReturn, AReturnPressedOnceTheBoxIsMadeButBeforeItShowsDoesNotAnswerIt)
{
    ASSERT_TRUE(preparaDocumento());
    pantalla::GestorDemorado ocupado;
    bool enviada = false;
    QTimer hecha;
    QObject::connect(&hecha, &QTimer::timeout, [&] {
        if (!QApplication::activeModalWidget())
            return;
        hecha.stop();
        // Made, not mapped: the key goes out and is handled, then the window manager goes on.
        pantalla::teclasSinEsperar(QStringLiteral("Return"));
        pantalla::asienta();
        enviada = true;
        ocupado.sigue();
    });
    hecha.start(5);
    pantalla::teclasSinEsperar(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return enviada && !texto.isEmpty() && !vigia->caja(); }))
        << "sent: " << enviada << ", box up: " << (vigia->caja() != nullptr)
        << ", text: " << documento->text().toStdString();
    EXPECT_TRUE(seguia) << "answered by the Return pressed before it showed: " << texto.toStdString();
}

} // namespace

namespace {

// The server's clock and whether it shows a window, asked over a connection of the test's own.
class VistaX {
public:
    VistaX() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* p = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        reloj_ = xcb_generate_id(c_);
        const quint32 mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, 0, reloj_, p->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &mascara);
        xcb_flush(c_);
    }
    ~VistaX() { xcb_disconnect(c_); }
    VistaX(const VistaX&) = delete;
    VistaX& operator=(const VistaX&) = delete;

    quint32 ahora()
    {
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, reloj_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c_);
        while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> evento(e, &std::free);
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<const xcb_property_notify_event_t*>(e)->time;
        }
        return 0;
    }
    bool enPantalla(const QWidget* w)
    {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> r(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, xcb_window_t(w->winId())), nullptr),
            &std::free);
        return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t reloj_ = 0;
};

// Watches the box of a look-up from the moment it is made, ahead of the program's own filters: the
// Returns pressed while it was up, the last server time it was seen off the screen, and the Return
// that closed it.
class Testigo : public QObject {
public:
    Testigo() { qApp->installEventFilter(this); }
    ~Testigo() override { qApp->removeEventFilter(this); }

    QPointer<QWidget> caja; // a QMessageBox, watched into its destruction
    QString texto;
    quint32 fueraHasta = 0;                // the box was not on the screen at this server time
    std::optional<quint32> cerradaPor;     // the Return pressed last before the box went
    std::optional<quint32> ultimoReturn;
    QList<quint32> returns; // the server's times of every Return pressed since it was made

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (!caja && tipo == QEvent::Show)
            if (auto* m = qobject_cast<QMessageBox*>(objeto)) {
                caja = m;
                texto = m->text();
                // Ahead of the filter the box has just installed.
                qApp->removeEventFilter(this);
                qApp->installEventFilter(this);
            }
        if (tipo == QEvent::KeyPress && evento->spontaneous()) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            const auto t = quint32(tecla->timestamp());
            if (tecla->key() == Qt::Key_Return && !tecla->isAutoRepeat() && !returns.contains(t))
                returns << t; // once, however many widgets it is offered to
        }
        if (!caja || objeto == this)
            return false;
        if (!enPantallaYa_) {
            const quint32 t = vista_.ahora();
            if (caja->testAttribute(Qt::WA_WState_Created) && vista_.enPantalla(caja))
                enPantallaYa_ = true;
            else
                fueraHasta = t;
        }
        if (tipo == QEvent::KeyPress && evento->spontaneous()) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_Return && !tecla->isAutoRepeat())
                ultimoReturn = quint32(tecla->timestamp());
        }
        if (tipo == QEvent::Hide && objeto == caja.data() && !cerradaPor)
            cerradaPor = ultimoReturn;
        return false;
    }

private:
    VistaX vista_;
    bool enPantallaYa_ = false;
};

// Keys sent by the operator with real pauses between them while the program runs on: xdotool is not
// waited for here, so the program's loop reads each key as it comes.
struct Sueltas {
    const char* nombre;
    bool beneficiario;  // the document that finds nobody with insurer 40, else insurer 77 in its combo
    const char* xdotool; // the operator's keys, pauses and all
    bool ocupado;       // another client keeps the display busy meanwhile
};

const Sueltas kSueltas[] = {
    {"DosReturnJuntas", true, "key --delay 0 Return Return", false},
    {"DosReturnA20ms", true, "key --delay 20 Return Return", false},
    {"DosReturnA60ms", true, "key --delay 60 Return Return", false},
    {"DosReturnJuntasOcupado", true, "key --delay 0 Return Return", true},
    {"DosReturnA20msOcupado", true, "key --delay 20 Return Return", true},
    {"DosReturnA60msOcupado", true, "key --delay 60 Return Return", true},
    {"Codigo77ReturnA450ms", false, "type --delay 60 77 sleep 0.45 key Return", false},
    {"Codigo77ReturnA600ms", false, "type --delay 60 77 sleep 0.6 key Return", false},
    {"Codigo77ReturnA800ms", false, "type --delay 60 77 sleep 0.8 key Return", false},
    {"Codigo77ReturnA600msOcupado", false, "type --delay 60 77 sleep 0.6 key Return", true},
};

class TeclasSueltas : public ::testing::TestWithParam<Sueltas> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(TeclasSueltas, OnlyAKeyPressedOnceTheBoxCouldBeReadAnswersIt)
{
    const Sueltas& c = GetParam();
    auto* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(llegaFocoA(w->CboOS));
    pantalla::asienta(200);
    QWidget* antes = w->CboOS;
    if (c.beneficiario) {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
        ASSERT_TRUE(llegaFocoA(w->txtCampos[3]));
        pantalla::escribe(QStringLiteral("99999999"));
        ASSERT_TRUE(pantalla::espera([&] { return w->txtCampos[3]->text() == QLatin1String("99999999"); }));
        antes = w->txtCampos[3];
    }
    desktop::install(nullptr); // the boxes on the screen
    Testigo testigo;
    QString otra; // a box that came after it
    bool seguia = false;
    alMostrarse<QMessageBox>(w, [&](QMessageBox* caja) {
        // Read once on the screen, then answered.
        pantalla::teclasSinEsperar(QStringLiteral("shift"));
        pantalla::asienta();
        seguia = caja->isVisible();
        pantalla::teclasSinEsperar(QStringLiteral("Return"));
        cierraLaQueSiga(w, caja, &otra);
    });
    QProcess ocupado;
    if (c.ocupado) {
        ocupado.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                             QStringLiteral("while :; do xwd -root -silent >/dev/null; done")});
        ASSERT_TRUE(ocupado.waitForStarted());
    }
    QProcess operador;
    operador.start(QStringLiteral("xdotool"), QString::fromLatin1(c.xdotool).split(u' '));
    ASSERT_TRUE(pantalla::espera([&] { return operador.state() == QProcess::NotRunning; }));
    // Busy while the operator types; the box is read on a display as quiet as before.
    if (c.ocupado) {
        ocupado.kill();
        ocupado.waitForFinished();
    }
    ASSERT_TRUE(pantalla::espera([&] { return testigo.caja.isNull() && !testigo.texto.isEmpty(); }))
        << "box: " << testigo.texto.toStdString();
    if (c.beneficiario) {
        EXPECT_TRUE(testigo.texto.startsWith(QStringLiteral("No se encontró ningún beneficiario")))
            << testigo.texto.toStdString();
        // Two Returns closer than a reaction's time (xdotool keeps them apart as asked unless the
        // machine stalls it): the second was pressed before anyone could read the box.
        ASSERT_GE(testigo.returns.size(), 2);
        if (qint32(testigo.returns[1] - testigo.returns[0]) < desktop::kReaccionMs) {
            EXPECT_TRUE(seguia) << "answered by the Return typed ahead";
        }
    }
    // Closed before it was read: by a Return the operator pressed a reaction's time after it was on the
    // screen at the soonest.
    if (!seguia) {
        ASSERT_TRUE(testigo.cerradaPor.has_value());
        EXPECT_GE(qint32(*testigo.cerradaPor - testigo.fueraHasta), desktop::kReaccionMs)
            << "answered by a Return pressed before it could be read: " << testigo.texto.toStdString();
    }
    EXPECT_TRUE(otra.isEmpty()) << "then: " << otra.toStdString();
    EXPECT_TRUE(llegaFocoA(antes)) << (foco() ? foco()->objectName().toStdString() : "none");
    EXPECT_TRUE(w->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cajas, TeclasSueltas, ::testing::ValuesIn(kSueltas),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
