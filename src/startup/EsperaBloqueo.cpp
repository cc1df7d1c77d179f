#include "startup/EsperaBloqueo.h"

#include "platform/db/Connection.h"
#include "platform/desktop/Activa.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "startup/SoloEsc.h"
#include "startup/frmEsperando.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <memory>

namespace q {

namespace {

struct Espera;

// Lets a give-up stand until the command that gave it up has ended: it is deleted once control is back
// in the event loop the command runs from, not in a box's own loop nor at a DoEvents of the command.
// One is made for each give-up and each telling; the last one gone ends them.
class HastaFinDelComando : public QObject {
public:
    explicit HastaFinDelComando(Espera& e);
    ~HastaFinDelComando() override;

private:
    Espera& e_;
};

struct Espera {
    std::unique_ptr<SoloEsc> retencion; // while a wait is shown
    bool desiste = false;               // Esc was pressed during it
    bool ventanaPropia = false;         // the wait window was shown for the lock
    QString textoAnterior;              // the text of a wait window already shown
    QPointer<QWidget> dueno;            // the window the wait window stands over
    bool enEventos = false;             // events are running from inside a wait
    // The operator gave a wait up: the rest of the command does not wait again. Without it each
    // later statement of the same command (a look-up that reads the failure as a blank, then the
    // list's own read) would wait anew, and a lock let go meanwhile would let the list answer as if
    // nothing had been given up.
    bool abandonada = false;
    bool avisada = false; // the operator was told of it
    int comandos = 0;     // the HastaFinDelComando alive
    int sinEspera = 0;    // SinEsperaBloqueo alive: a wait that would be shown is given up at once
};

HastaFinDelComando::HastaFinDelComando(Espera& e) : e_(e)
{
    ++e_.comandos;
    deleteLater();
}

HastaFinDelComando::~HastaFinDelComando()
{
    if (--e_.comandos > 0)
        return;
    e_.abandonada = false;
    e_.avisada = false;
}

void registraAbandono(Espera& e)
{
    e.abandonada = true;
    new HastaFinDelComando(e);
    // Given up without a wait in sight: the operator already knows the database is held.
    if (e.sinEspera > 0)
        e.avisada = true;
}

Espera& espera()
{
    static Espera e;
    return e;
}

bool enHiloVentanas()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// Esc is the wait's only way out: a wait window over no window of the program (start-up's) was
// shown without the keyboard, and asks for it once it waits for the lock.
void pideTeclado(frmEsperando* w)
{
    if (w && !w->parentWidget())
        desktop::activa(w);
}

void muestraVentana(Espera& e, QWidget* dueno)
{
    const QString texto = frmEsperando::Texto;
    frmEsperando::Texto = kTextoBloqueo;
    frmEsperando::mostrar(dueno);
    frmEsperando::Texto = texto;
    e.ventanaPropia = true;
    e.dueno = dueno;
    pideTeclado(frmEsperando::actual());
}

// A message box the events brought up closes the wait window before it shows (desktop::msgBox).
// The wait going on after it is answered, its window comes back: without it the held program looks
// frozen and nothing says that Esc gives the wait up.
void vuelveVentana(Espera& e)
{
    if (e.retencion && !e.desiste && !frmEsperando::actual())
        muestraVentana(e, e.dueno.data());
}

bool esperando(qint64 ms)
{
    Espera& e = espera();
    if (!enHiloVentanas())
        return true;
    // Short waits pass unseen even after a give-up: only a wait that would be shown is cut.
    if (ms < kAvisoBloqueoMs)
        return true;
    if (e.abandonada || (e.enEventos && e.desiste))
        return false;
    if (e.sinEspera > 0 && !e.enEventos && !e.retencion) {
        registraAbandono(e);
        return false;
    }
    if (e.enEventos) {
        // A step the events of the wait ran (another window's timer) meets the lock too. Waiting
        // without events, it would hold the program unpainted and deaf to Esc until its time is up:
        // it waits as the outer one does, in its window, and Esc gives both up.
        desktop::yieldToEvents();
        vuelveVentana(e);
        return !e.desiste;
    }
    if (!e.retencion) {
        // The window whose command waits stays until the command ends: every close is held.
        e.desiste = false;
        e.retencion = std::make_unique<SoloEsc>([&e] { e.desiste = true; }, SoloEsc::Cierres::Todos);
        if (frmEsperando* w = frmEsperando::actual()) {
            e.textoAnterior = w->textoMostrado();
            e.dueno = w->parentWidget();
            w->cambiaTexto(kTextoBloqueo);
            pideTeclado(w);
        } else {
            muestraVentana(e, QApplication::activeWindow());
        }
    }
    e.enEventos = true;
    desktop::yieldToEvents();
    vuelveVentana(e);
    e.enEventos = false;
    return !e.desiste;
}

void terminada()
{
    Espera& e = espera();
    if (!e.retencion || e.enEventos || !enHiloVentanas())
        return;
    e.retencion.reset();
    if (e.desiste && !e.abandonada)
        registraAbandono(e);
    if (e.ventanaPropia)
        frmEsperando::cerrar();
    else if (frmEsperando* w = frmEsperando::actual())
        w->cambiaTexto(e.textoAnterior);
    e.ventanaPropia = false;
    e.textoAnterior.clear();
    e.dueno.clear();
}

} // namespace

void instalaEsperaBloqueo()
{
    db::setBusyObserver({esperando, terminada});
}

bool esperaAbandonada()
{
    return enHiloVentanas() && espera().abandonada;
}

bool esperaSinVentana()
{
    const Espera& e = espera();
    return enHiloVentanas() && (e.abandonada || e.sinEspera > 0);
}

void abandonaEspera()
{
    if (enHiloVentanas())
        registraAbandono(espera());
}

void avisaAbandono()
{
    Espera& e = espera();
    if (e.avisada)
        return;
    e.avisada = true;
    new HastaFinDelComando(e);
    desktop::msgBox(db::givenUpError().message(), desktop::Buttons::OK, desktop::Icon::Critical);
}

SinEsperaBloqueo::SinEsperaBloqueo() { ++espera().sinEspera; }

SinEsperaBloqueo::~SinEsperaBloqueo() { --espera().sinEspera; }

} // namespace q
