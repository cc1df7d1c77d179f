/*
 * Registers the frmAutPrac window with the main window under that name, through a lambda that
 * makes a new one on each call, then runs three installers.
 */
#include "ambulatory/Ventanas.h"

#include "ambulatory/BeneficiarioVentana.h"
#include "ambulatory/ReaperturaVentana.h"
#include "ambulatory/SolicitudVentana.h"
#include "ambulatory/frmAutPrac.h"
#include "startup/mmain00.h"

namespace q {

void registraVentanasAmbulatorio()
{
    mmain00::registraVentana(QStringLiteral("frmAutPrac"), [] { return new frmAutPrac; });
    instalaPasosBeneficiario();
    instalaPasoReapertura();
    instalaPasoAutoriza();
}

} // namespace q
