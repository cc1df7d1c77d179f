#pragma once
// prdGrabaConsumo: stores the lines of the ambulatory grid (gLtwActual) as one order, in one
// transaction: a new order takes the branch's next number; a reopened one keeps its number and its
// earlier rows are replaced. After the commit the pending attachments go up for the order.
#include <QString>
#include <QVariant>

namespace q {

class ListView;

// Grid columns (the first column is 0) that the writer fills on every line before storing it.
inline constexpr int kColNroOrden = 8;
inline constexpr int kColEstado = 23;
inline constexpr int kColOperador = 24;
inline constexpr int kColSucursal = 26;
inline constexpr int kColAgencia = 36;

// A grid column goes to Consumo when its Tag holds "." and, in upper case, "CONSUMO;"; the field is
// the text after the first ".".
bool columnaDeConsumo(const QString& tag);

// A cell's text as the value for a field of ADO type `tipo`: numbers from the leading number (an
// empty cell 0), a date cell that is not a date Null, an empty text cell one blank. Throws
// vb::Error when the field refuses the text (an integer out of range: 6).
QVariant valorDeCelda(const QString& celda, int tipo);

// nroOrden: 0 for a new order (it receives the number taken), or the number of the reopened order
// of branch `sucursal`, which must be there in a state that audit resolved (8 or 18). The state,
// operator, branch and agency go into every line. Success leaves ErrorProceso clear; a failure
// leaves the reason there and nothing of the attempt in the database. The number also goes to the
// current window's txtCampos(6). The order's version stamp (AutVersion) is stored in the same
// transaction. Shows nothing itself except a failed upload (which names the files).
void prdGrabaConsumo(int& nroOrden, int sucursal, int estadoOrden, int operador, int agencia);

} // namespace q
