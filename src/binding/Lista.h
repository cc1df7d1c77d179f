#pragma once
// The list-view loader and the exchange between a list row and the form. They work on the current
// objects of Estado: gLtwActual (the list), gFormActual (the form whose control Tags pair with the
// column Tags), gItemActual (the row just clicked) and gParamsSP (a procedure's arguments).
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace q {

// Fills gLtwActual from a SQL text (esSQL; its "?" take valoresSQL) or a stored procedure run with
// gParamsSP. modo 3/4: columns from the controls/fields with the control Tags; 5: rows only; 6:
// columns from the fields; 7: columns and rows, widths from `anchos` (twips, "," separated),
// "||Color:" cell marks. Failures go to ErrorProceso, or to the pair of the routine that opened
// the source.
void prdLlenaLTW(const QString& origen, int modo, const QString& tabla1, const QString& tabla2 = {},
                 const QString& tabla3 = {}, const QString& tabla4 = {}, const QString& tabla5 = {},
                 bool autoAjusta = false, bool esSQL = true, const QString& anchos = {}, bool marcar = false,
                 int anchoBarra = 500, const db::Params& valoresSQL = {});
// The same from a set already read (its filter applies); a null set is a source that could not run.
void prdLlenaLTWRst(const db::RecordsetPtr& rst, int modo, const QString& tabla1, const QString& tabla2 = {},
                    const QString& tabla3 = {}, const QString& tabla4 = {}, const QString& tabla5 = {},
                    bool autoAjusta = false, const QString& anchos = {}, bool marcar = false,
                    int anchoBarra = 500);
// Width of every column / of column `columna` (1-based): pixels, -1 contents, -2 contents and header.
void prdAjustaLTW(int ancho);
void prdAnchoColLTW(int columna, int ancho);
// `valor` as trimmed text, left-padded to `ancho` with the first character of `relleno` (a blank by default).
QString fncRellena(const QVariant& valor, int ancho, const QString& relleno = {});

// Copies the tagged controls into a new row (modo 0) or the selected row (2); modo 1 removes the
// selected row, or gives it small icon `icono` when not 0. Throws vb::Error 91 without a selected row.
void prdGrabaLTW(int modo, int icono = 0);
// Copies the row gItemActual into the tagged controls (those for which `salvo` answers true are
// left as they are). Throws vb::Error when it cannot.
void prdCargaDesdeLTW(const std::function<bool(const QWidget*)>& salvo = {});
// The cell of row `fila` (1-based) in the first column whose header is `tituloColumna` (case
// ignored); 0 when there is none.
QVariant fncValorLtw(const QString& tituloColumna, int fila);

// LtwJson: header members from row 1 (columns tagged for tablaCab) and "detalle" with one object
// per row (columns tagged for tablaDet) and its "Row"; "" when it cannot be built.
QString fncLtwJson(const QString& tablaCab, const QString& tablaDet);

} // namespace q
