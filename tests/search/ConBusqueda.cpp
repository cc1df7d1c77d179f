/*
 * Gives a field's value from a fresh reader, built before it's read.
 */
#include "ConBusqueda.h"

#include "binding/Campos.h"

namespace testbusqueda {

QString ConBusqueda::valor(const QString& campo)
{
    q::LectorCampos l;
    l.prdArmaCampos();
    return l.fncValorCampo(campo);
}

} // namespace testbusqueda
