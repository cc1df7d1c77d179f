/*
 * Looks up one physician from the typed text: prepares it, clears earlier search errors, runs the
 * search titled "Médico" and reads registration and surnames from the found row's fields.
 */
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
    if (!fncEncontroOAvisa(QStringLiteral("No se pudo buscar el médico")))
        return std::nullopt;
    LectorCampos lector;
    lector.prdArmaCampos();
    return Medico{lector.fncValorCampo(QStringLiteral("Matricula")), lector.fncValorCampo(QStringLiteral("Apellidos"))};
}

} // namespace q
