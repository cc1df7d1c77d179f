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

bool esperaLectura(db::StreamedRead& lectura, const std::function<bool()>& listo, const QString& que)
{
    if (lectura.finished() || listo())
        return true;
    const bool propia = !frmEsperando::actual();
    if (propia)
        muestraEspera();
    const auto texto = [&] {
        // A read held by another workstation's lock says so, as a store held by it does.
        const QString t = lectura.lockWaitMs() >= kAvisoBloqueoMs
                              ? kTextoBloqueo
                              : que + QStringLiteral("\n") +
                                    QLocale().toString(qulonglong(lectura.rowCount())) +
                                    QStringLiteral(" registros\n(Esc cancela)");
        if (frmEsperando* w = frmEsperando::actual(); w && w->textoMostrado() != t)
            w->cambiaTexto(t);
    };
    texto();
    // The read's thread tells no event of its wait for a lock: looked at while waiting.
    QTimer bloqueo;
    bloqueo.setInterval(100);
    QObject::connect(&bloqueo, &QTimer::timeout, texto);
    bloqueo.start();
    QEventLoop bucle;
    bool cancelada = false;
    const SoloEsc soloEsc(
        [&] {
            cancelada = true;
            bucle.quit();
        },
        SoloEsc::Cierres::DelOperador);
    std::function<void()> anterior = lectura.onProgress({});
    lectura.onProgress([&] {
        if (anterior)
            anterior();
        texto();
        if (lectura.finished() || listo())
            bucle.quit();
    });
    // Showing the wait box ran the events: the read's end may have gone to the previous callback,
    // and nothing more would come to quit the loop.
    if (!lectura.finished() && !listo())
        bucle.exec();
    lectura.onProgress(std::move(anterior));
    if (propia)
        cierraEspera();
    return !cancelada;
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
