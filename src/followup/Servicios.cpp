/*
 * Opens an order's attachments either through a function installed in one process-wide slot or,
 * when that slot is empty, through a modal frmAdjuntos parented to the main window. It also writes
 * a run's progress into the main window's first status panel and reports an annulment run's
 * outcome in up to two message boxes. The installed function lives in a function-local static, so
 * installing swaps it in and hands back the previous one.
 */
#include "followup/Servicios.h"

#include "platform/desktop/Desktop.h"
#include "remote/frmAdjuntos.h"
#include "startup/mmain00.h"

#include <QLabel>
#include <utility>

namespace q::seguimiento {

namespace {

// Built on first use and shared by every call, so an installed function stays in force until the
// next install.
AbreAdjuntos& adjuntos()
{
    static AbreAdjuntos a;
    return a;
}

} // namespace

AbreAdjuntos instalaAdjuntos(AbreAdjuntos abre)
{
    // std::exchange hands back whatever was installed before, so a caller can put it back
    // afterwards.
    return std::exchange(adjuntos(), std::move(abre));
}

void abreAdjuntos(int nroOrden, bool nuevo)
{
    // A non-empty installed function takes the place of the window, which is then never built.
    if (adjuntos()) {
        adjuntos()(nroOrden, nuevo);
        return;
    }
    // Built on the stack and run with exec, so the call returns only once the operator closes it.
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
    // Painted now, but no input is let in between two orders of a run: a click meanwhile would start
    // the run again or choose another insurer under it.
    if (mmain00* principal = mmain00::instancia())
        principal->panel(1)->repaint();
}

void avisaAnulacion(const QStringList& fallas, const std::vector<BonosSinAnular>& sinAnular)
{
    if (!fallas.isEmpty())
        desktop::msgBox(QStringLiteral("No se pudieron anular:\n") + fallas.join(u'\n'), desktop::Buttons::OK,
                        desktop::Icon::Critical);
    // The second box appears only when some annulled order's vouchers went unconfirmed, whether or
    // not any order failed.
    if (sinAnular.empty())
        return;
    QString texto =
        QStringLiteral("Las órdenes quedaron anuladas, pero la obra social no confirmó la anulación de "
                       "sus bonos, que pueden seguir figurando como usados. Repita su anulación en la "
                       "obra social:");
    // One line per order: an empty voucher list reads "bonos no leídos", and an empty reason ends
    // the line with a bare period, e.g. "Orden 12: bonos 3, 4."
    for (const BonosSinAnular& o : sinAnular)
        texto += QStringLiteral("\nOrden %1: ").arg(o.nroOrden) +
                 (o.bonos.isEmpty() ? QStringLiteral("bonos no leídos")
                                    : QStringLiteral("bonos ") + o.bonos.join(QStringLiteral(", "))) +
                 (o.motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(". ") + o.motivo);
    desktop::msgBox(texto, desktop::Buttons::OK, desktop::Icon::Exclamation,
                    QStringLiteral("Anulación de bonos"));
}

} // namespace q::seguimiento
