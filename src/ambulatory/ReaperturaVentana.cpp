// The reload of an order reopened from the list of orders resolved by audit: the window sets up the
// order's insurer, shows the order's header with its beneficiary and physicians looked up, its lines
// in the grid and the auditor's note. Submitting it then stores the lines again under the order's
// number (txtCampos(6)), in place of its earlier rows.
#include "ambulatory/ReaperturaVentana.h"

#include "ambulatory/Reapertura.h"
#include "ambulatory/frmAutPrac.h"
#include "binding/Combos.h"
#include "binding/Controles.h"
#include "binding/Lista.h"
#include "binding/Registro.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "startup/Estado.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace q {

namespace {

bool hayNumero(const frmAutPrac& w, int campo)
{
    return vb::Val(w.txtCampos[static_cast<std::size_t>(campo)]->text()) > 0;
}

void prdCargaOrden(frmAutPrac& w)
{
    // The order's insurer: its choice clears the request and sets up that database. An insurer the
    // operator may not use is not chosen, and then nothing is read: the window never reads another
    // window's insurer database.
    // The focus goes to the combo first, as for a choice made there: leaving a field the load is
    // about to fill would validate it half-way.
    if (w.CboOS->isVisible())
        w.CboOS->setFocus();
    prdPosCombo(w.CboOS, QString::number(w.ObraSoc));
    if (w.CboOS->currentIndex() < 0 || w.CboOS->currentData().toInt() != w.ObraSoc)
        return;
    w.CboOS_Click();
    if (!w.obraSocial().elegida)
        return;

    Estado& e = estado();
    const OrdenReabierta orden = fncLeeOrdenReabierta(w.NroOrden, e.OperadorSesion.gSucursal);
    const bool hayOrden = orden.error.isEmpty() && orden.consumoId != 0;
    if (!orden.error.isEmpty())
        desktop::msgBox(orden.error, desktop::Buttons::OK, desktop::Icon::Critical,
                        QStringLiteral("Error en Carga"));
    else
        w.lblMensaje->setText(orden.nota);
    if (hayOrden) {
        w.instalaObraSocial();
        fijaTag(&w, QStringLiteral("Consumo;%1").arg(orden.consumoId));
        prdCargaRegistro({}, {}, 0, {}, orden.fila);
        if (e.gErrNro2 != 0)
            return;
    }

    // The header's look-ups: the order's beneficiary and physicians (or, without an order, the
    // operator's own registration that the insurer choice left).
    if (hayNumero(w, 3))
        w.cmdBusBenef_Click();
    if (hayNumero(w, 0))
        w.cmdBusMatEf_Click();
    if (hayNumero(w, 1))
        w.cmdBusMatPre_Click();
    if (!hayOrden)
        return;

    for (int i : {4, 12, 17})
        w.txtCampos[static_cast<std::size_t>(i)]->clear();
    w.lblDatos[4]->clear();

    w.instalaObraSocial();
    prdLlenaLTWRst(orden.lineas, 5, QStringLiteral("consumo"), QStringLiteral("con"),
                   QStringLiteral("TNomenc"), QStringLiteral("busdiagnostico"));
    w.tomaCoseguroGuardado();
    w.tomaCodigosObraSocial();
}

} // namespace

void instalaPasoReapertura()
{
    frmAutPrac::cargaOrden() = prdCargaOrden;
}

} // namespace q
