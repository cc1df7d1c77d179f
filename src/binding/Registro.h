#pragma once
// Tag binding between the bound controls of the current window (gFormActual) and one table row:
// save, load, clear, and the JSON of the window (FormJson). None of them shows anything; failures
// go to ErrorProceso (gErrTexto2/gErrNro2).
#include "platform/db/Recordset.h"

#include <QString>

namespace q {

// Saves the bound controls into their row. Table blank: table and id from the window's Tag.
// -1 saved; 0 nothing done (no ";" in the window Tag); 2 the row failed to open (ErrorAcceso says
// why); a control's index (0 or more), or -2 at Update, for a failure while writing.
int fncGrabaRegistro(const QString& tabla, int id);

// Fills the bound controls from a row: the current row of `rst` when given; else the window's own
// row (table blank); else the row of `tabla` whose `campoClave` equals the text key (when not
// blank) or the numeric key.
void prdCargaRegistro(const QString& tabla, const QString& campoClave, int claveNumerica,
                      const QString& claveTexto, const db::RecordsetPtr& rst = nullptr);

// Returns the current window to its empty state.
void prdLimpiaControles();

// FormJson of the window's controls bound to `tabla` (blank: the window's table); "" on failure.
QString fncFormJson(const QString& tabla, int id);

} // namespace q
