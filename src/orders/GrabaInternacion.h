#pragma once
// prdGrabaInternacion: stores the internment row the current window (gFormActual) holds in its
// tagged boxes. A new internment first takes and commits the branch's next number (a save that
// fails afterwards leaves a gap); then the row and its version stamp (AutVersion) are saved in a
// transaction of their own; then the pending attachments go up. A reopened internment keeps its number and its row (the window's Tag
// "Consumo;<id>").
namespace q {

// nroOrden: 0 for a new internment (it receives the number), or the reopened one's number. The
// number goes to gNroOrden and txtCampos(16), the state to txtCampos(15), the operator to
// txtoperador, the branch to txtCampos(19), the agency to txtCampos(27), before the save.
// Success leaves ErrorProceso clear; a failure leaves its reason there and no row, and keeps the
// attachment list for the next attempt.
void prdGrabaInternacion(int& nroOrden, int sucursal, int estadoOrden, int operador, int agencia);

} // namespace q
