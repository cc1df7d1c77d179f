#include "startup/EsperaLlamada.h"

#include "platform/desktop/Activa.h"
#include "platform/desktop/Desktop.h"
#include "startup/ObraSocial.h"
#include "startup/frmEsperando.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <optional>

namespace q {

namespace {

// The wait box stays until the call ends: the window manager's close key does not take it away.
class SinCierre : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::Close)
            return false;
        evento->ignore();
        return true;
    }
};

// How long a step of the call may wait before the events run again: the windows repaint and the
// timers fire at least this often.
constexpr int kPasoMs = 15;
constexpr int kPasoSinVentanasMs = 200;
// A call that ends sooner shows no box: the events wait meanwhile, as under any short command.
constexpr int kGraciaMs = 100;

bool esEntrada(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// What the operator typed or clicked while the events waited goes nowhere, as the box would have
// taken it: nothing queued during a call runs after its answer.
class SinEntrada : public QObject {
public:
    SinEntrada() { qApp->installEventFilter(this); }
    ~SinEntrada() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        return esEntrada(evento->type()) || (evento->type() == QEvent::Close && evento->spontaneous());
    }
};

} // namespace

void esperaLlamada(const std::function<bool(int ms)>& paso)
{
    const bool conVentanas = qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                             QThread::currentThread() == qApp->thread();
    const ObraSocialInstalada propia;
    const QPointer<QWidget> foco = conVentanas ? QApplication::focusWidget() : nullptr;
    const QPointer<QWidget> activa = conVentanas ? QApplication::activeWindow() : nullptr;
    if (conVentanas) {
        QElapsedTimer gracia;
        gracia.start();
        bool termino = false;
        while (!(termino = paso(kPasoMs)) && gracia.elapsed() < kGraciaMs) {
        }
        if (termino) {
            const SinEntrada sinEntrada;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
    }

    QPointer<frmEsperando> caja; // a child of the active window, which could go first
    SinCierre sinCierre;
    std::optional<desktop::WaitCursor> reloj;
    if (conVentanas) {
        // The text of a wait already shown (a look-up's), else the program's.
        const frmEsperando* mostrada = frmEsperando::actual();
        caja = frmEsperando::nueva(activa, mostrada ? mostrada->textoMostrado() : frmEsperando::Texto);
        // Over the look-up's own wait box, so the operator sees one.
        if (mostrada && mostrada->isVisible())
            caja->move(mostrada->pos());
        caja->setWindowModality(Qt::ApplicationModal);
        caja->installEventFilter(&sinCierre);
        caja->show();
        caja->raise();
        reloj.emplace();
    }

    while (!paso(conVentanas ? kPasoMs : kPasoSinVentanasMs))
        if (conVentanas)
            QCoreApplication::processEvents(QEventLoop::AllEvents);

    reloj.reset();
    // The activation goes back only while the program holds it: another program's window that came
    // up meanwhile (a refused second start telling so) stays in front, answerable.
    const bool conActivacion = QApplication::activeWindow() != nullptr;
    delete caja.data();
    if (activa && activa->isVisible() && conActivacion)
        desktop::activa(activa);
    if (foco && foco->isVisible() && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
}

SoloVentana::SoloVentana(QWidget* ventana) : ventana_(ventana)
{
    if (ventana_)
        foco_ = ventana_->focusWidget();
    qApp->installEventFilter(this);
}

SoloVentana::~SoloVentana()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SoloVentana::admite(const QObject* objeto) const
{
    if (!ventana_)
        return true;
    // A shortcut acts for the widgets it belongs to: the main window's menus and toolbar are not the
    // window's.
    if (const auto* accion = qobject_cast<const QAction*>(objeto)) {
        for (const QObject* o : accion->associatedObjects())
            if (const auto* w = qobject_cast<const QWidget*>(o); w && dentro(w))
                return true;
        return false;
    }
    if (const auto* atajo = qobject_cast<const QShortcut*>(objeto))
        return admite(atajo->parent());
    const auto* w = qobject_cast<const QWidget*>(objeto);
    if (!w || dentro(w))
        return true;
    const QWidget* marco = this->marco();
    // What the window opens on top of everything: its message boxes, dialogs and drop-down lists.
    const QWidget* superior = w->window();
    return superior != marco->window() && (superior->isModal() || superior->windowType() == Qt::Popup ||
                                           superior->windowType() == Qt::ToolTip);
}

const QWidget* SoloVentana::marco() const
{
    QWidget* padre = ventana_->parentWidget();
    return qobject_cast<QMdiSubWindow*>(padre) ? padre : ventana_.data();
}

bool SoloVentana::dentro(const QWidget* w) const
{
    const QWidget* m = marco();
    return w == m || m->isAncestorOf(w);
}

void SoloVentana::vuelveFoco()
{
    if (devolviendo_ || !ventana_ || !ventana_->isVisible())
        return;
    devolviendo_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana_->parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    desktop::activa(ventana_->window());
    QWidget* destino = foco_ && foco_->isVisible() && foco_->isEnabled() ? foco_.data() : ventana_.data();
    destino->setFocus(Qt::OtherFocusReason);
    devolviendo_ = false;
}

bool SoloVentana::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn && ventana_) {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (w && (w == ventana_ || ventana_->isAncestorOf(w)))
            foco_ = w;
        else if (w && w->window() == ventana_->window() && !admite(w))
            // Another window of the main window took the focus (after a message box, a click on
            // its frame): it goes back once this event is done.
            QTimer::singleShot(0, this, [this] { vuelveFoco(); });
        return false;
    }
    if (esEntrada(tipo) || (tipo == QEvent::Close && evento->spontaneous()))
        return !admite(objeto);
    return false;
}

} // namespace q
