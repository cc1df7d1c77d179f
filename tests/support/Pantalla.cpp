#include "support/Pantalla.h"

#include "platform/desktop/BordesGestor.h"
#include "platform/desktop/TeclasPrevias.h"
#include "support/Espera.h"
#include "support/ServidorX.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xtest.h>

namespace testsupport::pantalla {

namespace {

void xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(tope(30000)) || p.exitCode() != 0)
        ADD_FAILURE() << "xdotool " << args.join(u' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
}

QPoint global(QWidget* w, QPoint en)
{
    if (en == QPoint(-1, -1))
        en = w->rect().center();
    // Where the X server has the window now, not where Qt last heard it was: a move the window
    // manager applies late reaches Qt after the click would have been aimed.
    QWidget* ventana = w->window();
    const std::optional<QPoint> origen = origenX(ventana);
    return origen ? *origen + w->mapTo(ventana, en) : w->mapToGlobal(en);
}

// An operator answers a box once it has been read: keys go out when the box now on the screen takes
// them as its own. Without handling events here, only a box already on the screen can be waited for.
void leeLaCaja(bool conEventos)
{
    if (conEventos) {
        if (!esperaQue([] { return desktop::descartaTeclasPorMs() == 0; }))
            ADD_FAILURE() << "a box is up that never showed on the screen: the keys would not reach it";
        return;
    }
    while (desktop::descartaTeclasPorMs().value_or(0) > 0)
        QThread::msleep(2);
}

// Whether the window manager has been stopped (GestorDemorado).
bool gGestorDetenido = false;

// Counts the button releases of a click: those the X server hands the program, whatever Qt then does
// with them (a window a modal box blocks drops them): core events, or XInput 2's where Qt takes the
// pointer through it; and those Qt delivers to a window. A click is in only once Qt has delivered
// it: XInput 2 hands one release per device, and the one Qt takes can come after another one, and
// after keys sent meanwhile (a Ctrl+A ahead of the click, whose press then takes the selection
// away).
class Soltados : public QObject, public QAbstractNativeEventFilter {
public:
    Soltados()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t* c = x11 ? x11->connection() : nullptr) {
            static constexpr char kNombre[] = "XInputExtension";
            const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> xi(
                xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kNombre - 1, kNombre), nullptr),
                &std::free);
            if (xi && xi->present)
                xinput_ = xi->major_opcode;
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Soltados() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    Soltados(const Soltados&) = delete;
    Soltados& operator=(const Soltados&) = delete;

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensaje);
        const int clase = e->response_type & 0x7f;
        constexpr quint16 kXiButtonRelease = 5;
        if (clase == XCB_BUTTON_RELEASE ||
            (clase == XCB_GE_GENERIC && xinput_ != 0 &&
             reinterpret_cast<const xcb_ge_generic_event_t*>(e)->extension == xinput_ &&
             reinterpret_cast<const xcb_ge_generic_event_t*>(e)->event_type == kXiButtonRelease))
            ++vistos;
        return false;
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease && evento->spontaneous() && objeto->isWindowType())
            ++entregados;
        return false;
    }

    int vistos = 0;
    int entregados = 0;

private:
    quint8 xinput_ = 0;
};

// The program's window under the pointer, as the X server stacks the windows of every program and
// the window manager's frames; null when none is.
QWindow* ventanaBajoPuntero()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return nullptr;
    xcb_window_t v = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Down to the deepest window under the pointer: a frame holds its program's window.
    for (int paso = 0; paso < 16; ++paso) {
        const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> r(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, v), nullptr), &std::free);
        if (!r || r->child == XCB_NONE)
            break;
        v = r->child;
    }
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && xcb_window_t(w->winId()) == v)
            return w;
    return nullptr;
}

// A click that fell on a window of the program is waited for until Qt has delivered its releases, or,
// on a window a modal box blocks, until they have reached the program (not while GestorDemorado
// holds the window manager stopped).
void esperaElClic(const Soltados& soltados, int clics)
{
    const QPointer<QWindow> bajo = gGestorDetenido ? nullptr : ventanaBajoPuntero();
    if (!bajo)
        return;
    esperaQue([&] {
        const QWindow* modal = QGuiApplication::modalWindow();
        const bool bloqueada = !bajo || (modal && modal != bajo);
        return soltados.entregados >= clics || (bloqueada && soltados.vistos >= clics);
    });
}

QStringList mueveA(QPoint p)
{
    // --sync waits for the pointer to move, for ever when it is there already.
    QStringList res{QStringLiteral("mousemove")};
    if (QCursor::pos() != p)
        res << QStringLiteral("--sync");
    return res << QString::number(p.x()) << QString::number(p.y());
}

} // namespace

std::optional<QPoint> origenX(QWidget* ventana)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !ventana->windowHandle())
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The error is taken here: left to Qt, a window gone meanwhile would be logged as an X error.
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> r(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(ventana->winId()), raiz, 0, 0), &error),
        &std::free);
    std::free(error);
    if (!r)
        return std::nullopt;
    return QPoint(r->dst_x, r->dst_y);
}

bool activa()
{
    return !qEnvironmentVariableIsEmpty("QUORVALINDO_PANTALLA") && QGuiApplication::platformName() == u"xcb";
}

void clic(QWidget* w, QPoint en, Qt::MouseButton boton)
{
    const QString b = boton == Qt::RightButton ? QStringLiteral("3") : QStringLiteral("1");
    const Soltados soltados;
    xdotool(mueveA(global(w, en)) + QStringList{QStringLiteral("click"), b});
    asienta();
    esperaElClic(soltados, 1);
}

void clicSinEsperar(QWidget* w, QPoint en)
{
    xdotool(mueveA(global(w, en)) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
}

void dobleClic(QWidget* w, QPoint en)
{
    const Soltados soltados;
    xdotool(mueveA(global(w, en)) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                                QStringLiteral("2"), QStringLiteral("--delay"),
                                                QStringLiteral("80"), QStringLiteral("1")});
    asienta();
    esperaElClic(soltados, 2);
}

void mueve(QWidget* w, QPoint en)
{
    xdotool(mueveA(global(w, en)));
    asienta();
}

void teclasSinEsperar(const QString& secuencia)
{
    leeLaCaja(false);
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    args += secuencia.split(u' ', Qt::SkipEmptyParts);
    xdotool(args);
}

void teclas(const QString& secuencia)
{
    leeLaCaja(true);
    teclasSinEsperar(secuencia);
    asienta();
}

void teclasYa(std::initializer_list<quint32> acorde, int ms, quint32 luego)
{
    // For a wait before `luego`, a connection of its own: the server holds it, not the program's.
    const bool espera = luego != 0 && ms > 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> propia(
        espera ? xcb_connect(nullptr, nullptr) : nullptr, &xcb_disconnect);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = espera ? propia.get() : x11 ? x11->connection() : nullptr;
    ASSERT_TRUE(c && xcb_connection_has_error(c) == 0);
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto primera = setup->min_keycode;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapa(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, primera, quint8(setup->max_keycode - primera + 1)), nullptr),
        &std::free);
    ASSERT_NE(mapa, nullptr);
    const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(mapa.get());
    const int porTecla = mapa->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapa.get());
    // The key whose own symbol (its first column) it is.
    const auto codigo = [&](quint32 keysym) -> quint8 {
        for (int i = 0; i < total; i += porTecla)
            if (simbolos[i] == keysym)
                return quint8(primera + i / porTecla);
        ADD_FAILURE() << "no key gives keysym " << keysym;
        return 0;
    };
    std::vector<quint8> teclas;
    for (const quint32 k : acorde)
        teclas.push_back(codigo(k));
    const quint8 despues = luego != 0 ? codigo(luego) : 0;
    if (std::count(teclas.begin(), teclas.end(), 0) > 0 || (luego != 0 && despues == 0))
        return;
    for (const quint8 t : teclas)
        xcb_test_fake_input(c, XCB_KEY_PRESS, t, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto t = teclas.rbegin(); t != teclas.rend(); ++t)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *t, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    if (despues != 0) {
        // The time of a fake event is how long the server waits before it makes it.
        xcb_test_fake_input(c, XCB_KEY_PRESS, despues, quint32(ms), XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, despues, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // A round trip: the server has made the keys when it answers.
    const xcb_get_input_focus_cookie_t hecho = xcb_get_input_focus(c);
    xcb_flush(c);
    if (!espera) {
        std::free(xcb_get_input_focus_reply(c, hecho, nullptr));
        return;
    }
    // Through the wait the program goes on handling what arrives.
    EXPECT_TRUE(esperaQue([&] {
        void* respuesta = nullptr;
        xcb_generic_error_t* error = nullptr;
        const bool llego = xcb_poll_for_reply(c, hecho.sequence, &respuesta, &error) != 0;
        std::free(respuesta);
        std::free(error);
        return llego || xcb_connection_has_error(c) != 0;
    }));
}

void teclaYa(quint32 keysym)
{
    teclasYa({keysym});
}

void escribe(const QString& texto)
{
    leeLaCaja(true);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), texto});
    asienta();
}

void asienta(int ms)
{
    // xdotool has ended, so the server has made its events: a round trip puts every event it made
    // for us in our queue, and the sync handles them, however late a busy machine ran us. The
    // short while after lets what they started (posted events, timers) run too.
    QApplication::sync();
    QTest::qWait(ms);
    QApplication::sync();
}

bool espera(const std::function<bool()>& condicion, int ms)
{
    return esperaQue(condicion, ms);
}

bool activaVentana(QWidget* ventana)
{
    ventana->show();
    if (!QTest::qWaitForWindowExposed(ventana, tope(20000)))
        return false;
    // The window manager activates on a pager's request whatever its focus-stealing rules say.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(ventana->winId())});
    return QTest::qWaitForWindowActive(ventana, tope(20000));
}

GestorDemorado::GestorDemorado()
{
    QApplication::processEvents(); // what was done before goes to it first
    QApplication::sync();
    ServidorX::detieneGestor(true);
    gGestorDetenido = true;
}

GestorDemorado::~GestorDemorado()
{
    sigue();
}

void GestorDemorado::sigue()
{
    if (!detenido_)
        return;
    detenido_ = false;
    QApplication::sync(); // what the windows did is on the server before it looks
    ServidorX::detieneGestor(false);
    gGestorDetenido = false;
}

namespace {

// The numbers a root or window property holds, as xprop prints them: "NAME(WINDOW): window id #
// 0x1a00003, 0x1c00007" or "NAME(CARDINAL) = 4242".
QList<quint64> propiedadX(const QStringList& donde, const QString& propiedad)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), donde + QStringList{propiedad});
    p.waitForFinished(tope(30000));
    const QString salida = QString::fromLatin1(p.readAllStandardOutput());
    QList<quint64> res;
    qsizetype desde = salida.indexOf(u'#');
    if (desde < 0)
        desde = salida.indexOf(u'=');
    if (desde < 0)
        return res;
    for (const QString& parte : salida.mid(desde + 1).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint64 v = parte.trimmed().toULongLong(&ok, 0);
        if (ok)
            res << v;
    }
    return res;
}

} // namespace

bool punteroLibre()
{
    // A grab of our own, on a connection of its own (one on Qt's would replace a grab of this
    // program's), succeeds only when nobody holds the pointer; it is let go at once.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool libre = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> r(
            xcb_grab_pointer_reply(c,
                                   xcb_grab_pointer(c, 0, raiz, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                    XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                   nullptr),
            &std::free);
        libre = r && r->status == XCB_GRAB_STATUS_SUCCESS;
        if (libre)
            xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
    return libre;
}

QList<quint64> pila()
{
    return propiedadX({QStringLiteral("-root")}, QStringLiteral("_NET_CLIENT_LIST_STACKING"));
}

quint64 activaX()
{
    return propiedadX({QStringLiteral("-root")}, QStringLiteral("_NET_ACTIVE_WINDOW")).value(0);
}

quint64 duenoX(quint64 ventana)
{
    return propiedadX({QStringLiteral("-id"), QString::number(ventana)}, QStringLiteral("WM_TRANSIENT_FOR"))
        .value(0);
}

qint64 procesoDe(quint64 ventana)
{
    return static_cast<qint64>(
        propiedadX({QStringLiteral("-id"), QString::number(ventana)}, QStringLiteral("_NET_WM_PID"))
            .value(0));
}

namespace {

// The window's title as the window manager shows it (_NET_WM_NAME, else WM_NAME).
QString tituloX(xcb_connection_t* c, xcb_window_t v)
{
    for (const char* nombre : {"_NET_WM_NAME", "WM_NAME"}) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> a(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(nombre)), nombre), nullptr), &std::free);
        if (!a)
            continue;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, v, a->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
            &std::free);
        if (r && xcb_get_property_value_length(r.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                     xcb_get_property_value_length(r.get()));
    }
    return {};
}

// The window's state for the window manager (its layer among it) and the window it stands over, as
// xprop prints them.
QString estadoX(quint64 ventana)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(ventana),
                                      QStringLiteral("_NET_WM_STATE"), QStringLiteral("WM_TRANSIENT_FOR")});
    p.waitForFinished(tope(30000));
    return QString::fromLatin1(p.readAllStandardOutput()).simplified();
}

} // namespace

std::string escena()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return "no X server";
    xcb_connection_t* c = x11->connection();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const quint64 activa = activaX();
    const QList<quint64> ventanas = pila();
    QString texto = QStringLiteral("stacking, top first (window manager %1):").arg(QLatin1String(ServidorX::gestor()));
    for (auto it = ventanas.crbegin(); it != ventanas.crend(); ++it) {
        const auto v = xcb_window_t(*it);
        // A window gone meanwhile answers with an error, taken here.
        xcb_generic_error_t* error = nullptr;
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, v), &error), &std::free);
        std::free(error);
        error = nullptr;
        const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> o(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, v, raiz, 0, 0), &error), &std::free);
        std::free(error);
        texto += QStringLiteral("\n  0x%1%2 pid %3 \"%4\"")
                     .arg(*it, 0, 16)
                     .arg(*it == activa ? QStringLiteral(" (active)") : QString())
                     .arg(procesoDe(*it))
                     .arg(tituloX(c, v));
        if (g && o)
            texto += QStringLiteral(" %1x%2 at %3,%4").arg(g->width).arg(g->height).arg(o->dst_x).arg(o->dst_y);
        texto += u' ' + estadoX(*it);
    }
    if (!ventanas.contains(activa))
        texto += QStringLiteral("\n  active: 0x%1").arg(activa, 0, 16);
    // The picture, named for the test.
    const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    QString nombre = prueba ? QString::fromLatin1(prueba->test_suite_name()) + u'.' + QString::fromLatin1(prueba->name())
                            : QStringLiteral("escena");
    nombre.replace(u'/', u'_');
    static int cuenta = 0;
    const QDir carpeta(QDir::temp().filePath(QStringLiteral("quorvalindo-escenas")));
    const QString archivo = carpeta.filePath(
        QStringLiteral("%1-%2-%3.png").arg(nombre).arg(QCoreApplication::applicationPid()).arg(++cuenta));
    QScreen* pantalla = QGuiApplication::primaryScreen();
    if (pantalla && carpeta.mkpath(QStringLiteral(".")) && pantalla->grabWindow(0).save(archivo))
        texto += QStringLiteral("\n  screen: ") + archivo;
    return texto.toStdString();
}

void pideCierre(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const char nombre[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nombre - 1, nombre), nullptr);
    ASSERT_NE(a, nullptr);
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(w->window()->winId());
    e.type = a->atom;
    e.data.data32[0] = XCB_CURRENT_TIME;
    e.data.data32[1] = 2; // a pager's or the user's request
    std::free(a);
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

bool activaEnX(QWidget* w)
{
    QApplication::sync();
    return w->window()->isActiveWindow() && activaX() == w->window()->winId();
}

bool encimaYActiva(QWidget* w)
{
    QApplication::sync();
    const quint64 id = w->window()->winId();
    const QList<quint64> p = pila();
    return w->window()->isActiveWindow() && !p.isEmpty() && p.back() == id && activaX() == id;
}

bool encima(QWidget* arriba, QWidget* abajo)
{
    QApplication::sync();
    const QList<quint64> p = pila();
    const qsizetype a = p.indexOf(arriba->window()->winId());
    const qsizetype b = p.indexOf(abajo->window()->winId());
    return a >= 0 && b >= 0 && a > b;
}

QImage captura(QWidget* w)
{
    const QPoint p = global(w, QPoint(0, 0));
    return w->screen()->grabWindow(0, p.x(), p.y(), w->width(), w->height()).toImage();
}

QRect marco(QWidget* w)
{
    QWidget* v = w;
    while (v && !v->isWindow() && !qobject_cast<QMdiSubWindow*>(v))
        v = v->parentWidget();
    if (!v)
        return {};
    if (v->isWindow()) {
        // Placed from where the X server has the window (Qt may not have heard of a late move yet),
        // with the borders the window manager says it drew.
        const QMargins bordes = desktop::bordesDelGestor(v);
        return QRect(global(v, QPoint(0, 0)), v->size()).marginsAdded(bordes);
    }
    return QRect(global(v, QPoint(0, 0)), v->size());
}

} // namespace testsupport::pantalla

namespace testsupport {

SesionEnPantalla::SesionEnPantalla(int nroIngreso, void (*registra)()) : SesionPrincipal(nroIngreso, registra)
{
    EXPECT_TRUE(pantalla::activa()) << "a window test outside the window test mode";
    principal->resize(1200, 900);
    principal->move(20, 20);
    const QPoint destino = principal->geometry().topLeft();
    EXPECT_TRUE(pantalla::activaVentana(principal.get()));
    // The window manager applies the size and the place some time after the request, and what it
    // said of its own first placing may still be on its way to Qt: a click aimed meanwhile lands
    // where the window no longer is.
    // X is read first: the sync then brings in whatever the window manager said before that. The
    // place asked is the frame's: a manager may put the window itself below its title bar (metacity).
    std::optional<QPoint> x;
    EXPECT_TRUE(pantalla::espera([&] {
        x = pantalla::origenX(principal.get());
        QApplication::sync();
        return x && QRect(destino, QSize(40, 40)).contains(*x) && principal->mapToGlobal(QPoint(0, 0)) == x &&
               principal->size() == QSize(1200, 900);
    })) << "asked "
        << destino.x() << "," << destino.y() << "; X " << x.value_or(QPoint()).x() << ","
        << x.value_or(QPoint()).y() << "; Qt " << principal->mapToGlobal(QPoint(0, 0)).x() << ","
        << principal->mapToGlobal(QPoint(0, 0)).y();
}

} // namespace testsupport
