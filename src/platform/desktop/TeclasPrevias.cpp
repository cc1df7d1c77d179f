#include "platform/desktop/TeclasPrevias.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>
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

private:
    xcb_connection_t* conexion_ = nullptr;
    xcb_window_t ventana_ = 0;
};

bool enX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

std::optional<quint32> horaServidorX()
{
    static RelojX reloj;
    return reloj.ahora();
}

bool esTecla(QEvent::Type tipo)
{
    return tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease || tipo == QEvent::ShortcutOverride;
}

class TeclasPrevias : public QObject {
public:
    explicit TeclasPrevias(QWidget* caja) : QObject(caja), caja_(caja) { qApp->installEventFilter(this); }
    ~TeclasPrevias() override { qApp->removeEventFilter(this); }
    TeclasPrevias(const TeclasPrevias&) = delete;
    TeclasPrevias& operator=(const TeclasPrevias&) = delete;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        // Shown is drawn: mapped and given the keyboard, a box the program has not drawn yet is an
        // empty frame to the operator. Its activation, were it to come first, shows it too: a box
        // that takes keys is never left deaf to them.
        if (!mostrada_ && (tipo == QEvent::Paint || tipo == QEvent::WindowActivate) && objeto == caja_) {
            mostrada_ = true;
            desde_ = horaServidorX();
            return false;
        }
        if (!esTecla(tipo))
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Keys of the X server carry its time; keys made inside the program carry none.
        if (tecla->timestamp() == 0 || (mostrada_ && !desde_))
            return false;
        const bool previa = !mostrada_ || qint32(quint32(tecla->timestamp()) - *desde_) < 0;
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
    QWidget* caja_;
    bool mostrada_ = false;
    std::optional<quint32> desde_; // the server's time when the box showed
    QSet<int> retenidas_;          // keys pressed before it showed and not yet released
};

} // namespace

void descartaTeclasPrevias(QWidget* caja)
{
    // Elsewhere keys carry no time of the display to compare with.
    if (caja && qApp && enX())
        new TeclasPrevias(caja);
}

} // namespace desktop
