#pragma once
// The reading of an ambulatory order reopened for modification: its first row, its lines as the
// ambulatory grid shows them and the auditor's note. Everything is read for the order's number in
// the branch the order will be stored again in, so that the lines shown are exactly the rows the
// store replaces (a number taken by another branch is another order). Widget-free; reads the
// active insurer database (gConexion).
#include "platform/db/Recordset.h"

#include <QString>

namespace q {

struct OrdenReabierta {
    int consumoId = 0;                  // the order's first row; 0 when the number has no row in the branch
    db::RecordsetPtr fila;              // that row of Consumo, current
    db::RecordsetPtr lineas;            // one row per line, the grid's columns in order
    QString nota = QStringLiteral(" "); // the auditor's second note; one blank when there is none
    QString error;                      // the text of a read that failed; nothing else is set then
};

OrdenReabierta fncLeeOrdenReabierta(int nroOrden, int sucursal);

} // namespace q
