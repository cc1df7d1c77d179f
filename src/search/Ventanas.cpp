// The widgets behind the protocol's seams: the wait window and the caller's window.
#include "search/Protocolo.h"

#include "startup/Estado.h"
#include "startup/frmEsperando.h"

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
