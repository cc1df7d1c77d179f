#include "platform/desktop/BordesGestor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace desktop {

namespace {

template <typename T> using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

// The borders the manager declares on the window (_NET_FRAME_EXTENTS: left, right, top, bottom),
// read from the server now; none when it declares none (yet).
std::optional<QMargins> bordesDeclarados(xcb_connection_t* c, xcb_window_t ventana)
{
    static const QByteArray nombre = QByteArrayLiteral("_NET_FRAME_EXTENTS");
    const Respuesta<xcb_intern_atom_reply_t> atomo(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(nombre.size()), nombre.constData()), nullptr),
        &std::free);
    if (!atomo || atomo->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const Respuesta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, ventana, atomo->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32 || xcb_get_property_value_length(r.get()) != 16)
        return std::nullopt;
    const auto* d = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    return QMargins(int(d[0]), int(d[2]), int(d[1]), int(d[3]));
}

} // namespace

QMargins bordesDelGestor(const QWidget* w)
{
    const QWidget* ventana = w->window();
    QWindow* nativa = ventana->windowHandle();
    if (!nativa || !ventana->isVisible())
        return {};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        if (const std::optional<QMargins> b = bordesDeclarados(x11->connection(), xcb_window_t(ventana->winId())))
            return *b;
    }
    // A manager that declares nothing, or another platform: what Qt finds (on X, from the window's
    // place in the frame the manager put it in), asked again after each move the window saw.
    return nativa->frameMargins();
}

QRect marcoDelGestor(const QWidget* w)
{
    const QWidget* ventana = w->window();
    return ventana->geometry().marginsAdded(bordesDelGestor(ventana));
}

} // namespace desktop
