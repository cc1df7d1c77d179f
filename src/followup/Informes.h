#pragma once
// What the list reports share: the rows of a procedure's record set as report rows, and the
// preview shown beside the list without blocking it.
#include "platform/db/Recordset.h"
#include "platform/report/Maquetado.h"

#include <vector>

namespace q {

namespace report {
class VistaPrevia;
}

namespace seguimiento {

// A list's procedure run again for its report: its rows in gRstReporte (and returned), or null when
// it failed, the operator told its error.
db::RecordsetPtr ejecutaInforme(const QString& procedimiento, const std::vector<QVariant>& argumentos);

// Shows the error a list's procedure left in ErrorProceso (its number and text); a wait the operator
// gave up, in its own words and once a command (avisaAbandono).
void muestraErrorProceso();

// Every row of the set, each field under its name; the set is left on its first row.
std::vector<report::Fila> filasDe(db::Recordset& rst);

// The preview of a list report at the top left of the screen, as big as its page; it deletes itself
// when closed.
report::VistaPrevia* muestraInforme(report::Documento documento);

} // namespace seguimiento
} // namespace q
