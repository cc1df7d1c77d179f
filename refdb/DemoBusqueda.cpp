// Demo rows of the insurer catalogs for subsystem "busqueda".
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

namespace refdb {

void datosBusqueda(Archivo& base, int codigoObraSocial)
{
    Q_UNUSED(base);
    Q_UNUSED(codigoObraSocial);
}

void registrarProcedimientosBusqueda() {}

} // namespace refdb
