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
    if (!w || w->isHidden() || w->isMinimized())
        return nullptr;
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog ? w : nullptr;
}

// One request: a property of the window touched, and the server's time of that change, heard among
// the program's events, stamped on the request. A window just shown is asked for once it is on the
// screen: a window manager does not activate a window it does not manage yet, and the time is taken
// after whatever it did on mapping it. Once sent, another property is touched: the server handles
// the program's requests in order, so the time of that change is when the window manager had the
// request. The request goes once that time is heard, or when it is not sent.
class Pedido : public QObject, public QAbstractNativeEventFilter {
public:
    Pedido(QWidget* ventana, xcb_connection_t* c, quint32 marca, quint32 enviada);

    QWidget* ventana() const { return ventana_; }
    bool pendiente() const { return !enviado_ && !anulado_; }
    // A click in another window or a later request came before it went, or it cannot go: it does not.
    void anula();

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override;

private:
    void toca(quint32 propiedad);
    void envia();

    QPointer<QWidget> ventana_;
    xcb_connection_t* c_;
    quint32 id_;
    quint32 marca_;
    quint32 enviada_;
    quint32 hora_ = 0;
    bool marcado_ = false;
    bool enviado_ = false;
    bool anulado_ = false;
};

// The request last made: one made before it and not sent yet is not sent (two previews shown at once
// are exposed in either order on a busy desktop, and the one on top is the operator's).
QPointer<Pedido> gUltimo;

// The operator's click in another window of the program wins over a request: one not sent yet is
// not sent, and one the window manager may have had after the click (a busy desktop brings a press
// the window manager held to the program late) may have undone it. Either way the clicked window is
// asked for: the window was raised with the request, which a window manager may take as its
// activation (xfwm4 does). Of several clicks, the last one's window.
class Clics : public QObject {
public:
    static Clics* uno()
    {
        static QPointer<Clics> clics;
        if (!clics) {
            clics = new Clics(qApp);
            qApp->installEventFilter(clics);
        }
        return clics;
    }

    void enviado(const Pedido* p, QWidget* ventana)
    {
        ultimo_ = p;
        enviadaA_ = ventana;
        oida_ = false;
    }
    // A request made after the click (the click's own command opening a window) replaces the asking
    // for the clicked window.
    void olvida() { ganadora_.clear(); }
    void oido(const Pedido* p, quint32 hora)
    {
        if (ultimo_ != p)
            return;
        oidaEn_ = hora;
        oida_ = true;
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress && evento->spontaneous())
            if (QWidget* w = ventanaClicable(objeto))
                pulsa(w, quint32(static_cast<QInputEvent*>(evento)->timestamp()));
        return false;
    }

private:
    using QObject::QObject;

    void pulsa(QWidget* w, quint32 hora)
    {
        if (ganadora_) {
            ganadora_ = w;
            return;
        }
        bool gana = false;
        if (Pedido* p = gUltimo; p && p->pendiente() && p->ventana() != w) {
            p->anula();
            gana = true;
        }
        if (enviadaA_) {
            // Later than the request at the server (times are milliseconds that wrap round): so is
            // every press after it.
            if (oida_ && qint32(hora - oidaEn_) > 0)
                enviadaA_.clear();
            else if (enviadaA_ != w)
                gana = true;
        }
        if (!gana)
            return;
        ganadora_ = w;
        // Out of the filters: one installed while the application's filters run makes Qt skip some.
        QTimer::singleShot(0, this, [this] {
            QWidget* v = ganadora_;
            ganadora_.clear();
            if (v && v->isVisible() && !v->isMinimized())
                activa(v);
        });
    }

    const Pedido* ultimo_ = nullptr;
    QPointer<QWidget> enviadaA_;
    quint32 oidaEn_ = 0;
    bool oida_ = false;
    QPointer<QWidget> ganadora_;
};

Pedido::Pedido(QWidget* ventana, xcb_connection_t* c, quint32 marca, quint32 enviada)
    : QObject(ventana), ventana_(ventana), c_(c), id_(quint32(ventana->winId())), marca_(marca),
      enviada_(enviada)
{
    gUltimo = this;
    QCoreApplication::instance()->installNativeEventFilter(this);
    if (ventana->windowHandle()->isExposed())
        toca(marca_);
    else
        ventana->windowHandle()->installEventFilter(this);
}

void Pedido::anula()
{
    if (!pendiente())
        return;
    anulado_ = true;
    if (gPedida == ventana_)
        gPedida.clear();
    deleteLater();
}

bool Pedido::eventFilter(QObject* objeto, QEvent* evento)
{
    if (!marcado_ && evento->type() == QEvent::Expose && ventana_ && ventana_->windowHandle() == objeto &&
        ventana_->windowHandle()->isExposed()) {
        objeto->removeEventFilter(this);
        toca(marca_);
    }
    return false;
}

bool Pedido::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (anulado_ || tipo != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    if ((evento->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
    if (cambio->window != id_)
        return false;
    // Another request's mark for the same window, touched just before this one's, is as good a time.
    if (cambio->atom == marca_ && marcado_ && hora_ == 0) {
        hora_ = cambio->time;
        // Out of the filter: it is not removed while it runs.
        QTimer::singleShot(0, this, [this] { envia(); });
    } else if (cambio->atom == enviada_ && enviado_) {
        Clics::uno()->oido(this, cambio->time);
        anulado_ = true;
        deleteLater();
    }
    return false;
}

void Pedido::toca(quint32 propiedad)
{
    // Qt hears the property changes of its windows: the change comes back with the time.
    if (propiedad == marca_)
        marcado_ = true;
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, id_, propiedad, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(c_);
}

void Pedido::envia()
{
    if (anulado_)
        return;
    // A box opened meanwhile keeps the keyboard; a later request replaces this one.
    const QWidget* modal = QApplication::activeModalWidget();
    const quint32 pedido = gUltimo == this ? atomo(c_, "_NET_ACTIVE_WINDOW") : 0;
    if (pedido == 0 || !ventana_ || !ventana_->isVisible() || ventana_->isMinimized() ||
        (modal && modal != ventana_)) {
        anula();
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
    Clics::uno()->enviado(this, ventana_);
    toca(enviada_);
}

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
    ventana->raise();
    xcb_connection_t* c = conexion();
    const quint32 marca = c && ventana->windowHandle() ? atomo(c, "_QUORVALINDO_ACTIVA") : 0;
    const quint32 enviada = marca != 0 ? atomo(c, "_QUORVALINDO_ENVIADA") : 0;
    // A request not sent yet is replaced (and forgets its window).
    if (gUltimo)
        gUltimo->anula();
    if (enviada != 0) {
        Clics::uno()->olvida();
        new Pedido(ventana, c, marca, enviada);
    }
    gPedida = ventana;
    if (enviada == 0)
        ventana->activateWindow();
}

} // namespace desktop
