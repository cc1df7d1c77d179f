#pragma once
// The beneficiary look-ups of the work windows: through the insurer's procedures (qryDatosBenef,
// and qryDatosBenefFPlan for 3, 13 and 33), and for insurer 20 through the IAPOS service, whose
// answer a procedure loads into a table of the search's own that is searched and dropped.
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

namespace q {

// The procedure's arguments: the kind of search, the value, the insurer's internal number and,
// for the plan-filtered search, the insurer code. Kinds: 1 a number (a document), 2 a number once
// its "/" are removed (an affiliate number), 0 any other text (a name pattern), 3 as asked.
db::Params fncArgumentosBenef(const QString& texto, bool numeroSinBarras, int modo, int nroInterno,
                              int codigoObraSocial, bool conCodigo);

// A tripped keyword guard empties the text and searches nothing: the last result stays, found flag
// included.
void prdBuscaBenefPlan(const QString& procedimiento, QString& texto, const QString& caption, int modo,
                       int nroInterno, int codigoObraSocial);
void prdBuscaBenef(const QString& procedimiento, QString& texto, const QString& caption, int modo,
                   int nroInterno);

// The table name of an IAPOS search: the date-time text without separators, the operator's id and
// "Tmpws". Only letters and digits, so it can never change a statement; it may begin with a digit,
// and is always written between brackets.
QString fncNombreTablaTmpWS(const QDateTime& cuando, int operador);

// Asks the IAPOS beneficiary service for `afiliado`, loads its answer with `procedimiento` and
// searches it (gEncontroSN and the result, as every look-up). False when the operator has been told
// that the service did not answer or its answer could not be read: then nobody is found.
bool prdValidaBenefIapos(const QString& procedimiento, QString& afiliado, const QString& fecha = {});

} // namespace q
