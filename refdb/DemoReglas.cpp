// Demo rows of the insurer catalogs for subsystem "reglas".
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

namespace refdb {

void datosReglas(Archivo& base, int codigoObraSocial)
{
    Q_UNUSED(base);
    Q_UNUSED(codigoObraSocial);
}

void registrarProcedimientosReglas() {}

} // namespace refdb
