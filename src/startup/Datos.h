#pragma once
// The data routines every window uses: queries, editable rows, statements and procedure runners
// over the active connection string gConexion. They never show anything: failures come back as an
// empty result and in the error pairs of Estado (gErrTexto/gErrNro, gErrTexto2/gErrNro2).
// Values are always bound ("?"), never pasted into the text.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StreamedRead.h"

#include <QString>
#include <QVariant>

namespace q {

db::RecordsetPtr fncAbreRst(const QString& sql, const db::Params& valores = {});
db::RecordsetPtr fncAbreRstParam(const QString& sql, const db::Params& valores);
db::RecordsetPtr fncAbreRstPaginado(const QString& sql, const db::Params& valores);
// The reads and the procedure runners reuse one open connection per connection string, and the
// look-ups one background reader per string (the editable rows, fncAbreConexion and fncEjecutaSQL
// open their own, for the writers' transactions). This closes them: on the insurer choice and at
// the program's end.
void prdCierraConexiones();
db::RecordsetPtr fncAbreRstEdit(const QString& sql, const db::Params& valores = {});
db::ConnectionPtr fncAbreConexion();
bool fncEjecutaSQL(const QString& sql, const db::Params& valores = {});
bool fncExisteRegistro(const QString& tabla, const QString& condicion, const db::Params& valores = {});
// The ADO type of the field a TagCampo names; 0 when it cannot tell. A tag with "." but no ";" names
// no table: throws vb::Error 5 to the caller.
int fncTipoCampo(const QString& tag);
QVariant fncCampoRst(const db::RecordsetPtr& rst, const QString& campo, bool numerico);

// The procedure's rows on a connection of its own; the values go to its parameters in order (the
// return value excepted). gCnnTrans is let go, except while it holds an open transaction.
db::RecordsetPtr fncEjecutaSP(const QString& nombreSP, const db::Params& valores);
// The same two reads as sources of a background read (the look-ups of search/): on gConexion, with
// the command timeout fncAbreRst and fncEjecutaSP give; the procedure's lets gCnnTrans go as
// fncEjecutaSP does.
db::StreamedRead::Source fncLecturaRst(const QString& sql, const db::Params& valores);
db::StreamedRead::Source fncLecturaSP(const QString& nombreSP, const db::Params& valores);
// The error pairs as the readers and the runners leave them.
void prdFijaErrorAcceso(const vb::Error& e);
void prdLimpiaErrorAcceso();
void prdFijaErrorProceso(const vb::Error& e);
// Runs the procedure and leaves every parameter's name and value, the return value first, in
// gCampos/gValores. Parameters beyond the values keep their defaults.
bool fncEjecutaSPSal(const QString& nombreSP, const db::Params& valores);

// One value: the first row's campo (or alias), " " when the row, the value or the query is missing.
QVariant fncBuscaValor(const QString& tabla, const QString& campo, const QString& condicion,
                       const QString& alias = {}, const db::Params& valores = {});
// The same, telling a failed query apart from a missing row: `fallo` is true when the query or the
// read failed (ErrorAcceso then holds the query's failure), false when it ran, found or not.
QVariant fncBuscaValor(const QString& tabla, const QString& campo, const QString& condicion,
                       const QString& alias, const db::Params& valores, bool& fallo);

// The text fncBuscaValor sends: "SELECT " and the field (as written when it names the table, else
// "[norq].[tabla].[campo]"), " AS " and the alias when there is one, " FROM NORQ." and the table,
// " WHERE " and the condition when there is one, and ";".
QString textoBuscaValor(const QString& tabla, const QString& campo, const QString& condicion,
                        const QString& alias = {});

QVariant fncNulo(const QVariant& valor, bool numerico);
QVariant fncSiNulo(const QVariant& valor, bool numerico);
QString fncReemplaza(const QString& texto, const QString& buscar, const QString& reemplazo);

} // namespace q
