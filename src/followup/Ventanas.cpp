#include "followup/Ventanas.h"

#include "followup/frmAutPendRes.h"
#include "followup/frmAutPendSinRes.h"
#include "followup/frmAutRea.h"
#include "startup/mmain00.h"

namespace q {

void registraVentanasSeguimiento()
{
    mmain00::registraVentana(QStringLiteral("frmAutRea"), [] { return new frmAutRea; });
    mmain00::registraVentana(QStringLiteral("frmAutPendSinRes"), [] { return new frmAutPendSinRes; });
    mmain00::registraVentana(QStringLiteral("frmAutPendRes"), [] { return new frmAutPendRes; });
}

} // namespace q
