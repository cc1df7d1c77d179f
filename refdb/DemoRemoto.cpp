// Demo rows of the insurer catalogs for subsystem "remoto".
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

namespace refdb {

void datosRemoto(Archivo& base, int codigoObraSocial)
{
    Q_UNUSED(base);
    Q_UNUSED(codigoObraSocial);
}

void registrarProcedimientosRemoto() {}

} // namespace refdb
