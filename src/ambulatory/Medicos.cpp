#include "ambulatory/Medicos.h"

#include "binding/Campos.h"
#include "search/Busquedas.h"
#include "search/Protocolo.h"
#include "search/Texto.h"
#include "startup/Estado.h"

namespace q {

std::optional<Medico> fncBuscaMedico(const QString& escrito)
{
    QString texto = fncPreparaBusqueda(escrito);
    prdLimpiaErroresBusqueda();
    prdBuscaMedico(texto, QStringLiteral("Médico"));
    if (!estado().gEncontroSN) {
        // Nobody found is the operator's to see in the empty name; a search that could not run is told.
        if (fncBusquedaFallida())
            prdAvisaFalloBusqueda(QStringLiteral("No se pudo buscar el médico"));
        return std::nullopt;
    }
    LectorCampos lector;
    lector.prdArmaCampos();
    return Medico{lector.fncValorCampo(QStringLiteral("Matricula")), lector.fncValorCampo(QStringLiteral("Apellidos"))};
}

} // namespace q
