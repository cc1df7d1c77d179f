#pragma once
// The connection builder: one entry of the candidate server list becomes the connection string
// every data routine opens (OLE DB form in the branch mode, ODBC form otherwise); the list itself;
// and how this machine opens those strings (ODBC driver, login timeout).
#include <QString>
#include <QStringList>

namespace q {

// Completes the settings key (`archivo`, `seccion`, `clave`) with "c:\" when it is empty, moves to
// the next server when `reintentoSN` (else back to the first), and returns the string for that
// server and the catalog `baseDatos`. Past the last entry, or on an empty entry, it shows "No
// encuentra Conexion disponible" and ends the program. Run-time errors (error 6 when the position
// would pass 255) go to the caller's trap.
QString fncArmaConexion(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& baseDatos, bool reintentoSN);

// The candidate servers. With an argument: `dirIP` split on single blanks, or, when that gives no
// entry or a first entry that is blank, the fallback list `respaldo` split on ";". Without: the
// built-in list (already deciphered) split on ";".
QStringList fncListaServidores(bool conArgumento, const QString& dirIP, const QString& respaldo,
                               const QString& incorporada);

// Settings of the connections themselves, in the secrets file's section of the database:
// "ControladorODBC" (default "FreeTDS": a registered driver or the driver's .so path) and
// "TiempoConexion" (login timeout in seconds, default 15). Installs them for every later open.
void prdAplicaOpcionesConexion();

inline const QString kClaveControladorODBC = QStringLiteral("ControladorODBC");
inline const QString kClaveTiempoConexion = QStringLiteral("TiempoConexion");

} // namespace q
