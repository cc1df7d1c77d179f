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

} // namespace

EncimaDe::EncimaDe(QWidget* ventana, quint64 otra) : ventana_(ventana), otra_(quint32(otra))
{
    xcb_connection_t* c = conexion();
    if (!c || otra == 0)
        return;
    raiz_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    atomoActiva_ = atomo(c, QByteArrayLiteral("_NET_ACTIVE_WINDOW"));
    atomoPila_ = atomo(c, QByteArrayLiteral("_NET_CLIENT_LIST_STACKING"));
    if (atomoActiva_ == 0 || atomoPila_ == 0)
        return;
    // The window manager tells the active window and the stacking on the root window: their changes
    // are heard here, beside what this program already hears there.
    const Respuesta<xcb_get_window_attributes_reply_t> atributos(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, raiz_), nullptr), &std::free);
    const quint32 mascara = (atributos ? atributos->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, raiz_, XCB_CW_EVENT_MASK, &mascara);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

EncimaDe::~EncimaDe()
{
    if (atomoPila_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QList<quint32> EncimaDe::propiedad(quint32 atomo) const
{
    QList<quint32> valores;
    xcb_connection_t* c = conexion();
    if (!c)
        return valores;
    const Respuesta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, raiz_, atomo, XCB_ATOM_WINDOW, 0, 4096), nullptr),
        &std::free);
    if (!r || r->format != 32)
        return valores;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    valores.reserve(n);
    for (int i = 0; i < n; ++i)
        valores.append(v[i]);
    return valores;
}

bool EncimaDe::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (tipo != "xcb_generic_event_t" || !ventana_ || pendiente_)
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    if ((evento->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
    if (cambio->window != raiz_ || (cambio->atom != atomoActiva_ && cambio->atom != atomoPila_))
        return false;
    // Once the event is handled, and once for a burst of changes.
    pendiente_ = true;
    QTimer::singleShot(0, ventana_.data(), [this] { revisa(); });
    return false;
}

void EncimaDe::revisa()
{
    pendiente_ = false;
    if (!ventana_ || !ventana_->isVisible())
        return;
    const QList<quint32> activa = propiedad(atomoActiva_);
    if (activa.value(0) != otra_)
        return;
    const QList<quint32> pila = propiedad(atomoPila_); // bottom to top
    const auto propia = quint32(ventana_->winId());
    if (!pila.contains(propia))
        return;
    if (pila.indexOf(propia) > pila.indexOf(otra_)) {
        pilaAlSubir_.clear();
        return;
    }
    if (pila != pilaAlSubir_) {
        pilaAlSubir_ = pila;
        intentos_ = 0;
    }
    if (++intentos_ > kIntentos)
        return;
    // The window manager hears the layer change before the raise.
    if (QWindow* w = ventana_->windowHandle())
        w->setFlags(w->flags() & ~Qt::WindowStaysOnTopHint);
    ventana_->raise();
}

} // namespace desktop
