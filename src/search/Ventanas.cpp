// The widgets behind the protocol's seams: the wait window and the caller's window.
#include "search/Protocolo.h"

#include "startup/Estado.h"
#include "startup/SoloEsc.h"
#include "startup/frmEsperando.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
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
        const QString t = que + QStringLiteral("\n") + QLocale().toString(qulonglong(lectura.rowCount())) +
                          QStringLiteral(" registros\n(Esc cancela)");
        if (frmEsperando* w = frmEsperando::actual(); w && w->textoMostrado() != t)
            w->cambiaTexto(t);
    };
    texto();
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
    w->raise();
    w->activateWindow();
}

} // namespace q
