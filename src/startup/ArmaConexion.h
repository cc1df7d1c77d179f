#pragma once
// The connection string of one server of the candidate list gServidores: the OLE DB form in the
// branch mode (gConArgumento), the ODBC form otherwise.
#include <QString>

namespace q {

// Completes the settings key (`archivo`, `seccion`, `clave`) with "c:\" when it is empty, takes the
// first server (`reintentoSN` false) or the next one, and joins its string for the catalog
// `baseDatos`. With no server left, or an empty entry reached, tells the operator and ends the program.
QString fncArmaConexion(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& baseDatos, bool reintentoSN);

} // namespace q
