#include "startup/EsperaBloqueo.h"

#include "platform/db/Connection.h"
#include "platform/desktop/Desktop.h"
#include "startup/SoloEsc.h"
#include "startup/frmEsperando.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <memory>

namespace q {

namespace {

// Lets a give-up stand until the operator acts again: the next key (other than Esc) or click they
// make starts another command, which may wait again.
class HastaOtraAccion : public QObject {
public:
    explicit HastaOtraAccion(bool& abandonada) : abandonada_(abandonada) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const QEvent::Type t = evento->type();
        const bool tecla = t == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Escape;
        const bool clic = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
        if (evento->spontaneous() && (tecla || clic)) {
            abandonada_ = false;
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool& abandonada_;
};

struct Espera {
    std::unique_ptr<SoloEsc> retencion; // while a wait is shown
    bool desiste = false;               // Esc was pressed during it
    bool ventanaPropia = false;         // the wait window was shown for the lock
    QString textoAnterior;              // the text of a wait window already shown
    bool enEventos = false;             // events are running from inside a wait
    // The operator gave a wait up: the rest of the command does not wait again. Without it each
    // later statement of the same command (a look-up that reads the failure as a blank, then the
    // list's own read) would wait anew, and a lock let go meanwhile would let the list answer as if
    // nothing had been given up.
    bool abandonada = false;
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
    if (!enHiloVentanas())
        return true;
    if (e.abandonada || (e.enEventos && e.desiste))
        return false;
    if (ms < kAvisoBloqueoMs)
        return true;
    if (e.enEventos) {
        // A step the events of the wait ran (another window's timer) meets the lock too. Waiting
        // without events, it would hold the program unpainted and deaf to Esc until its time is up:
        // it waits as the outer one does, in its window, and Esc gives both up.
        desktop::yieldToEvents();
        return !e.desiste;
    }
    if (!e.retencion) {
        // The window whose command waits stays until the command ends: every close is held.
        e.desiste = false;
        e.retencion = std::make_unique<SoloEsc>([&e] { e.desiste = true; }, SoloEsc::Cierres::Todos);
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
    return !e.desiste;
}

void terminada()
{
    Espera& e = espera();
    if (!e.retencion || e.enEventos || !enHiloVentanas())
        return;
    e.retencion.reset();
    if (e.desiste && !e.abandonada) {
        e.abandonada = true;
        new HastaOtraAccion(e.abandonada);
    }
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
