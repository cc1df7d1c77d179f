/*
 * A per-window gate runs a control's registered check before the focus leaves it. Each window has
 * at most one gate as a direct child, found or made by de, and it watches every event of the
 * application. Mouse presses on the window, Tab and Shift+Tab on the focused control, and
 * shortcuts aimed at the window's widgets each become a call to puedeMover with the widget that
 * would get the focus. When the check refuses, the event is swallowed. A move to a control that
 * does not validate defers the check in pendiente_.
 */
#include "ui/Validacion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace q {

namespace {
// The property name that setCausesValidation writes and causesValidation reads.
constexpr char kPropiedad[] = "CausesValidation";

// Follows the chain of focus proxies to the widget that really takes the focus, so a move that
// ends on the focused control is recognised; null stays null.
QWidget* resolverProxy(QWidget* w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}
} // namespace

Validacion& Validacion::de(QWidget* ventana)
{
    // Only direct children are searched, so a gate belonging to a widget inside this window is not
    // reused; a new gate is parented to the window, which deletes it.
    auto* existente = ventana->findChild<Validacion*>(QString(), Qt::FindDirectChildrenOnly);
    return existente ? *existente : *new Validacion(ventana);
}

Validacion::Validacion(QWidget* ventana) : QObject(ventana), ventana_(ventana)
{
    // Mouse presses arrive at the QWindow rather than at a widget, so the gate filters the whole
    // application, and eventFilter narrows what it sees to its own window.
    qApp->installEventFilter(this);
}

void Validacion::alValidar(QWidget* control, std::function<bool()> cancela)
{
    // The destroyed hook is connected only on the first registration; registering again just
    // replaces the check.
    if (!chequeos_.contains(control))
        connect(control, &QObject::destroyed, this, [this, control] { chequeos_.remove(control); });
    chequeos_.insert(control, std::move(cancela));
}

void Validacion::setCausesValidation(QWidget* control, bool on)
{
    control->setProperty(kPropiedad, on);
}

bool Validacion::causesValidation(const QWidget* control)
{
    const QVariant v = control->property(kPropiedad);
    // A control without the property validates.
    return !v.isValid() || v.toBool();
}

bool Validacion::puedeMover(QWidget* destino)
{
    QWidget* actual = QApplication::focusWidget();
    // validando_ stops re-entry while a check runs, for instance when it shows a message box.
    if (validando_ || !actual || !destino || resolverProxy(destino) == actual)
        return true;
    // The control whose check is owed: the focused one, or the one left for a control that does
    // not validate (its check waits for the next move to one that does).
    QWidget* sujeto = chequeos_.contains(actual)       ? actual
                      : ventana_->isAncestorOf(actual) ? pendiente_.data()
                                                       : nullptr;
    // No check is owed, or the move goes back to the control that owes it (Tab from Cancel back to
    // that box), so nothing runs and pendiente_ is kept.
    if (!sujeto || resolverProxy(destino) == sujeto)
        return true;
    if (!causesValidation(destino)) {
        pendiente_ = sujeto;
        return true;
    }
    pendiente_ = nullptr;
    validando_ = true;
    const bool cancela = chequeos_.value(sujeto)();
    validando_ = false;
    // The focus may have moved elsewhere, for example to a non-validating button, so a refusal
    // returns it to the control.
    if (cancela && QApplication::focusWidget() != sujeto)
        sujeto->setFocus(Qt::OtherFocusReason);
    return !cancela;
}

QWidget* Validacion::destinoDelClic(QWidget* bajoMouse) const
{
    // The widget a click gives the focus to: the first one up the parents that takes focus by click.
    for (QWidget* w = bajoMouse; w; w = w->parentWidget()) {
        // StrongFocus includes the ClickFocus bits, so it passes this test too.
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return w;
        if (w == ventana_ || w->isWindow())
            break;
    }
    return nullptr;
}

QWidget* Validacion::destinoDelTab(QWidget* desde, bool adelante) const
{
    QWidget* w = desde;
    do {
        w = adelante ? w->nextInFocusChain() : w->previousInFocusChain();
        // Focus proxies are skipped because their proxy target appears in the chain itself; when
        // the chain wraps back to desde, null lets the Tab through unchecked.
        if (w != desde && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && w->window() == desde->window())
            return w;
    } while (w && w != desde);
    return nullptr;
}

bool Validacion::eventFilter(QObject* watched, QEvent* event)
{
    if (chequeos_.isEmpty() || validando_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Seen at the window, before the press gives the focus to the clicked widget.
        if (!watched->isWindowType())
            return false;
        QWidget* top = ventana_->window();
        // Presses in any other top-level window are ignored.
        if (static_cast<QWindow*>(watched) != top->windowHandle())
            return false;
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        QWidget* bajo = top->childAt(pos);
        if (!bajo || !(bajo == ventana_ || ventana_->isAncestorOf(bajo)))
            return false;
        QWidget* destino = destinoDelClic(bajo);
        return destino && !puedeMover(destino);
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool backtab = key->key() == Qt::Key_Backtab ||
                             (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!tab && !backtab)
            return false;
        QWidget* actual = QApplication::focusWidget();
        // Only the keystroke delivered to the focused control is judged, and only when it owns a
        // check or one is pending.
        if (!actual || watched != actual ||
            !(chequeos_.contains(actual) || (pendiente_ && ventana_->isAncestorOf(actual))))
            return false;
        QWidget* destino = destinoDelTab(actual, tab);
        return destino && !puedeMover(destino);
    }
    case QEvent::Shortcut: {
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!ventana_->isAncestorOf(w))
            return false;
        // A shortcut, such as a button's access key, counts as a move to its widget; returning
        // true swallows it.
        return !puedeMover(w);
    }
    case QEvent::Hide:
        // A window shown again owes no check from its previous showing.
        if (watched == ventana_ && !event->spontaneous())
            pendiente_ = nullptr;
        return false;
    default:
        return false;
    }
}

} // namespace q
