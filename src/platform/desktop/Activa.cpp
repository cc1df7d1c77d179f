#include "platform/desktop/Activa.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QInputEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace desktop {

namespace {

// The window the program last asked to make active, until an activation is seen.
QPointer<QWidget> gPedida;
// The request last made: one made before it and not sent yet is not sent (two previews shown at once
// are exposed in either order on a busy desktop, and the one on top is the operator's).
QPointer<QObject> gUltimo;

xcb_connection_t* conexion()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

quint32 atomo(xcb_connection_t* c, const char* nombre)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(nombre)), nombre), nullptr),
        &std::free);
    return r ? r->atom : 0;
}

// A window the operator can click into and work in: not a drop-down list, a tip or a wait window.
QWidget* ventanaClicable(QObject* objeto)
{
    auto* w = objeto && objeto->isWidgetType() ? static_cast<QWidget*>(objeto)->window() : nullptr;
    if (!w)
        return nullptr;
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog ? w : nullptr;
}

// One request: a property of the window touched, and the server's time of that change, heard among
// the program's events, stamped on the request. A window just shown is asked for once it is on the
// screen: a window manager does not activate a window it does not manage yet, and the time is taken
// after whatever it did on mapping it.
//
// The operator's click in another window wins over the request. The server's time of the request's
// going out is heard the same way, once it is sent: a click the server had before that time reached
// the window manager before the request did, however late a busy desktop brings it to the program,
// and the request may have undone it; so may a click that reaches the program before that time is
// heard. Its window is asked for then, and a request not sent yet is not sent. The request stays
// until the next one replaces it.
class Pedido : public QObject, public QAbstractNativeEventFilter {
public:
    Pedido(QWidget* ventana, xcb_connection_t* c, quint32 marca)
        : QObject(ventana), ventana_(ventana), c_(c), id_(quint32(ventana->winId())), marca_(marca)
    {
        if (gUltimo)
            gUltimo->deleteLater();
        gUltimo = this;
        QCoreApplication::instance()->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        if (ventana->windowHandle()->isExposed())
            tocaMarca();
    }
    ~Pedido() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress && evento->spontaneous())
            clicFuera(ventanaClicable(objeto), quint32(static_cast<QInputEvent*>(evento)->timestamp()));
        else if (!marcado_ && evento->type() == QEvent::Expose && ventana_ &&
                 ventana_->windowHandle() == objeto && ventana_->windowHandle()->isExposed())
            tocaMarca();
        return false;
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (enviadoEn_ != 0 || tipo != "xcb_generic_event_t")
            return false;
        const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
        if ((evento->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
        if (cambio->window != id_ || cambio->atom != marca_)
            return false;
        if (hora_ == 0) {
            hora_ = cambio->time;
            QTimer::singleShot(0, this, [this] { envia(); });
        } else if (enviado_) {
            enviadoEn_ = cambio->time;
        }
        return false;
    }

private:
    void clicFuera(QWidget* clicada, quint32 hora)
    {
        // A press that the server had while a closing window was still on the screen reaches it
        // hidden.
        if (!clicada || clicada == ventana_ || anulado_ || gUltimo != this || !clicada->isVisible() ||
            clicada->isMinimized())
            return;
        // Later than the request at the server: the window manager had the request first. The
        // server's times are milliseconds that wrap round.
        if (enviadoEn_ != 0 && qint32(hora - enviadoEn_) > 0)
            return;
        anulado_ = true;
        // The window was raised with the request, which a window manager may take as its activation
        // (xfwm4 does): the clicked window is asked for, as the window manager's click would. Out of
        // the filter: a filter installed while the application's filters run makes Qt skip some.
        QTimer::singleShot(0, clicada, [clicada] {
            if (clicada->isVisible() && !clicada->isMinimized())
                activa(clicada);
        });
    }

    void tocaMarca()
    {
        // Qt hears the property changes of its windows: the change comes back with the time.
        marcado_ = true;
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, id_, marca_, XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(c_);
    }

    void envia()
    {
        // A box opened meanwhile keeps the keyboard; a later request replaces this one.
        const QWidget* modal = QApplication::activeModalWidget();
        const quint32 pedido = atomo(c_, "_NET_ACTIVE_WINDOW");
        if (anulado_ || gUltimo != this || !ventana_ || !ventana_->isVisible() || ventana_->isMinimized() ||
            (modal && modal != ventana_) || pedido == 0) {
            anulado_ = true;
            return;
        }
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = id_;
        e.type = pedido;
        e.data.data32[0] = 1; // an application's request
        e.data.data32[1] = hora_;
        const QWidget* activa = QApplication::activeWindow();
        e.data.data32[2] = activa ? quint32(activa->internalWinId()) : 0;
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_send_event(c_, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        enviado_ = true;
        tocaMarca();
    }

    QPointer<QWidget> ventana_;
    xcb_connection_t* c_;
    quint32 id_;
    quint32 marca_;
    quint32 hora_ = 0;
    bool marcado_ = false;
    bool enviado_ = false;
    // When the server had the request (heard once it is sent).
    quint32 enviadoEn_ = 0;
    // Not sent, or a click in another window came first: nothing more is done for this request.
    bool anulado_ = false;
};

} // namespace

QWidget* ventanaActiva()
{
    xcb_connection_t* c = conexion();
    const quint32 activaX = c ? atomo(c, "_NET_ACTIVE_WINDOW") : 0;
    if (activaX == 0)
        return QApplication::activeWindow();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, raiz, activaX, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
        return nullptr;
    const quint32 activa = *static_cast<const quint32*>(xcb_get_property_value(r.get()));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == activa)
            return w;
    return nullptr;
}

bool programaActivo()
{
    if (!conexion())
        return qApp->applicationState() == Qt::ApplicationActive;
    return ventanaActiva() != nullptr;
}

bool tomaPedido(const QWidget* ventana)
{
    const bool pedida = ventana && gPedida == ventana;
    gPedida.clear();
    return pedida;
}

void activa(QWidget* ventana)
{
    if (!ventana)
        return;
    gPedida = ventana;
    ventana->raise();
    xcb_connection_t* c = conexion();
    const quint32 marca = c && ventana->windowHandle() ? atomo(c, "_QUORVALINDO_ACTIVA") : 0;
    if (marca == 0) {
        ventana->activateWindow();
        return;
    }
    new Pedido(ventana, c, marca);
}

} // namespace desktop
