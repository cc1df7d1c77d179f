#include "internment/Ventanas.h"

#include "internment/frmAutInt.h"
#include "internment/frmCierraInternacion.h"
#include "internment/frmEmiteInt.h"
#include "startup/mmain00.h"

namespace q {

void registraVentanasInternacion()
{
    mmain00::registraVentana(QStringLiteral("frmAutInt"), [] { return new frmAutInt; });
    mmain00::registraVentana(QStringLiteral("frmCierraInternacion"), [] { return new frmCierraInternacion; });
    // No menu entry opens it (its entry stays hidden); it is reached by name.
    mmain00::registraVentana(QStringLiteral("frmEmiteInt"), [] { return new frmEmiteInt; });
}

} // namespace q
