#include "followup/Servicios.h"

#include "platform/desktop/Desktop.h"
#include "remote/frmAdjuntos.h"
#include "startup/mmain00.h"

#include <QLabel>
#include <utility>

namespace q::seguimiento {

namespace {

AbreAdjuntos& adjuntos()
{
    static AbreAdjuntos a;
    return a;
}

} // namespace

AbreAdjuntos instalaAdjuntos(AbreAdjuntos abre)
{
    return std::exchange(adjuntos(), std::move(abre));
}

void abreAdjuntos(int nroOrden, bool nuevo)
{
    if (adjuntos()) {
        adjuntos()(nroOrden, nuevo);
        return;
    }
    frmAdjuntos w(mmain00::instancia());
    w.setNroOrden(nroOrden);
    w.setAdjuntaNuevoSN(nuevo);
    w.raise();
    w.exec();
}

void avisaProgreso(const QString& texto)
{
    if (mmain00* principal = mmain00::instancia())
        principal->panel(1)->setText(texto.isEmpty() ? QStringLiteral("Sistema Brenolia") : texto);
    desktop::yieldToEvents();
}

} // namespace q::seguimiento
