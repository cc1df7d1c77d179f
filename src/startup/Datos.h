#pragma once
// The data routines every window uses: queries, editable rows, statements and procedure runners
// over the active connection string gConexion. They never show anything: failures come back as an
// empty result and in the error pairs of Estado (gErrTexto/gErrNro, gErrTexto2/gErrNro2).
// Values are always bound ("?"), never pasted into the text.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace q {

db::RecordsetPtr fncAbreRst(const QString& sql, const db::Params& valores = {});
db::RecordsetPtr fncAbreRstParam(const QString& sql, const db::Params& valores);
db::RecordsetPtr fncAbreRstPaginado(const QString& sql, const db::Params& valores);
db::RecordsetPtr fncAbreRstEdit(const QString& sql, const db::Params& valores = {});
db::ConnectionPtr fncAbreConexion();
bool fncEjecutaSQL(const QString& sql, const db::Params& valores = {});
bool fncExisteRegistro(const QString& tabla, const QString& condicion, const db::Params& valores = {});
int fncTipoCampo(const QString& tag);
QVariant fncCampoRst(const db::RecordsetPtr& rst, const QString& campo, bool numerico);

db::RecordsetPtr fncEjecutaSP(const QString& nombreSP, const db::Params& valores);
bool fncEjecutaSPSal(const QString& nombreSP, const db::Params& valores);

// One value: the first row's campo (or alias), " " when the row, the value or the query is missing.
QVariant fncBuscaValor(const QString& tabla, const QString& campo, const QString& condicion,
                       const QString& alias = {}, const db::Params& valores = {});

QVariant fncNulo(const QVariant& valor, bool numerico);
QVariant fncSiNulo(const QVariant& valor, bool numerico);
QString fncReemplaza(const QString& texto, const QString& buscar, const QString& reemplazo);

} // namespace q
