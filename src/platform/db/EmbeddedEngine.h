#pragma once
// The embedded engine's pieces that are not the text rewrite: the functions registered on each
// connection, the server date they answer, the mapping of declared column types to ADO type
// numbers, and the date text every date is stored in.
#include <QDateTime>
#include <QString>
#include <optional>

struct sqlite3;

namespace db {

// GETDATE() on the embedded engine. Pinned by setServerDate() (tests), else by the environment
// variable QUORVALINDO_SERVER_DATE ("yyyy-MM-dd HH:mm:ss"), else the local clock.
void setServerDate(std::optional<QDateTime> date);
QDateTime serverDate();

// Registers getdate(), q_datetime(), q_left(), q_right() and the T-SQL LIKE matcher (as "regexp") on a
// SQLite connection.
void registerEmbeddedFunctions(sqlite3* handle);
// The same on every SQLite connection this process opens from now on, those a driver opens included
// (the ODBC driver shares the process's SQLite library).
void registerEmbeddedFunctionsOnEveryConnection();

// T-SQL LIKE: "%", "_", "[abc]", "[a-z]", "[^a]", case-insensitive; `escape` when not null.
bool likeMatches(const QString& pattern, const QString& value, QChar escape = QChar());

// "int" -> 3, "varchar(50)" -> 200 with size 50 ... (0 when the text is empty or unknown).
int adoTypeFromDeclared(const QString& declared, int* definedSize = nullptr);
// The ADO defined size of a type that carries no size of its own in its declaration.
int adoDefaultSize(int adoType);

// Dates as the embedded engine stores them: "yyyy-MM-dd HH:mm:ss".
QString dateText(const QDateTime& value);
// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.fff]]", the "T" form and "yyyy.MM.dd" / "yyyy/MM/dd";
// an invalid QDateTime when the text is none of them.
QDateTime parseDateText(QStringView text);
// Whether parseDateText reads the text, without building the date (a local time costs a time-zone look-up).
bool isDateText(QStringView text);

} // namespace db
