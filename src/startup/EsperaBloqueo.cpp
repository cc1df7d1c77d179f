#include "startup/EsperaBloqueo.h"

#include "platform/db/Connection.h"
#include "platform/desktop/Desktop.h"
#include "startup/SoloEsc.h"
#include "startup/frmEsperando.h"

#include <QApplication>
#include <QThread>
#include <memory>

namespace q {

namespace {

struct Espera {
    std::unique_ptr<SoloEsc> retencion; // while a wait is shown
    bool desiste = false;               // Esc was pressed during it
    bool ventanaPropia = false;         // the wait window was shown for the lock
    QString textoAnterior;              // the text of a wait window already shown
    bool enEventos = false;             // events are running from inside a wait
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
    if (ms < kAvisoBloqueoMs || !enHiloVentanas() || e.enEventos)
        return true;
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
