/*
 * Registers a factory for each orders window under its name with the main window, so that each
 * request by name builds a new instance of that window.
 */
#include "orders/Ventanas.h"

#include "orders/frmReimpOrd.h"
#include "orders/frmTramos.h"
#include "orders/frmValidaTramos.h"
#include "startup/mmain00.h"

namespace q {

void registraVentanasOrdenes()
{
    mmain00::registraVentana(QStringLiteral("frmReimpOrd"), [] { return new frmReimpOrd; });
    mmain00::registraVentana(QStringLiteral("frmTramos"), [] { return new frmTramos; });
    mmain00::registraVentana(QStringLiteral("frmValidaTramos"), [] { return new frmValidaTramos; });
}

} // namespace q
