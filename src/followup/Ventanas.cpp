/*
 * Registers six follow-up list windows with the main window, each under its class name together
 * with a factory that builds a fresh instance whenever that name is asked for. It must run before
 * any of these windows is opened by name.
 */
#include "followup/Ventanas.h"

#include "followup/frmAutAnulada.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmAutPendSinRes.h"
#include "followup/frmAutRea.h"
#include "followup/frmPerAutRea.h"
#include "followup/rfrmCargado.h"
#include "startup/mmain00.h"

namespace q {

void registraVentanasSeguimiento()
{
    mmain00::registraVentana(QStringLiteral("frmAutRea"), [] { return new frmAutRea; });
    mmain00::registraVentana(QStringLiteral("frmAutPendSinRes"), [] { return new frmAutPendSinRes; });
    mmain00::registraVentana(QStringLiteral("frmAutPendRes"), [] { return new frmAutPendRes; });
    mmain00::registraVentana(QStringLiteral("frmAutAnulada"), [] { return new frmAutAnulada; });
    mmain00::registraVentana(QStringLiteral("frmPerAutRea"), [] { return new frmPerAutRea; });
    mmain00::registraVentana(QStringLiteral("rfrmCargado"), [] { return new rfrmCargado; });
}

} // namespace q
