#include "startup/EsperaBloqueo.h"

#include "platform/db/Connection.h"
#include "platform/desktop/Desktop.h"
#include "startup/frmEsperando.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>

namespace q {

namespace {

// Short waits (another workstation committing) pass unseen.
constexpr qint64 kAvisoMs = 300;

// Input held back while the lock is awaited; Esc gives the wait up.
class Retencion : public QObject {
public:
    bool desiste = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape)
                desiste = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close: // the window whose command waits stays until the command ends
            return true;
        default:
            return QObject::eventFilter(objeto, ev);
        }
    }
};

struct Espera {
    Retencion* retencion = nullptr; // while a wait is shown
    bool ventanaPropia = false;     // the wait window was shown for the lock
    QString textoAnterior;          // the text of a wait window already shown
    bool enEventos = false;         // events are running from inside a wait
};

Espera& espera()
{
    static Espera e;
    return e;
}

bool enHiloVentanas()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

bool esperando(qint64 ms)
{
    Espera& e = espera();
    // A wait met by an event run from inside another wait is left to the outer one.
    if (ms < kAvisoMs || !enHiloVentanas() || e.enEventos)
        return true;
    if (!e.retencion) {
        e.retencion = new Retencion;
        qApp->installEventFilter(e.retencion);
        if (frmEsperando* w = frmEsperando::actual()) {
            e.textoAnterior = w->textoMostrado();
            w->cambiaTexto(kTextoBloqueo);
        } else {
            const QString texto = frmEsperando::Texto;
            frmEsperando::Texto = kTextoBloqueo;
            frmEsperando::mostrar(QApplication::activeWindow());
            frmEsperando::Texto = texto;
            e.ventanaPropia = true;
        }
    }
    e.enEventos = true;
    desktop::yieldToEvents();
    e.enEventos = false;
    return !e.retencion->desiste;
}

void terminada()
{
    Espera& e = espera();
    if (!e.retencion || e.enEventos || !enHiloVentanas())
        return;
    qApp->removeEventFilter(e.retencion);
    delete e.retencion;
    e.retencion = nullptr;
    if (e.ventanaPropia)
        frmEsperando::cerrar();
    else if (frmEsperando* w = frmEsperando::actual())
        w->cambiaTexto(e.textoAnterior);
    e.ventanaPropia = false;
    e.textoAnterior.clear();
}

} // namespace

void instalaEsperaBloqueo()
{
    db::setBusyObserver({esperando, terminada});
}

} // namespace q
