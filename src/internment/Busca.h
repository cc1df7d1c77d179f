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
bool busca(BusquedaTabla b, const QString& escrito, LectorCampos& lector);

} // namespace internacion
} // namespace q
