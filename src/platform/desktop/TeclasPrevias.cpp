#include "platform/desktop/TeclasPrevias.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace desktop {

namespace {

// The X server's clock, in the milliseconds its key events carry. Asked over a connection of its own:
// a property changed on a window of that connection comes back with the server's time, and no other
// reader takes the answer.
class RelojX {
public:
    RelojX()
    {
        conexion_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conexion_))
            return;
        const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(conexion_)).data;
        ventana_ = xcb_generate_id(conexion_);
        const quint32 mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(conexion_, 0, ventana_, pantalla->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mascara);
        xcb_flush(conexion_);
    }
    ~RelojX() { xcb_disconnect(conexion_); }
    RelojX(const RelojX&) = delete;
    RelojX& operator=(const RelojX&) = delete;

    std::optional<quint32> ahora()
    {
        if (ventana_ == 0 || xcb_connection_has_error(conexion_))
            return std::nullopt;
        xcb_change_property(conexion_, XCB_PROP_MODE_APPEND, ventana_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(conexion_);
        while (xcb_generic_event_t* e = xcb_wait_for_event(conexion_)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> evento(e, &std::free);
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<const xcb_property_notify_event_t*>(e)->time;
        }
        return std::nullopt;
    }

    // Whether the server shows the window: mapped, and every window it stands in too (a window manager's
    // frame maps after the window it holds, and Qt takes the window's own mapping for its exposure).
    bool visible(xcb_window_t ventana)
    {
        if (ventana_ == 0 || xcb_connection_has_error(conexion_))
            return true;
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> r(
            xcb_get_window_attributes_reply(conexion_, xcb_get_window_attributes(conexion_, ventana), nullptr),
            &std::free);
        return !r || r->map_state == XCB_MAP_STATE_VIEWABLE;
    }

private:
    xcb_connection_t* conexion_ = nullptr;
    xcb_window_t ventana_ = 0;
};

bool enX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

RelojX& relojX()
{
    static RelojX reloj;
    return reloj;
}

// The server's time once it has drawn what the program sent it: the program's own connection is
// emptied first, so the picture of the box is on the screen before the clock is read.
std::optional<quint32> horaTrasDibujo()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
    return relojX().ahora();
}

bool esTecla(QEvent::Type tipo)
{
    return tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease || tipo == QEvent::ShortcutOverride;
}

class TeclasPrevias;

// The filters of the boxes alive.
QList<TeclasPrevias*>& filtros()
{
    static QList<TeclasPrevias*> lista;
    return lista;
}

class TeclasPrevias : public QObject {
public:
    explicit TeclasPrevias(QWidget* caja) : QObject(caja), caja_(caja)
    {
        qApp->installEventFilter(this);
        filtros().append(this);
    }
    ~TeclasPrevias() override
    {
        filtros().removeOne(this);
        qApp->removeEventFilter(this);
    }
    TeclasPrevias(const TeclasPrevias&) = delete;
    TeclasPrevias& operator=(const TeclasPrevias&) = delete;

    // Milliseconds more of keys taken as typed ahead; nullopt while the box is not on the screen.
    std::optional<int> descartaPor()
    {
        if (!caja_ || !caja_->isVisible())
            return 0;
        if (!mostrada_)
            return std::nullopt;
        if (!desde_)
            return 0;
        return int(qMax<qint64>(0, kReaccionMs - reaccion_.elapsed()));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (!caja_)
            return false;
        const QEvent::Type tipo = evento->type();
        // Shown again later (a box that cannot be left without an answer comes back), it is a new
        // showing: keys are weighed against that one.
        if (tipo == QEvent::Hide && objeto == caja_) {
            expuesta_ = dibujada_ = mostrada_ = false;
            desde_.reset();
            return false;
        }
        // Shown is what the operator sees: the box's window exposed while the server shows it (its
        // frame mapped too), and drawn. Its activation, or a paint or an exposure that comes with the
        // window mapped inside a frame not yet on the screen, shows nothing. The exposure is drawn while
        // it is handled: the clock is read once that is over (at the next turn of the loop, or at a key
        // that comes first).
        // Brought back from the task bar by a window manager that kept it mapped meanwhile (a compositing
        // one: mutter) it is exposed again with no exposure: its showing stands for one.
        const bool devuelta = tipo == QEvent::Show && evento->spontaneous() && objeto == caja_;
        if (!mostrada_ && (devuelta || (tipo == QEvent::Expose && objeto == caja_->windowHandle())) &&
            caja_->windowHandle() && caja_->windowHandle()->isExposed()) {
            expuesta_ = true;
            if (!dibujada_ && relojX().visible(xcb_window_t(caja_->winId()))) {
                dibujada_ = true;
                QMetaObject::invokeMethod(this, &TeclasPrevias::marcaMostrada, Qt::QueuedConnection);
            }
            return false;
        }
        if (!esTecla(tipo))
            return false;
        // A later exposure may only be copied to the screen, with no event here: a box exposed once and
        // on the screen when a key comes is shown by then, and the key is weighed against that.
        if (!mostrada_ && (dibujada_ || (expuesta_ && caja_->windowHandle() && caja_->windowHandle()->isExposed() &&
                                         relojX().visible(xcb_window_t(caja_->winId())))))
            marcaMostrada();
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Keys of the X server carry its time; keys made inside the program carry none.
        if (tecla->timestamp() == 0 || (mostrada_ && !desde_))
            return false;
        const bool previa = !mostrada_ || qint32(quint32(tecla->timestamp()) - *desde_) < kReaccionMs;
        const bool sostenida =
            retenidas_.contains(tecla->key()) && (tecla->isAutoRepeat() || tipo != QEvent::KeyPress);
        if (!previa && !sostenida)
            return false;
        if (tipo == QEvent::KeyPress && !tecla->isAutoRepeat())
            retenidas_.insert(tecla->key());
        else if (tipo == QEvent::KeyRelease && !tecla->isAutoRepeat())
            retenidas_.remove(tecla->key());
        // Overridden, so that no shortcut acts on it either.
        if (tipo == QEvent::ShortcutOverride)
            tecla->accept();
        return true;
    }

private:
    void marcaMostrada()
    {
        if (mostrada_)
            return;
        mostrada_ = true;
        desde_ = horaTrasDibujo();
        reaccion_.start();
    }

    QPointer<QWidget> caja_; // cleared once the box is gone, before this filter goes
    bool expuesta_ = false; // exposed for Qt, on the screen or not
    bool dibujada_ = false; // exposed on the screen; drawn once that exposure has been handled
    bool mostrada_ = false;
    std::optional<quint32> desde_; // the server's time once the box showed
    QElapsedTimer reaccion_;       // since desde_ was read
    QSet<int> retenidas_;          // keys pressed before it showed and not yet released
};

} // namespace

void descartaTeclasPrevias(QWidget* caja)
{
    // Elsewhere keys carry no time of the display to compare with.
    if (caja && qApp && enX())
        new TeclasPrevias(caja);
}

std::optional<int> descartaTeclasPorMs()
{
    int mayor = 0;
    for (TeclasPrevias* f : filtros()) {
        const std::optional<int> ms = f->descartaPor();
        if (!ms)
            return std::nullopt;
        mayor = qMax(mayor, *ms);
    }
    return mayor;
}

} // namespace desktop
