#include "internment/Ventanas.h"

#include "internment/frmAutInt.h"
#include "startup/mmain00.h"

namespace q {

void registraVentanasInternacion()
{
    mmain00::registraVentana(QStringLiteral("frmAutInt"), [] { return new frmAutInt; });
}

} // namespace q
