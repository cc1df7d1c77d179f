#pragma once
// Insurer 20's co-payment vouchers: the vouchers entered for an order (RBonos), the count and norm
// a practice needs, and the blocking states of a beneficiary's coverage-state text. All work on
// the chosen insurer's database (gConexion).
#include <QString>

namespace q {

// Replaces the order's RBonos rows with the lines of the current list view gLtwActual (with
// `grabar` false, or an empty list, the order is left without vouchers), in one transaction whose
// connection is gCnnTrans while it is open. Every column whose Tag names RBonos is stored, converted
// by the field's type. Refreshes gClaveApi and gNroObSocWeb for the validation call that follows.
// ErrorProceso: clear on success; "No pudo Abrir conexion" / "Error en RBonos" with -1, or the
// failure's number and text, with the order's earlier rows untouched.
void prdGrabaBonos(int nroOrden, bool grabar);

// prd_Bonos for the practice: true with gImpBonos and gNorma set from its row; false when no row
// came back or the call failed (both then keep what they held).
bool fncBuscaBonos(const QString& codigoPractica);

// The messages of the blocking states (3, 7, 8) of a coverage text, each followed by two blanks,
// in order; "" when none. gRtaIapos gets the text's parts; gCodBajaOrden the local reason code
// (TMovBajaOrden) of the last blocking state that has one, 0 when none has: the code of one
// beneficiary never carries over to the next.
QString fncRtaIapos(const QString& texto);

} // namespace q
