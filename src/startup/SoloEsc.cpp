/*
 * Holds input back with an application-wide event filter: the constructor records the modal
 * windows already up and installs the filter, and the destructor removes it. Input and close
 * events are swallowed unless aVentanaPosterior finds they go to a modal window shown later; an
 * Esc press calls alEsc_ before it is swallowed.
 */
#include "startup/SoloEsc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>

namespace q {

SoloEsc::SoloEsc(std::function<void()> alEsc, Cierres cierres)
    : alEsc_(std::move(alEsc)), cierres_(cierres)
{
    // Every modal window up now, not just the top one: should that one go, the one beneath is no
    // later window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowModality() != Qt::NonModal)
            modalesAntes_.emplace_back(w);
    qApp->installEventFilter(this);
}

SoloEsc::~SoloEsc()
{
    // This check covers a hold that outlives the application object.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SoloEsc::aVentanaPosterior(QObject* objeto) const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || std::find(modalesAntes_.begin(), modalesAntes_.end(), modal) != modalesAntes_.end())
        return false;
    QWidget* w = qobject_cast<QWidget*>(objeto);
    // An event may reach the native QWindow rather than a widget; it is matched to the top-level
    // widget that owns that handle.
    if (auto* ventana = qobject_cast<QWindow*>(objeto)) {
        const QWidgetList ventanas = QApplication::topLevelWidgets();
        const auto it = std::find_if(ventanas.begin(), ventanas.end(),
                                     [ventana](QWidget* t) { return t->windowHandle() == ventana; });
        w = it != ventanas.end() ? *it : nullptr;
    }
    // Across windows: the modal's drop-down lists, completers and menus are windows of their own.
    for (; w; w = w->parentWidget())
        if (w == modal)
            return true;
    return false;
}

bool SoloEsc::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        break;
    default:
        // Painting, timers and every other event pass.
        return QObject::eventFilter(objeto, evento);
    }
    if (aVentanaPosterior(objeto))
        return QObject::eventFilter(objeto, evento);
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape)
        alEsc_();
    if (evento->type() == QEvent::Close)
        return cierres_ == Cierres::Todos || evento->spontaneous();
    return true;
}

} // namespace q
