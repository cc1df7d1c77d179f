#pragma once
// What the connection shares with its two ways of reaching a catalog: the provider's error numbers
// and the value, type and error helpers of the embedded engine and of the ODBC driver manager.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>
#include <vector>

class QSqlError;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace db {
namespace detail {
class Column;
}

namespace access {

// Provider error numbers, as ADO reports them.
inline constexpr int errCommand = -2147217900;         // 0x80040E14: the command failed
inline constexpr int errNoTable = -2147217865;         // 0x80040E37: object not found
inline constexpr int errConstraint = -2147217873;      // 0x80040E2F: integrity violation
inline constexpr int errConversion = -2147217913;      // 0x80040E07: type conversion
inline constexpr int errTimeout = -2147217871;         // 0x80040E31: timeout expired (database locked)
inline constexpr int errRowNotFound = -2147217864;     // 0x80040E38: row cannot be located for updating
inline constexpr int errProviderMissing = -2146824582; // 3706: provider cannot be found
inline constexpr int errNoTransaction = -2147168242;   // 0x8004D00E: no transaction is active
inline constexpr int errTransactionOpen = -2147168237; // 0x8004D013: a transaction is already open
inline constexpr int errCancelled = -2147217842;       // 0x80040E4E: the operation was cancelled

inline constexpr const char* kUnreachableText = "[Quorvalindo] No se puede abrir la base de datos";
inline constexpr const char* kTimeoutText = "Query timeout expired";
inline constexpr const char* kLockedText = "La base de datos está bloqueada por otro puesto";
inline constexpr const char* kGivenUpText =
    "Espera abandonada por el operador: la base de datos sigue bloqueada por otro puesto";

// Embedded engine
int sqliteErrorNumber(int code, const QString& message);
// The description of an engine failure (code: the extended result code).
QString sqliteCause(int code, const QString& message);
[[noreturn]] void throwSqlite(sqlite3* h);
void bindSqlite(sqlite3_stmt* st, int index, const QVariant& v);
bool isIntegerType(int t);
bool isRealType(int t);
bool isTextType(int t);
QVariant readSqlite(sqlite3_stmt* st, int col, int type);
void appendSqlite(detail::Column& column, sqlite3_stmt* st, int col, int type);
detail::Column inferredColumn(FieldInfo& field, const std::vector<QVariant>& values);

// ODBC
int odbcErrorNumber(const QSqlError& e);
[[noreturn]] void throwOdbc(const QSqlError& e);
int adoTypeFromOdbc(int sqlType, int length, int precision);
int adoTypeOfOdbcColumn(QString typeName, int sqlType, int length, int precision, int* size);
QString odbcTypeName(const QSqlQuery& q, int column);
QVariant asFieldType(const QVariant& v, int type);
// With a sink the rows go to it a block at a time and the answer is null.
RecordsetPtr readOdbcRows(QSqlQuery& q, RowSink* sink = nullptr);
void bindOdbc(QSqlQuery& q, const QString& sql, const Params& params, bool datesAsText);

} // namespace access
} // namespace db
