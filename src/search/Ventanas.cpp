// The widgets behind the protocol's seams: the wait window and the caller's window.
#include "search/Protocolo.h"

#include "startup/Estado.h"
#include "startup/frmEsperando.h"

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
    // Hidden and shown again, as the caller's window comes back in front of everything.
    w->hide();
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace q
