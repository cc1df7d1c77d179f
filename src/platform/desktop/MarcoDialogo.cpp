#include "platform/desktop/MarcoDialogo.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace desktop {

namespace {

xcb_atom_t atomo(xcb_connection_t* c, const QByteArray& nombre)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(nombre.size()), nombre.constData()), nullptr),
        &std::free);
    return r ? r->atom : 0;
}

// Window managers take a dialog's title-bar buttons from its kind, not from the buttons it asks
// for: a plain dialog gets minimise (and, resizable, maximise) whatever it says. A detached toolbar
// gets neither, only its title and close box, and is not shown in the task bar; a manager that
// does not know it takes the next kind named.
class SinMinimizar : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Before each showing: the manager reads the kind when the window is mapped, and Qt writes
        // its own whenever it creates the window or changes its flags.
        if (evento->type() == QEvent::Show && objeto->isWidgetType())
            declaraTipo(static_cast<QWidget*>(objeto));
        return false;
    }

private:
    static void declaraTipo(QWidget* w)
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c || !w->isWindow())
            return;
        const QByteArray respaldo = w->windowType() == Qt::Tool
                                        ? QByteArrayLiteral("_NET_WM_WINDOW_TYPE_UTILITY")
                                        : QByteArrayLiteral("_NET_WM_WINDOW_TYPE_DIALOG");
        const xcb_atom_t tipos[] = {atomo(c, QByteArrayLiteral("_NET_WM_WINDOW_TYPE_TOOLBAR")),
                                    atomo(c, respaldo)};
        const xcb_atom_t propiedad = atomo(c, QByteArrayLiteral("_NET_WM_WINDOW_TYPE"));
        if (!propiedad || !tipos[0] || !tipos[1])
            return;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(w->winId()), propiedad, XCB_ATOM_ATOM, 32,
                            2, tipos);
        xcb_flush(c);
    }
};

} // namespace

QString tituloEnBarra(const QString& titulo)
{
    return titulo.isEmpty() ? QStringLiteral(" ") : titulo;
}

void marcoDialogo(QWidget* dialogo, const QString& titulo, bool cierre)
{
    const Qt::WindowType tipo = dialogo->windowType() == Qt::Tool ? Qt::Tool : Qt::Dialog;
    Qt::WindowFlags flags = tipo | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (cierre)
        flags |= Qt::WindowCloseButtonHint;
    dialogo->setWindowFlags(flags);
    dialogo->setWindowTitle(tituloEnBarra(titulo));
    dialogo->installEventFilter(new SinMinimizar(dialogo));
}

} // namespace desktop
