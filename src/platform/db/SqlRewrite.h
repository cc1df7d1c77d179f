#pragma once
// The one rewrite that lets the embedded engine run the program's T-SQL texts. It is a closed
// list; anything outside it is written in the subset both engines accept:
//   TOP n / TOP (n)                  -> LIMIT n at the end of that SELECT
//   ISNULL(a, b)                     -> IFNULL(a, b)
//   CONVERT(DATETIME, x[, 102|126])  -> q_datetime(x[, style])   (registered function)
//   N'..'                            -> '..'
//   LEFT(x, n) / RIGHT(x, n)         -> q_left(x, n) / q_right(x, n)   (registered functions;
//                                       SQLite cannot call a function by a join keyword)
//   NORQ.Tabla.*                     -> Tabla.*   (SQLite has no "schema.table.*")
// Handled by the engine itself, with no change to the text:
//   NORQ.Tabla, NORQ.Tabla.Campo, [norq].[Tabla].[Campo]: the catalog is attached as "norq"
//   a LIKE b with [..] classes: "like" is replaced by a registered T-SQL matcher
//   GETDATE(): a registered function with a pinnable date (EmbeddedEngine.h)
// Literals, bracketed names and comments are never touched.
#include <QString>

namespace db {

QString rewriteForEmbedded(const QString& tsql);

// The table a SELECT reads: the name after its first FROM, as written ("NORQ.Consumo") and bare
// ("Consumo"); empty when there is none.
struct TableName {
    QString written;
    QString bare;
};
TableName selectTable(const QString& sql);

// The "?" markers outside literals, bracketed names and comments.
int countMarkers(const QString& sql);

} // namespace db
