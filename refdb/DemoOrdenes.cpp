// Demo rows of the insurer catalogs for subsystem "ordenes".
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

namespace refdb {

void datosOrdenes(Archivo& base, int codigoObraSocial)
{
    Q_UNUSED(base);
    Q_UNUSED(codigoObraSocial);
}

void registrarProcedimientosOrdenes() {}

} // namespace refdb
