// Values and errors through the ODBC driver manager: type numbers, binding and reading rows.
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

// SQLSTATE classes of the ODBC driver: connection and login failures are "cannot be reached".
int odbcErrorNumber(const QSqlError& e)
{
    const QString text = e.databaseText() + u' ' + e.nativeErrorCode();
    auto has = [&](const char* state) { return text.contains(QLatin1String(state)); };
    if (has("08001") || has("08S01") || has("28000") || has("08004"))
        return vb::errProviderUnreachable;
    if (has("42S02"))
        return errNoTable;
    if (has("23000"))
        return errConstraint;
    if (has("22005") || has("22007") || has("22018"))
        return errConversion;
    if (has("HYT00"))
        return errTimeout;
    return errCommand;
}

[[noreturn]] void throwOdbc(const QSqlError& e)
{
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    throw vb::Error(odbcErrorNumber(e), text);
}

// ODBC SQL types (sql.h) to ADO numbers.
int adoTypeFromOdbc(int sqlType, int length, int precision)
{
    switch (sqlType) {
    case 4:
        return adInteger; // SQL_INTEGER
    case 5:
        return adSmallInt; // SQL_SMALLINT
    case -6:
        return adUnsignedTinyInt; // SQL_TINYINT
    case -5:
        return adBigInt; // SQL_BIGINT
    case -7:
        return adBoolean; // SQL_BIT
    case 7:
        return adSingle; // SQL_REAL
    case 6:              // SQL_FLOAT
    case 8:
        return adDouble; // SQL_DOUBLE
    case 2:              // SQL_NUMERIC
    case 3:              // SQL_DECIMAL: money arrives as decimal(19,4)
        return (length == 19 || length == 10) && precision == 4 ? adCurrency : adNumeric;
    case 9:  // SQL_DATE
    case 11: // SQL_TIMESTAMP
    case 91: // SQL_TYPE_DATE
    case 93:
        return adDBTimeStamp; // SQL_TYPE_TIMESTAMP
    case 1:
        return adChar; // SQL_CHAR
    case 12:
        return adVarChar; // SQL_VARCHAR
    case -8:
        return adWChar; // SQL_WCHAR
    case -9:
        return adVarWChar; // SQL_WVARCHAR
    case -1:
        return adLongVarChar; // SQL_LONGVARCHAR
    case -10:
        return adLongVarWChar; // SQL_WLONGVARCHAR
    case -2:                   // SQL_BINARY
    case -3:                   // SQL_VARBINARY
    case -4:
        return adLongVarBinary; // SQL_LONGVARBINARY
    default:
        return adVarChar;
    }
}

// The ADO number of a result column. The type name the driver reports comes first: SQL Server's
// names tell apart what its ODBC types do not (money from decimal(19,4), ntext from nvarchar(max),
// tinyint); the ODBC type serves when the name is unknown. `size` is the ADO defined size.
int adoTypeOfOdbcColumn(QString typeName, int sqlType, int length, int precision, int* size)
{
    typeName.remove(QLatin1String(" identity"), Qt::CaseInsensitive);
    int declaredSize = 0;
    int type = adoTypeFromDeclared(typeName, &declaredSize);
    const bool longText = sqlType == SQL_LONGVARCHAR || sqlType == SQL_WLONGVARCHAR;
    if (type == adVarChar && longText)
        type = adLongVarChar; // varchar(max)
    else if (type == adVarWChar && longText)
        type = adLongVarWChar; // nvarchar(max)
    if (type == 0)
        type = adoTypeFromOdbc(sqlType, length, precision);
    const bool sized = type == adChar || type == adVarChar || type == adWChar || type == adVarWChar;
    if (sized)
        *size = typeName.contains(u'(') ? declaredSize : length > 0 ? length : adoDefaultSize(type);
    else
        *size = adoDefaultSize(type);
    return type;
}

// The type name of column `column` (from 0) of an executed ODBC statement; empty when the driver
// tells none.
QString odbcTypeName(const QSqlQuery& q, int column)
{
    const QVariant handle = q.result()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return {};
    SQLHSTMT stmt = *static_cast<const SQLHSTMT*>(handle.constData());
    SQLWCHAR name[128] = {};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_DESC_TYPE_NAME, name,
                                        sizeof name - sizeof(SQLWCHAR), &bytes, nullptr)))
        return {};
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                              std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 127));
}


// A value in the kind its field declares. Drivers hand some values in another: the SQLite driver gives
// money and decimal as text, and a decimal comes as text under a high-precision policy. The set keeps
// each as the embedded engine's loader does, so callers see one kind per type number.
QVariant asFieldType(const QVariant& v, int type)
{
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.typeId();
    const bool text = id == QMetaType::QString;
    bool ok = false;
    if (isIntegerType(type) || type == adBigInt) {
        if (id == QMetaType::Int && type != adBigInt)
            return v;
        const qlonglong n = text ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok)
            return v;
        if (type == adBigInt || n < INT_MIN || n > INT_MAX)
            return QVariant(n);
        return QVariant(static_cast<int>(n));
    }
    if (isRealType(type)) {
        if (id == QMetaType::Double)
            return v;
        const double d = text ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    if (type == adBoolean) {
        if (id == QMetaType::Bool)
            return v;
        const qlonglong n = text ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        return ok ? QVariant(n != 0) : v;
    }
    if (type == adDBTimeStamp) {
        if (id == QMetaType::QDateTime)
            return v;
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        if (text) {
            const QDateTime d = parseDateText(v.toString().trimmed());
            return d.isValid() ? QVariant(d) : v;
        }
        return v;
    }
    if (isTextType(type) && !text && id != QMetaType::QByteArray)
        return QVariant(v.toString());
    return v;
}

// The rows of an executed statement, read forward into a set.
RecordsetPtr readOdbcRows(QSqlQuery& q)
{
    auto rs = std::make_shared<Recordset>();
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        const QSqlField f = rec.field(c);
        int size = 0;
        const int type =
            adoTypeOfOdbcColumn(odbcTypeName(q, c), f.typeID(), f.length(), f.precision(), &size);
        rs->appendField(f.name(), type, size);
    }
    std::vector<int> types;
    for (int c = 0; c < rec.count(); ++c)
        types.push_back(rs->field(c).type);
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<std::size_t>(rec.count()));
        for (int c = 0; c < rec.count(); ++c)
            row.push_back(q.isNull(c) ? QVariant() : asFieldType(q.value(c), types[std::size_t(c)]));
        rs->appendRow(std::move(row));
    }
    return rs;
}


// `datesAsText`: a SQLite catalog reached through ODBC keeps dates as the embedded engine stores them
// ("yyyy-MM-dd HH:mm:ss"); the driver would write a bound timestamp with ".000", which no longer
// compares equal to the stored text. SQL Server takes them as timestamps.
void bindOdbc(QSqlQuery& q, const QString& sql, const Params& params, bool datesAsText)
{
    const int markers = countMarkers(sql);
    if (static_cast<std::size_t>(markers) > params.size())
        throw vb::Error(vb::errSubscript);
    for (int i = 0; i < markers; ++i) {
        const QVariant& v = params[static_cast<std::size_t>(i)];
        if (datesAsText && !v.isNull() && v.typeId() == QMetaType::QDateTime)
            q.bindValue(i, dateText(v.toDateTime()));
        else if (datesAsText && !v.isNull() && v.typeId() == QMetaType::QDate)
            q.bindValue(i, dateText(QDateTime(v.toDate(), QTime(0, 0))));
        else
            q.bindValue(i, v);
    }
}


} // namespace db::access
