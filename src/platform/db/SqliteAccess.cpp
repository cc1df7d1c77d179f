// Values and errors of the embedded engine: binding, reading and typing its columns.
#include "platform/db/ConnectionAccess.h"

#include "platform/db/ColumnStore.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/SqlRewrite.h"
#include "platform/vb/Error.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace db::access {

int sqliteErrorNumber(int code, const QString& message)
{
    // Masking with 0xff keeps the primary result code of an extended one, so each extended variant
    // lands in the case of its primary code.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_AUTH:
    case SQLITE_PERM:
        return vb::errProviderUnreachable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return errTimeout;
    case SQLITE_CONSTRAINT:
        return errConstraint;
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return errConversion;
    default:
        // Only codes without a case of their own reach these checks, and each needs the message to
        // start with those words.
        if (message.startsWith(QLatin1String("no such table")))
            return errNoTable;
        if (message.startsWith(QLatin1String("Conversion failed")))
            return errConversion;
        return errCommand;
    }
}

QString sqliteCause(int code, const QString& message)
{
    // What the operator can act on (the disk, the folder, another workstation) is said in the
    // program's language; a fault of the statement itself keeps the engine's words.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("El disco o la base de datos están llenos");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QString::fromUtf8(kLockedText);
    case SQLITE_READONLY:
        return QStringLiteral("La base de datos es de solo lectura: el archivo o su carpeta no admiten escritura");
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se puede abrir el archivo de la base de datos o escribir en su carpeta");
    case SQLITE_IOERR:
        return QStringLiteral("Error de lectura o escritura en el disco de la base de datos");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("El archivo de la base de datos está dañado");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Acceso denegado a la base de datos");
    case SQLITE_NOMEM:
        return QStringLiteral("Memoria insuficiente");
    // Any other code, a constraint or syntax fault among them, keeps the engine's own message.
    default:
        return message;
    }
}

[[noreturn]] void throwSqlite(sqlite3* h)
{
    // Message and extended code are read before anything else runs on the handle, since it reports
    // only its most recent failure; this must be called right after the failing call.
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    const int code = sqlite3_extended_errcode(h);
    throw vb::Error(sqliteErrorNumber(code, message), sqliteCause(code, message));
}

void bindSqlite(sqlite3_stmt* st, int index, const QVariant& v)
{
    // An invalid QVariant binds NULL, just like a null one.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, which the local
        // QByteArray needs, as it is freed when this case ends.
        sqlite3_bind_blob(st, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray text = dateText(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        // A date alone binds as the same text as a date-time at midnight.
        const QByteArray text = dateText(QDateTime(v.toDate(), QTime(0, 0))).toUtf8();
        sqlite3_bind_text(st, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(st, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

bool isIntegerType(int t)
{
    return t == adInteger || t == adSmallInt || t == adTinyInt || t == adUnsignedTinyInt;
}

bool isRealType(int t)
{
    return t == adSingle || t == adDouble || t == adCurrency || t == adNumeric;
}

bool isTextType(int t)
{
    return t == adChar || t == adVarChar || t == adWChar || t == adVarWChar || t == adLongVarChar ||
           t == adLongVarWChar;
}

QVariant readSqlite(sqlite3_stmt* st, int col, int type)
{
    // The value's own storage class is read first; the declared type only picks the QVariant kind
    // and never rejects a value.
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_column_int64(st, col);
        if (type == adBoolean)
            return QVariant(n != 0);
        if (isRealType(type))
            return QVariant(static_cast<double>(n));
        // Past the 32-bit range a value keeps 64 bits unless the declared type is boolean or real:
        // 3000000000 declared adInteger comes back as a qlonglong.
        if (type == adBigInt || n < INT_MIN || n > INT_MAX)
            return QVariant(static_cast<qlonglong>(n));
        if (type == 0 || isIntegerType(type))
            return QVariant(static_cast<int>(n));
        if (type == adLongVarBinary)
            return QVariant(static_cast<qlonglong>(n));
        // Any other declared type, text included, gets the number as text: 42 declared adVarChar
        // reads as "42".
        return QVariant(QString::number(n));
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st, col);
        // With 15 significant digits, 0.1 reads back as "0.1".
        if (isTextType(type))
            return QVariant(QString::number(d, 'g', 15));
        return QVariant(d);
    }
    case SQLITE_BLOB: {
        // The pointer is taken before the size, the order SQLite asks for; the bytes are copied,
        // as SQLite's buffer lasts only until the next step.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(st, col));
        return QVariant(QByteArray(data, sqlite3_column_bytes(st, col)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        QString s = QString::fromUtf8(text, sqlite3_column_bytes(st, col));
        // A timestamp column whose text does not parse keeps it as a string.
        if (type == adDBTimeStamp) {
            const QDateTime d = parseDateText(s);
            if (d.isValid())
                return QVariant(d);
        }
        return QVariant(std::move(s));
    }
    }
}

// One value into its column without a QVariant where the column already holds its kind; anything
// else goes through readSqlite, so both paths store the same.
void appendSqlite(detail::Column& column, sqlite3_stmt* st, int col, int type)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: {
        // Each appendX answers false when the column does not hold that kind; the value then falls
        // through to readSqlite below.
        const qint64 n = sqlite3_column_int64(st, col);
        // An integer outside the 32-bit range skips this path and reaches readSqlite, which gives
        // it 64 bits.
        if (isIntegerType(type) && n >= INT_MIN && n <= INT_MAX &&
            column.appendInt(static_cast<std::int32_t>(n)))
            return;
        if (isRealType(type) && column.appendDouble(static_cast<double>(n)))
            return;
        break;
    }
    case SQLITE_FLOAT:
        if (!isTextType(type) && column.appendDouble(sqlite3_column_double(st, col)))
            return;
        break;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        const int bytes = sqlite3_column_bytes(st, col);
        if (isTextType(type) && column.appendUtf8(text, static_cast<std::size_t>(bytes)))
            return;
        // A date text of at most 32 bytes is widened byte by byte into UTF-16 on the stack; that
        // is exact only for ASCII, so the loop stops at the first byte of 0x80 or more and such
        // text goes through readSqlite.
        if (type == adDBTimeStamp && bytes <= 32) {
            char16_t wide[32];
            bool ascii = true;
            for (int i = 0; i < bytes && ascii; ++i) {
                ascii = static_cast<unsigned char>(text[i]) < 0x80;
                wide[i] = static_cast<unsigned char>(text[i]);
            }
            if (ascii && column.appendDateText(QStringView(wide, bytes)))
                return;
        }
        break;
    }
    // NULL lands here too, and readSqlite turns it into an empty QVariant.
    default:
        break;
    }
    column.append(readSqlite(st, col, type));
}

// A column without a declared type (an expression, a view over expressions) takes the type of its
// first value: integer 3, real 5, a stored date 135, other text 200, bytes 205. The values read
// for it go into its column: a date text as a date, without a QDateTime for each.
detail::Column inferredColumn(FieldInfo& field, const std::vector<QVariant>& values)
{
    int type = adVarChar;
    int longest = 0;
    bool typed = false;
    // Only the first non-null value chooses the type; the scan goes on only while the type is
    // adVarChar, to find the longest text. Example: null, "ab", "abcd" gives adVarChar with size
    // 4.
    for (const QVariant& v : values) {
        if (v.isNull())
            continue;
        if (!typed) {
            typed = true;
            switch (v.typeId()) {
            case QMetaType::Int:
                type = adInteger;
                break;
            case QMetaType::LongLong:
                type = adBigInt;
                break;
            case QMetaType::Double:
                type = adDouble;
                break;
            case QMetaType::QByteArray:
                type = adLongVarBinary;
                break;
            default: {
                const QString s = v.toString();
                // A text becomes a date only if it has at least 10 characters and isDateText
                // accepts it.
                type = s.size() >= 10 && isDateText(s) ? adDBTimeStamp : adVarChar;
            }
            }
        }
        if (type != adVarChar)
            break;
        longest = std::max(longest, static_cast<int>(v.toString().size()));
    }
    field.type = type;
    // When every value is null the type stays adVarChar with size 1, since the size never drops
    // below 1.
    field.definedSize = type == adVarChar ? std::max(longest, 1) : adoDefaultSize(type);
    detail::Column column(type);
    column.reserve(values.size());
    // Values of another kind keep what they hold.
    for (const QVariant& v : values) {
        // Date strings are stored as dates: one that appendDateText refuses is parsed into a
        // QDateTime, and one isDateText rejects falls to the plain append below.
        if (type == adDBTimeStamp && v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            if (isDateText(s)) {
                if (!column.appendDateText(s))
                    column.append(QVariant(parseDateText(s)));
                continue;
            }
        } else if (type == adBigInt && v.typeId() == QMetaType::Int) {
            // A column typed adBigInt by its first value widens later int values, so 5000000000
            // followed by 7 stores both as qlonglong.
            column.append(QVariant(v.toLongLong()));
            continue;
        }
        column.append(v);
    }
    return column;
}

} // namespace db::access
