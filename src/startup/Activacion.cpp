#include "startup/Activacion.h"

#include "platform/desktop/Activa.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

namespace q {

namespace {

// Whether the window itself holds the activation. QWidget::isActiveWindow also says so of the
// window a tool window (the wait window) stands over while that one holds it, hidden or not.
bool esLaActiva(const QWidget* w)
{
    return QApplication::activeWindow() == w;
}

// A box or preview over the main window (a dialog, modal or not), as against the main window itself,
// a wait window, a drop-down list or a tip.
bool esDialogo(const QWidget* w)
{
    return w->isWindow() && (qobject_cast<const QDialog*>(w) || w->windowType() == Qt::Dialog);
}

} // namespace

Activacion::Activacion(QWidget* principal) : QObject(principal), principal_(principal) {}

void Activacion::observa(QObject* watched, QEvent* event)
{
    // A shown window closing hands the keyboard on, before its own bookkeeping sees the Hide.
    if (event->type() == QEvent::Hide)
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
            cuidaMostrada(w, event);
    siguePorVer(watched, event);
    sigueActiva(watched, event);
    if (event->type() == QEvent::WindowStateChange)
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && w != principal_ && esDialogo(w) && w->isMinimized()) {
            vuelveDeMinimizado(w);
            return;
        }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched))
        cuidaSubventana(sub, event);
    else if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow())
        cuidaDialogo(d, event);
    else if (auto* w = qobject_cast<QWidget*>(watched); w && w->windowType() == Qt::Tool)
        cuidaEspera(w, event);
}

void Activacion::muestra(QMdiSubWindow* sub, bool apertura)
{
    QWidget* w = sub->widget();
    if (apertura)
        olvidaFoco(sub);
    sub->show();
    w->show();
    // The control the window's load gave the focus; with none, its first control.
    QWidget* inicial = apertura ? primerFoco(w) : nullptr;
    if (QMdiArea* area = sub->mdiArea())
        area->setActiveSubWindow(sub);
    sub->raise();
    // The frame gives back the control it last had (the "Salir" that closed it), or none when
    // another window was closing meanwhile: an opening starts where its load puts the focus.
    if (inicial && QApplication::focusWidget() != inicial)
        inicial->setFocus(Qt::OtherFocusReason);
}

void Activacion::olvidaFoco(QMdiSubWindow* sub)
{
    QWidget* w = sub->widget();
    if (QWidget* f = w->focusWidget())
        f->clearFocus();
    // The frame remembers the control last focused and gives it back on its next activation: made
    // active while the window is still hidden, it spends that memory on nothing.
    if (w->isHidden()) {
        sub->show();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        if (QWidget* f = w->focusWidget())
            f->clearFocus();
    }
}

QWidget* Activacion::primerFoco(QWidget* w)
{
    if (QWidget* f = w->focusWidget(); f && f->isVisible() && f->isEnabled())
        return f;
    for (QWidget* f = w->nextInFocusChain(); f && f != w; f = f->nextInFocusChain())
        if (w->isAncestorOf(f) && f->isVisible() && f->isEnabled() && (f->focusPolicy() & Qt::TabFocus))
            return f;
    return nullptr;
}

void Activacion::cuidaSubventana(QMdiSubWindow* sub, QEvent* event)
{
    // A work window closed while it was the active one: the area makes none of the others active, and
    // the keys go nowhere until the operator clicks one (the main window itself stays active). The one
    // active before it takes them: the list that reopened an order and waited for its window. Once
    // the events the closing queued have run: a window opened meanwhile is the active one.
    if (event->type() != QEvent::Hide || event->spontaneous())
        return;
    const QPointer<QMdiArea> area = sub->mdiArea();
    if (!area)
        return;
    QTimer::singleShot(0, this, [area] {
        if (!area)
            return;
        if (const QMdiSubWindow* activa = area->activeSubWindow(); activa && activa->isVisible())
            return;
        const QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = subs.crbegin(); it != subs.crend(); ++it)
            if ((*it)->isVisible() && !(*it)->isMinimized()) {
                area->setActiveSubWindow(*it);
                return;
            }
    });
}

void Activacion::cuidaDialogo(QDialog* d, QEvent* event)
{
    // When a modal window closes, the window that showed it is the active one again, with its
    // focus: the window manager may give the activation to another window, or to none, and leave
    // the keys going nowhere.
    if (event->type() == QEvent::Hide && !event->spontaneous() && d->isModal())
        devuelveActivacion(d->parentWidget() ? d->parentWidget()->window() : nullptr, comando_);
}

void Activacion::vuelveDeMinimizado(QWidget* w)
{
    // A dialog or preview offers no minimise. A window manager that minimises it all the same
    // (openbox takes the windows it stands over along, the whole program) has it back at once,
    // active.
    QPointer<QWidget> ventana(w);
    QTimer::singleShot(0, this, [this, ventana] {
        if (!ventana)
            return;
        if (principal_->isMinimized())
            principal_->setWindowState(principal_->windowState() & ~Qt::WindowMinimized);
        ventana->setWindowState(ventana->windowState() & ~Qt::WindowMinimized);
        desktop::activa(ventana);
    });
}

void Activacion::sigueActiva(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::WindowActivate: {
        // An activation the program did not ask for, of a window that the one the operator was in
        // still stands over, is the window manager's own choice: xfwm4 hands the keyboard to the main
        // window when another program's window goes (a refused second start's), passing over a preview
        // (which keeps no task-bar entry). The operator is still in the window on top.
        const bool pedida = desktop::tomaPedido(w);
        // The window of the operator's last click: the window manager may carry out a request the
        // click overruled after it, and then this one again; the operator is here, whatever stands
        // over it.
        const bool pulsada = w && w == pulsada_;
        if (pedida && !pulsada)
            pulsada_.clear();
        if (esDeTrabajo(w) && (pedida || pulsada || !sobreVentana(ultimaActiva(), w)))
            ultimaActiva_ = w;
        // The same choice made after a closing window gave the keyboard back to the one over it.
        if (!pedida && devuelta_ && devuelta_ != w && sobreVentana(devuelta_, w))
            QTimer::singleShot(0, this, [this] {
                const QWidget* modal = QApplication::activeModalWidget();
                if (devuelta_ && devuelta_->isVisible() && !devuelta_->isMinimized() &&
                    (!modal || modal == devuelta_) && !esLaActiva(devuelta_)) {
                    ultimaActiva_ = devuelta_;
                    desktop::activa(devuelta_);
                }
            });
        break;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        // The operator acts in a window: that one is where the operator is.
        if (event->spontaneous() && w && esDeTrabajo(w->window())) {
            ultimaActiva_ = w->window();
            devuelta_.clear();
            if (event->type() == QEvent::MouseButtonPress) {
                pulsada_ = w->window();
                if (w->window()->isVisible())
                    ++clics_;
            } else if (pulsada_ != w->window()) {
                pulsada_.clear();
            }
        }
        break;
    default:
        break;
    }
}

bool Activacion::esDeTrabajo(const QWidget* w) const
{
    // The windows the operator works in: not a wait window, a drop-down list or a tip.
    return w && w->isWindow() && (w == principal_ || esDialogo(w));
}

bool Activacion::sobreVentana(const QWidget* arriba, const QWidget* abajo)
{
    if (!arriba || arriba == abajo || arriba->isMinimized())
        return false;
    for (const QWidget* p = arriba->parentWidget(); p; p = p->parentWidget())
        if (p->window() == abajo)
            return true;
    return false;
}

QWidget* Activacion::ultimaActiva() const
{
    QWidget* w = ultimaActiva_;
    return w && w->isVisible() ? w : nullptr;
}

void Activacion::cuidaEspera(QWidget* w, QEvent* event)
{
    // A wait window the window manager made active leaves none active as it goes, or another one
    // than the operator was in (xfwm4 the one it stands over, the main window under a preview): the
    // keys would go nowhere, or elsewhere, until the operator clicked a window's title. While the
    // program holds the activation (Qt lets go of a hidden window before its Hide; the window
    // manager still holds it), it goes back to the window the operator was in.
    if (event->type() != QEvent::Hide || event->spontaneous())
        return;
    if (!QApplication::activeWindow() && !desktop::programaActivo())
        return;
    QWidget* dueno = ultimaActiva();
    if (!dueno)
        dueno = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    devuelveActivacion(dueno, comando_);
}

void Activacion::cuidaMostrada(QWidget* w, QEvent* event)
{
    // A window a command showed (a preview) that the operator closes while it holds the keyboard:
    // the window manager gives the activation to whichever it chooses (metacity to the owner, the
    // main window, though another preview of the same command stays on top of it). The keyboard
    // goes where the operator sees the next step: the window on top of those the command showed,
    // else the window it stood over.
    if (event->spontaneous())
        return;
    // Held the keyboard: Qt may have let go of the active window before the Hide; the window
    // manager still holds it active then, which it does not when the operator closed it from
    // elsewhere (a task bar) while working in another program, whose keyboard that one keeps.
    const QWidget* activaAhora = QApplication::activeWindow();
    const bool laTenia = activaAhora ? activaAhora == w : ultimaActiva_ == w && desktop::programaActivo();
    if (!laTenia)
        return;
    for (const Mostrada& m : std::as_const(mostradas_))
        if (m.ventana == w) {
            devuelveActivacion(w->parentWidget() ? w->parentWidget()->window() : nullptr, m.comando);
            return;
        }
}

void Activacion::devuelveActivacion(QPointer<QWidget> dueno, quint64 comando)
{
    QTimer::singleShot(0, this, [this, dueno, comando, clics = clics_] {
        if (clics != clics_)
            return;
        const QWidget* modal = QApplication::activeModalWidget();
        // What the command showed (a preview, another window) is the operator's next step once
        // no box is left: it comes up on top and active, whichever window the box closed over.
        if (!modal)
            if (QWidget* v = arribaDe(comando)) {
                devuelta_ = v;
                if (!esLaActiva(v))
                    desktop::activa(v);
                return;
            }
        // The window the box stood over closed meanwhile (a browser, a work window's own window):
        // the main window takes the keys.
        QWidget* w = dueno && dueno->isVisible() ? dueno.data() : QApplication::activeModalWidget();
        if (!w)
            w = principal_;
        // A modal window opened meanwhile keeps the activation.
        if (!w->isVisible() || w->isMinimized() || (modal && modal != w))
            return;
        devuelta_ = w;
        if (!esLaActiva(w))
            desktop::activa(w);
    });
}

void Activacion::siguePorVer(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: {
        // Wait boxes, drop-down lists, tips and boxes (modal) are not the operator's next step.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!event->spontaneous() && w && w != principal_ && w->isWindow() && !w->isModal() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            mostradas_.removeIf(
                [w](const Mostrada& m) { return !m.ventana || m.ventana == w || !m.ventana->isVisible(); });
            mostradas_.append({w, comando_});
        }
        break;
    }
    case QEvent::WindowActivate: {
        // Made active, it comes on top of the others.
        auto* w = qobject_cast<QWidget*>(watched);
        const auto it = std::find_if(mostradas_.begin(), mostradas_.end(),
                                     [w](const Mostrada& m) { return w && m.ventana == w; });
        if (it != mostradas_.end()) {
            const Mostrada m = *it;
            mostradas_.erase(it);
            mostradas_.append(m);
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        // The operator acts outside any box: what was shown has been met, and what comes next
        // belongs to another command.
        if (event->spontaneous() && !QApplication::activeModalWidget())
            ++comando_;
        break;
    default:
        break;
    }
}

QWidget* Activacion::arribaDe(quint64 comando) const
{
    for (auto it = mostradas_.crbegin(); it != mostradas_.crend(); ++it)
        if (QWidget* v = it->ventana; v && it->comando == comando && v->isVisible() && !v->isMinimized())
            return v;
    return nullptr;
}

QWidget* Activacion::porVer() const
{
    return arribaDe(comando_);
}

} // namespace q
