#include "orders/Ventanas.h"

#include "orders/frmReimpOrd.h"
#include "startup/mmain00.h"

namespace q {

void registraVentanasOrdenes()
{
    mmain00::registraVentana(QStringLiteral("frmReimpOrd"), [] { return new frmReimpOrd; });
}

} // namespace q
