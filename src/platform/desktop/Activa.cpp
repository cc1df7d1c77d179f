#include "platform/desktop/Activa.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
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

// One request: a property of the window touched, and the server's time of that change, heard among
// the program's events, stamped on the request. A window just shown is asked for once it is on the
// screen: a window manager does not activate a window it does not manage yet, and the time is taken
// after whatever it did on mapping it.
class Pedido : public QObject, public QAbstractNativeEventFilter {
public:
    Pedido(QWidget* ventana, xcb_connection_t* c, quint32 marca)
        : QObject(ventana), ventana_(ventana), c_(c), id_(quint32(ventana->winId())), marca_(marca)
    {
        gUltimo = this;
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (ventana->windowHandle()->isExposed())
            tocaMarca();
        else
            ventana->windowHandle()->installEventFilter(this);
    }
    ~Pedido() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Expose && ventana_ && ventana_->windowHandle() == objeto &&
            ventana_->windowHandle()->isExposed()) {
            objeto->removeEventFilter(this);
            tocaMarca();
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (hora_ != 0 || tipo != "xcb_generic_event_t")
            return false;
        const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
        if ((evento->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
        if (cambio->window != id_ || cambio->atom != marca_)
            return false;
        hora_ = cambio->time;
        // Out of the filter: it is not removed while it runs.
        QTimer::singleShot(0, this, [this] {
            envia();
            deleteLater();
        });
        return false;
    }

private:
    void tocaMarca()
    {
        // Qt hears the property changes of its windows: the change comes back with the time.
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, id_, marca_, XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(c_);
    }

    void envia()
    {
        // A box opened meanwhile keeps the keyboard; a later request replaces this one.
        const QWidget* modal = QApplication::activeModalWidget();
        if (gUltimo != this || !ventana_ || !ventana_->isVisible() || ventana_->isMinimized() ||
            (modal && modal != ventana_))
            return;
        const quint32 pedido = atomo(c_, "_NET_ACTIVE_WINDOW");
        if (pedido == 0)
            return;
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
        xcb_flush(c_);
    }

    QPointer<QWidget> ventana_;
    xcb_connection_t* c_;
    quint32 id_;
    quint32 marca_;
    quint32 hora_ = 0;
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
