#pragma once
// The look-up buttons of the internment windows: one table searched by what the operator typed.
#include "search/Busqueda.h"

#include <QString>

namespace q {

class LectorCampos;

namespace internacion {

BusquedaTabla tabla(const char* nombre, const char* codigo, const char* descripcion, const char* alternativo,
                    const char* titulo, int limite);

// Prepares the typed text (fncPreparaBusqueda), searches, and on a find splits the row into `lector`.
// Nothing found is the operator's to see in the unchanged box; a search that could not run is told
// under `fallo` ("No se pudo buscar el plan") with the engine's reason.
bool busca(BusquedaTabla b, const QString& escrito, LectorCampos& lector, const QString& fallo);

} // namespace internacion
} // namespace q
