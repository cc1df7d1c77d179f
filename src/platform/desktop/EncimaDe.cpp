#include "platform/desktop/EncimaDe.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace desktop {

namespace {

xcb_connection_t* conexion()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

template <typename T> using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

quint32 atomo(xcb_connection_t* c, const QByteArray& nombre)
{
    const Respuesta<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(nombre.size()), nombre.constData()), nullptr),
        &std::free);
    return r ? r->atom : 0;
}

// The 32-bit values of a window's property. The window may be gone meanwhile: its error is taken
// here, not logged by Qt.
QList<quint32> valores(quint32 ventana, quint32 atomo, quint32 tipo)
{
    QList<quint32> lista;
    xcb_connection_t* c = conexion();
    if (!c)
        return lista;
    xcb_generic_error_t* error = nullptr;
    const Respuesta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, ventana, atomo, tipo, 0, 4096), &error), &std::free);
    std::free(error);
    if (!r || r->format != 32)
        return lista;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    lista.reserve(n);
    for (int i = 0; i < n; ++i)
        lista.append(v[i]);
    return lista;
}

} // namespace

EncimaDe::EncimaDe(QWidget* ventana, quint64 otra) : ventana_(ventana), otra_(quint32(otra))
{
    xcb_connection_t* c = conexion();
    if (!c || otra == 0)
        return;
    raiz_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    atomoActiva_ = atomo(c, QByteArrayLiteral("_NET_ACTIVE_WINDOW"));
    atomoPila_ = atomo(c, QByteArrayLiteral("_NET_CLIENT_LIST_STACKING"));
    atomoEstado_ = atomo(c, QByteArrayLiteral("_NET_WM_STATE"));
    atomoOculta_ = atomo(c, QByteArrayLiteral("_NET_WM_STATE_HIDDEN"));
    atomoModal_ = atomo(c, QByteArrayLiteral("_NET_WM_STATE_MODAL"));
    if (atomoActiva_ == 0 || atomoPila_ == 0)
        return;
    previas_ = valores(raiz_, atomoPila_, XCB_ATOM_WINDOW);
    // The window manager tells the active window and the stacking on the root window: their changes
    // are heard here, beside what this program already hears there.
    const Respuesta<xcb_get_window_attributes_reply_t> atributos(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, raiz_), nullptr), &std::free);
    const quint32 mascara = (atributos ? atributos->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, raiz_, XCB_CW_EVENT_MASK, &mascara);
    // The other window's state says when it is minimised. It may be gone already: its error is
    // taken here, not logged by Qt.
    const quint32 estado = XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(
        xcb_request_check(c, xcb_change_window_attributes_checked(c, otra_, XCB_CW_EVENT_MASK, &estado)));
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

EncimaDe::~EncimaDe()
{
    if (atomoPila_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // The kept window, closed, is off the server before this program goes on: what it does next can
    // make the other program act on the screen (make a window of its own active), and a window
    // manager that heard that before the closing (still in this program's buffer) undid it as the
    // kept window went, handing the keyboard to the window that one had stood over.
    if (xcb_connection_t* c = conexion())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool EncimaDe::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (tipo != "xcb_generic_event_t" || !ventana_)
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    const int clase = evento->response_type & 0x7f;
    if (clase == XCB_FOCUS_IN) {
        const auto* foco = reinterpret_cast<const xcb_focus_in_event_t*>(evento);
        const bool normal =
            foco->mode == XCB_NOTIFY_MODE_NORMAL || foco->mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
        if (foco->event == quint32(ventana_->winId()) && normal &&
            foco->detail <= XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL)
            focoX_ = true;
        return false;
    }
    if (clase != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
    const bool deRaiz =
        cambio->window == raiz_ && (cambio->atom == atomoActiva_ || cambio->atom == atomoPila_);
    const bool deEstado = cambio->window == otra_ && cambio->atom == atomoEstado_;
    if (!deRaiz && !deEstado)
        return false;
    // The window manager names the active window once the X server has moved the keyboard: named
    // after the kept window was given it, the kept window has held it, even when a busy program reads
    // the name only once another window holds it.
    if (focoX_ && deRaiz && cambio->atom == atomoActiva_)
        tuvoTeclado_ = true;
    // Once the event is handled, and once for a burst of changes.
    if (pendiente_)
        return false;
    pendiente_ = true;
    QTimer::singleShot(0, ventana_.data(), [this] { revisa(); });
    return false;
}

void EncimaDe::dejaCapaSuperior()
{
    fueraDeCapa_ = true;
    QWindow* w = ventana_ ? ventana_->windowHandle() : nullptr;
    if (!w || !(w->flags() & Qt::WindowStaysOnTopHint)) {
        declaraDueno();
        return;
    }
    // Where a window that leaves its layer comes down is the window manager's choice: some (openbox)
    // put it right above its highest relative, or, having none, right under the active window.
    // With the other window active, the declaration goes first, and it comes down right above that
    // window; with another window active (a box of that program, or any other program's), it goes
    // after, and it comes down under that one. Managers that stack a window on behalf of another
    // above it whatever the order (metacity) keep it above the other window either way.
    const bool otraActiva =
        atomoActiva_ != 0 && valores(raiz_, atomoActiva_, XCB_ATOM_WINDOW).value(0) == otra_;
    if (otraActiva)
        declaraDueno();
    w->setFlags(w->flags() & ~Qt::WindowStaysOnTopHint);
    if (!otraActiva)
        declaraDueno();
}

void EncimaDe::dejaDeSerModal()
{
    xcb_connection_t* c = conexion();
    if (!c || !ventana_ || atomoEstado_ == 0 || atomoModal_ == 0)
        return;
    sinModal_ = true;
    xcb_client_message_event_t quita{};
    quita.response_type = XCB_CLIENT_MESSAGE;
    quita.format = 32;
    quita.window = xcb_window_t(ventana_->winId());
    quita.type = atomoEstado_;
    quita.data.data32[0] = 0; // remove
    quita.data.data32[1] = atomoModal_;
    quita.data.data32[3] = 1; // asked by the application
    xcb_send_event(c, 0, raiz_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&quita));
    xcb_flush(c);
}

void EncimaDe::suelta()
{
    suelta_ = true;
    xcb_connection_t* c = conexion();
    if (!c || !declarado_ || !ventana_)
        return;
    xcb_delete_property(c, xcb_window_t(ventana_->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(c);
    declarado_ = false;
}

void EncimaDe::declaraDueno()
{
    xcb_connection_t* c = conexion();
    if (!c || !ventana_ || !fueraDeCapa_ || suelta_ || declarado_ || otra_ == 0 || atomoEstado_ == 0 ||
        atomoOculta_ == 0)
        return;
    if (valores(otra_, atomoEstado_, XCB_ATOM_ATOM).contains(atomoOculta_))
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(ventana_->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &otra_);
    xcb_flush(c);
    declarado_ = true;
}

bool EncimaDe::sobreLaOtra(quint32 v) const
{
    // A box of that program stands over its main window, or over one of its dialogs.
    for (int paso = 0; v != 0 && paso < 8; ++paso) {
        v = valores(v, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).value(0);
        if (v == otra_)
            return true;
    }
    return false;
}

void EncimaDe::apila(quint32 hermana, bool encima)
{
    if (ventana_)
        apilaJunto(quint32(ventana_->winId()), hermana, encima);
}

void apilaJunto(quint32 ventana, quint32 hermana, bool encima)
{
    xcb_connection_t* c = conexion();
    if (!c)
        return;
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Restacking beside another window, where the window manager says it takes it.
    quint32 reapila = atomo(c, QByteArrayLiteral("_NET_RESTACK_WINDOW"));
    if (!valores(raiz, atomo(c, QByteArrayLiteral("_NET_SUPPORTED")), XCB_ATOM_ATOM).contains(reapila))
        reapila = 0;
    if (reapila != 0) {
        // As a pager asks it: a window manager takes it whichever window has the keyboard.
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = ventana;
        e.type = reapila;
        e.data.data32[0] = 2;
        e.data.data32[1] = hermana;
        e.data.data32[2] = encima ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
    } else {
        // A manager that does not take that (xfwm4) takes a request beside another window, sent to the
        // root window as that one is not a sibling (each is inside its frame); unlike a raise alone it
        // never makes the window active.
        xcb_configure_request_event_t e{};
        e.response_type = XCB_CONFIGURE_REQUEST;
        e.stack_mode = encima ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        e.parent = raiz;
        e.window = ventana;
        e.sibling = hermana;
        e.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
        xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
    }
    xcb_flush(c);
}

void EncimaDe::revisa()
{
    pendiente_ = false;
    if (!ventana_ || !ventana_->isVisible())
        return;
    const quint32 activa = valores(raiz_, atomoActiva_, XCB_ATOM_WINDOW).value(0);
    const auto propia = quint32(ventana_->winId());
    // Another window named active after the kept one (none named is a moment between two). Named by
    // the window manager: the X server's focus runs ahead of its property, which still names the
    // window it held active before (a focus is only counted once the name has changed after it).
    if (activa == propia) {
        tuvoTeclado_ = true;
        // A window manager that had not yet taken the window in when it was asked (a busy one) kept
        // it modal.
        if (sinModal_ && valores(propia, atomoEstado_, XCB_ATOM_ATOM).contains(atomoModal_))
            dejaDeSerModal();
        if (!fueraDeCapa_)
            quedaSobreLaOtra();
        return;
    }
    if (activa != 0 && tuvoTeclado_ && !fueraDeCapa_)
        dejaCapaSuperior();
    declaraDueno();
    // The other window active, or a window of its program over it that was already up when the kept
    // window showed and took the keyboard from it (a preview, made active again by the operator or by
    // its own program, whose request a busy window manager may carry out late): the kept window stays
    // above them. One active before the kept window ever had the keyboard (that program's wait box) is
    // left as it is: the kept window, still in the topmost layer, comes above it once made active.
    const bool otraActiva =
        activa == otra_ || (tuvoTeclado_ && previas_.contains(activa) && sobreLaOtra(activa));
    // Or a box of that program that came up later and took the keyboard from the kept window: it is
    // answered first (the kept window, declared on behalf of the other one, is none).
    if (activa == 0 || (!otraActiva && (!fueraDeCapa_ || !sobreLaOtra(activa))))
        return;
    const QList<quint32> pila = valores(raiz_, atomoPila_, XCB_ATOM_WINDOW); // bottom to top
    const qsizetype aqui = pila.indexOf(propia);
    const qsizetype otra = pila.indexOf(otra_);
    const qsizetype caja = pila.indexOf(activa);
    if (aqui < 0 || otra < 0 || caja < 0)
        return;
    // Above the other window and the one active; under a later box of that program.
    if (aqui > otra && (otraActiva ? aqui > caja : aqui < caja)) {
        pilaAlSubir_.clear();
        return;
    }
    if (!otroIntento(pila))
        return;
    // The window manager hears the layer change and the declaration before the request.
    dejaCapaSuperior();
    if (otraActiva)
        apila(pila.back(), true);
    else
        apila(activa, false);
}

void EncimaDe::quedaSobreLaOtra()
{
    // Active in the topmost layer, the kept window stays above every window of the other program: one
    // the window manager stacked over it meanwhile took no keyboard from it (xfwm4 under load maps or
    // restacks that program's wait box late, over the window that holds the keyboard).
    const QList<quint32> pila = valores(raiz_, atomoPila_, XCB_ATOM_WINDOW); // bottom to top
    const qsizetype aqui = pila.indexOf(quint32(ventana_->winId()));
    for (qsizetype i = pila.size() - 1; aqui >= 0 && i > aqui; --i) {
        if (pila[i] != otra_ && !sobreLaOtra(pila[i]))
            continue;
        if (otroIntento(pila))
            apila(pila[i], true);
        return;
    }
    pilaAlSubir_.clear();
}

bool EncimaDe::otroIntento(const QList<quint32>& pila)
{
    if (pila != pilaAlSubir_) {
        pilaAlSubir_ = pila;
        intentos_ = 0;
    }
    return ++intentos_ <= kIntentos;
}

} // namespace desktop
