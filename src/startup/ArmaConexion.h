#pragma once
// Provisional declaration of the connection builder; replaced by the data-layer work.
#include <QString>

namespace q {
QString fncArmaConexion(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& baseDatos, bool reintentoSN);
} // namespace q
