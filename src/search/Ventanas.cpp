// The widgets behind the protocol's seams: the wait window and the caller's window.
#include "search/Protocolo.h"

#include "platform/desktop/Activa.h"
#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"
#include "startup/SoloEsc.h"
#include "startup/frmEsperando.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace q {

void muestraEspera()
{
    frmEsperando::mostrar(estado().gFormActual.data());
}

void cierraEspera()
{
    frmEsperando::cerrar();
}

FinEspera esperaLectura(db::StreamedRead& lectura, const std::function<bool()>& listo, const QString& que)
{
    if (lectura.finished() || listo())
        return FinEspera::Leida;
    const bool propia = !frmEsperando::actual();
    if (propia)
        muestraEspera();
    QEventLoop bucle;
    bool bloqueo = false; // the window says the database is held
    FinEspera fin = FinEspera::Leida;
    const auto mira = [&] {
        // A read held by another workstation's lock says so, as a store held by it does; where the
        // command gave such a wait up already, it is given up as soon as it would show.
        bloqueo = lectura.lockWaitMs() >= kAvisoBloqueoMs;
        if (bloqueo && esperaSinVentana()) {
            fin = FinEspera::Abandonada;
            bucle.quit();
            return;
        }
        const QString t = bloqueo ? kTextoBloqueo
                                  : que + QStringLiteral("\n") + QLocale().toString(qulonglong(lectura.rowCount())) +
                                        QStringLiteral(" registros\n(Esc cancela)");
        if (frmEsperando* w = frmEsperando::actual(); w && w->textoMostrado() != t)
            w->cambiaTexto(t);
        if (lectura.finished() || listo())
            bucle.quit();
    };
    // The read's thread tells no event of its wait for a lock: looked at while waiting.
    QTimer bloqueoVisto;
    bloqueoVisto.setInterval(100);
    QObject::connect(&bloqueoVisto, &QTimer::timeout, mira);
    bloqueoVisto.start();
    const SoloEsc soloEsc(
        [&] {
            // Esc while the window says the database is held gives that wait up; otherwise it stops
            // the read.
            fin = bloqueo ? FinEspera::Abandonada : FinEspera::Cancelada;
            bucle.quit();
        },
        SoloEsc::Cierres::DelOperador);
    std::function<void()> anterior = lectura.onProgress({});
    lectura.onProgress([&] {
        if (anterior)
            anterior();
        mira();
    });
    mira();
    // Showing the wait box ran the events: the read's end may have gone to the previous callback,
    // and nothing more would come to quit the loop.
    if (fin == FinEspera::Leida && !lectura.finished() && !listo())
        bucle.exec();
    lectura.onProgress(std::move(anterior));
    if (propia)
        cierraEspera();
    // Recorded here, back in the command, not in the loop above: a give-up recorded there would end
    // with the loop's event.
    if (fin == FinEspera::Abandonada)
        abandonaEspera();
    return fin;
}

void traeAlFrente()
{
    QWidget* w = estado().gFormActual.data();
    if (!w || !w->isVisible())
        return;
    // A work window comes back as the active one of the main window; a window alone, in front.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    desktop::activa(w);
}

} // namespace q
