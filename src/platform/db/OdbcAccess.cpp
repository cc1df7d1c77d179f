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
#include <iterator>
#include <string>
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

namespace {

// The fields of an executed statement, typed as the set hands them out.
void appendOdbcFields(Recordset& rs, const QSqlQuery& q, const QSqlRecord& rec)
{
    for (int c = 0; c < rec.count(); ++c) {
        const QSqlField f = rec.field(c);
        int size = 0;
        const int type = adoTypeOfOdbcColumn(odbcTypeName(q, c), f.typeID(), f.length(), f.precision(), &size);
        rs.appendField(f.name(), type, size);
    }
}

// Row by row through QSqlQuery::value: what any driver and value can take.
RecordsetPtr readOdbcValues(QSqlQuery& q)
{
    auto rs = std::make_shared<Recordset>();
    const QSqlRecord rec = q.record();
    appendOdbcFields(*rs, q, rec);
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

// ---- rows straight from the statement handle ----------------------------------------------------
// Each column is read in the C type the Qt driver would ask for its value, so the set holds what
// readOdbcValues would give; fixed-size values and short texts are bound to buffers, the rest
// fetched with SQLGetData after them. Values go into the set's typed columns without a QVariant
// where the column already holds their kind.

constexpr SQLULEN kBoundTextChars = 4000; // longer texts are read in pieces

struct OdbcColumn {
    int metaType = 0; // the QVariant type the Qt driver hands for the column
    int adoType = 0;
    SQLSMALLINT cType = 0;
    bool bound = false;
    SQLLEN indicator = 0;
    union {
        SQLINTEGER i32;
        SQLUINTEGER u32;
        SQLBIGINT i64;
        SQLUBIGINT u64;
        double f64;
        SQL_DATE_STRUCT date;
        SQL_TIMESTAMP_STRUCT stamp;
    } fixed{};
    std::vector<SQLWCHAR> text; // bound texts: the buffer, with room for the terminator
};

[[noreturn]] void throwStatement(SQLHSTMT stmt)
{
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT chars = 0;
    QString text, states;
    for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, stmt, i, state, &native, message,
                                                       SQLSMALLINT(std::size(message)), &chars));
         ++i) {
        const auto* m = reinterpret_cast<const char16_t*>(message);
        if (!text.isEmpty())
            text += u' ';
        text += QString::fromUtf16(m, std::min<qsizetype>(chars, qsizetype(std::size(message)) - 1));
        if (!states.isEmpty())
            states += u';';
        states += QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
    }
    throwOdbc(QSqlError(QString(), text, QSqlError::StatementError, states));
}

// Lets the statement's buffers go whatever happens, so the Qt result never writes into them.
struct Unbind {
    SQLHSTMT stmt;
    ~Unbind() { SQLFreeStmt(stmt, SQL_UNBIND); }
};

// A text value in pieces (SQLGetData of a long column, or of a bound one that came truncated).
// False for Null.
bool readText(SQLHSTMT stmt, SQLUSMALLINT column, std::u16string& out)
{
    out.clear();
    SQLWCHAR piece[2048];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_WCHAR, piece, sizeof piece, &indicator);
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            throwStatement(stmt);
        if (indicator == SQL_NULL_DATA)
            return false;
        const std::size_t room = std::size(piece) - 1;
        const bool more = indicator == SQL_NO_TOTAL || std::size_t(indicator) / sizeof(SQLWCHAR) > room;
        const std::size_t chars = more ? room : std::size_t(indicator) / sizeof(SQLWCHAR);
        out.append(reinterpret_cast<const char16_t*>(piece), chars);
        if (!more)
            return true;
    }
}

QDateTime dateTimeOf(const SQL_TIMESTAMP_STRUCT& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
}

// One non-null value of a fixed-size column as the Qt driver hands it.
QVariant fixedValue(const OdbcColumn& c)
{
    switch (c.cType) {
    case SQL_C_SLONG:
        return QVariant(int(c.fixed.i32));
    case SQL_C_ULONG:
        return QVariant(uint(c.fixed.u32));
    case SQL_C_SBIGINT:
        return QVariant(qlonglong(c.fixed.i64));
    case SQL_C_UBIGINT:
        return QVariant(qulonglong(c.fixed.u64));
    case SQL_C_DOUBLE:
        return QVariant(c.fixed.f64);
    case SQL_C_TYPE_DATE:
        return QVariant(QDate(c.fixed.date.year, c.fixed.date.month, c.fixed.date.day));
    default:
        return QVariant(dateTimeOf(c.fixed.stamp));
    }
}

// One non-null fixed-size value into its column: typed where it fits as it stands, else as the
// QVariant the field's type asks for.
void appendFixed(detail::Column& column, const OdbcColumn& c)
{
    switch (c.cType) {
    case SQL_C_SLONG:
        if (isIntegerType(c.adoType) && column.appendInt(c.fixed.i32))
            return;
        if (isRealType(c.adoType) && column.appendDouble(c.fixed.i32))
            return;
        break;
    case SQL_C_DOUBLE:
        if (isRealType(c.adoType) && column.appendDouble(c.fixed.f64))
            return;
        break;
    case SQL_C_TYPE_TIMESTAMP: {
        const SQL_TIMESTAMP_STRUCT& t = c.fixed.stamp;
        if (c.adoType == adDBTimeStamp && QDate::isValid(t.year, t.month, t.day) &&
            QTime::isValid(t.hour, t.minute, t.second, int(t.fraction / 1000000)) &&
            column.appendStamp(detail::stampOf(QDate(t.year, t.month, t.day),
                                               QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)))))
            return;
        break;
    }
    default:
        break;
    }
    column.append(asFieldType(fixedValue(c), c.adoType));
}

void appendText(detail::Column& column, const OdbcColumn& c, QStringView text)
{
    if (isTextType(c.adoType) && column.appendText(text))
        return;
    column.append(asFieldType(QVariant(text.toString()), c.adoType));
}

// Null when the statement cannot be read this way (no handle, a value type the loader leaves to
// QSqlQuery); nothing has been fetched then.
RecordsetPtr readOdbcHandle(QSqlQuery& q, RowSink* sink, bool& streamed)
{
    const QVariant handle = q.result()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    SQLHSTMT stmt = *static_cast<const SQLHSTMT*>(handle.constData());
    if (!stmt || q.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
        return nullptr;
    const QSqlRecord rec = q.record();
    const int count = rec.count();
    auto rs = std::make_shared<Recordset>();
    std::vector<OdbcColumn> cols(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        OdbcColumn& c = cols[std::size_t(i)];
        c.metaType = rec.field(i).metaType().id();
        switch (c.metaType) {
        case QMetaType::Int:
            c.cType = SQL_C_SLONG;
            break;
        case QMetaType::UInt:
            c.cType = SQL_C_ULONG;
            break;
        case QMetaType::LongLong:
            c.cType = SQL_C_SBIGINT;
            break;
        case QMetaType::ULongLong:
            c.cType = SQL_C_UBIGINT;
            break;
        case QMetaType::Double:
            c.cType = SQL_C_DOUBLE;
            break;
        case QMetaType::QDate:
            c.cType = SQL_C_TYPE_DATE;
            break;
        case QMetaType::QDateTime:
            c.cType = SQL_C_TYPE_TIMESTAMP;
            break;
        case QMetaType::QString:
            c.cType = SQL_C_WCHAR;
            break;
        default:
            return nullptr; // times and bytes
        }
    }

    // What SQLGetData may do beside bound columns decides which columns can be bound.
    SQLUINTEGER extensions = 0;
    const QVariant connection = q.driver() ? q.driver()->handle() : QVariant();
    if (connection.metaType() != QMetaType::fromType<SQLHANDLE>() ||
        !SQL_SUCCEEDED(SQLGetInfo(*static_cast<const SQLHDBC*>(connection.constData()), SQL_GETDATA_EXTENSIONS,
                                  &extensions, sizeof extensions, nullptr)))
        extensions = 0;
    const bool anyColumn = extensions & SQL_GD_ANY_COLUMN;
    // A bound text that came truncated is read again whole, which needs SQLGetData on bound columns.
    const bool boundTexts = extensions & SQL_GD_BOUND;

    appendOdbcFields(*rs, q, rec);
    Unbind unbind{stmt};
    bool unboundBefore = false;
    for (int i = 0; i < count; ++i) {
        OdbcColumn& c = cols[std::size_t(i)];
        c.adoType = rs->field(i).type;
        const SQLULEN chars = SQLULEN(std::max(0, rec.field(i).length()));
        const bool bindable =
            c.cType != SQL_C_WCHAR || (boundTexts && chars > 0 && chars <= kBoundTextChars);
        // Without SQL_GD_ANY_COLUMN, columns read with SQLGetData must follow every bound one.
        if (!bindable || (unboundBefore && !anyColumn)) {
            unboundBefore = true;
            continue;
        }
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc;
        if (c.cType == SQL_C_WCHAR) {
            c.text.resize(chars + 1);
            rc = SQLBindCol(stmt, number, c.cType, c.text.data(), SQLLEN(c.text.size() * sizeof(SQLWCHAR)),
                            &c.indicator);
        } else {
            rc = SQLBindCol(stmt, number, c.cType, &c.fixed, sizeof c.fixed, &c.indicator);
        }
        if (!SQL_SUCCEEDED(rc))
            throwStatement(stmt);
        c.bound = true;
    }

    std::vector<FieldInfo> fields;
    fields.reserve(cols.size());
    for (int i = 0; i < count; ++i)
        fields.push_back(rs->field(i));
    std::vector<detail::Column> columns;
    const auto freshColumns = [&] {
        columns.clear();
        columns.reserve(cols.size());
        for (const OdbcColumn& c : cols)
            columns.emplace_back(c.adoType);
    };
    freshColumns();
    std::u16string scratch;
    std::size_t rows = 0;
    streamed = sink != nullptr;
    std::size_t sent = 0;
    for (;;) {
        if (sink && rows == detail::streamBlockRows(sent)) {
            std::vector<detail::Column> block = std::move(columns);
            freshColumns();
            sent += rows;
            const std::size_t n = std::exchange(rows, 0);
            if (!sink->block(fields, std::move(block), n))
                return nullptr;
        }
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throwStatement(stmt);
        for (int i = 0; i < count; ++i) {
            OdbcColumn& c = cols[std::size_t(i)];
            detail::Column& column = columns[std::size_t(i)];
            const auto number = static_cast<SQLUSMALLINT>(i + 1);
            if (c.cType == SQL_C_WCHAR) {
                if (c.bound) {
                    if (c.indicator == SQL_NULL_DATA) {
                        column.append(QVariant());
                        continue;
                    }
                    const std::size_t room = c.text.size() - 1;
                    if (c.indicator != SQL_NO_TOTAL && std::size_t(c.indicator) / sizeof(SQLWCHAR) <= room) {
                        appendText(column, c,
                                   QStringView(reinterpret_cast<const char16_t*>(c.text.data()),
                                               qsizetype(std::size_t(c.indicator) / sizeof(SQLWCHAR))));
                        continue;
                    }
                }
                if (readText(stmt, number, scratch))
                    appendText(column, c, QStringView(scratch.data(), qsizetype(scratch.size())));
                else
                    column.append(QVariant());
                continue;
            }
            if (!c.bound &&
                !SQL_SUCCEEDED(SQLGetData(stmt, number, c.cType, &c.fixed, sizeof c.fixed, &c.indicator)))
                throwStatement(stmt);
            if (c.indicator == SQL_NULL_DATA)
                column.append(QVariant());
            else
                appendFixed(column, c);
        }
        ++rows;
    }
    if (sink) {
        sink->block(fields, std::move(columns), rows);
        return nullptr;
    }
    return Recordset::fromColumns(std::move(fields), std::move(columns), rows);
}

} // namespace

// The rows of an executed statement, read forward into a set.
RecordsetPtr readOdbcRows(QSqlQuery& q, RowSink* sink)
{
    if (q.record().isEmpty())
        return readOdbcValues(q);
    bool streamed = false;
    RecordsetPtr rs = readOdbcHandle(q, sink, streamed);
    if (rs || streamed)
        return rs;
    return readOdbcValues(q); // comes whole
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
