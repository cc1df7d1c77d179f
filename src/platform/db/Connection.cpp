#include "platform/db/Connection.h"

#include "platform/db/ColumnStore.h"
#include "platform/db/Criteria.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/SqlRewrite.h"
#include "platform/vb/Error.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace db {

namespace {

// Provider error numbers, as ADO reports them.
constexpr int errCommand = -2147217900;         // 0x80040E14: the command failed
constexpr int errNoTable = -2147217865;         // 0x80040E37: object not found
constexpr int errConstraint = -2147217873;      // 0x80040E2F: integrity violation
constexpr int errConversion = -2147217913;      // 0x80040E07: type conversion
constexpr int errTimeout = -2147217871;         // 0x80040E31: timeout expired (database locked)
constexpr int errRowNotFound = -2147217864;     // 0x80040E38: row cannot be located for updating
constexpr int errProviderMissing = -2146824582; // 3706: provider cannot be found
constexpr int errNoTransaction = -2147168242;   // 0x8004D00E: no transaction is active
constexpr int errTransactionOpen = -2147168237; // 0x8004D013: a transaction is already open

const char* const kUnreachableText = "[Quorvalindo] No se puede abrir la base de datos";

int sqliteErrorNumber(int code, const QString& message)
{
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
        if (message.startsWith(QLatin1String("no such table")))
            return errNoTable;
        if (message.startsWith(QLatin1String("Conversion failed")))
            return errConversion;
        return errCommand;
    }
}

[[noreturn]] void throwSqlite(sqlite3* h)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    throw vb::Error(sqliteErrorNumber(sqlite3_extended_errcode(h), message), message);
}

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

void bindSqlite(sqlite3_stmt* st, int index, const QVariant& v)
{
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
        sqlite3_bind_blob(st, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray text = dateText(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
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
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_column_int64(st, col);
        if (type == adBoolean)
            return QVariant(n != 0);
        if (isRealType(type))
            return QVariant(static_cast<double>(n));
        if (type == adBigInt || n < INT_MIN || n > INT_MAX)
            return QVariant(static_cast<qlonglong>(n));
        if (type == 0 || isIntegerType(type))
            return QVariant(static_cast<int>(n));
        if (type == adLongVarBinary)
            return QVariant(static_cast<qlonglong>(n));
        return QVariant(QString::number(n));
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st, col);
        if (isTextType(type))
            return QVariant(QString::number(d, 'g', 15));
        return QVariant(d);
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(st, col));
        return QVariant(QByteArray(data, sqlite3_column_bytes(st, col)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        QString s = QString::fromUtf8(text, sqlite3_column_bytes(st, col));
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
        const qint64 n = sqlite3_column_int64(st, col);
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
    default:
        break;
    }
    column.append(readSqlite(st, col, type));
}

// Columns without a declared type (expressions, views over expressions) take the type of their
// first value: integer 3, real 5, a stored date 135, other text 200, bytes 205.
void inferTypes(std::vector<FieldInfo>& fields, std::vector<std::vector<QVariant>>& rows)
{
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (fields[c].type != 0)
            continue;
        int type = adVarChar;
        int longest = 0;
        bool typed = false;
        for (const auto& row : rows) {
            const QVariant& v = row[c];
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
                    type = s.size() >= 10 && parseDateText(s).isValid() ? adDBTimeStamp : adVarChar;
                }
                }
            }
            if (type == adVarChar)
                longest = std::max(longest, static_cast<int>(v.toString().size()));
        }
        fields[c].type = type;
        fields[c].definedSize = type == adVarChar ? std::max(longest, 1) : adoDefaultSize(type);
        // Values of another kind keep what they hold.
        for (auto& row : rows) {
            QVariant& v = row[c];
            if (type == adDBTimeStamp && v.typeId() == QMetaType::QString) {
                const QDateTime d = parseDateText(v.toString());
                if (d.isValid())
                    v = d;
            } else if (type == adBigInt && v.typeId() == QMetaType::Int) {
                v = v.toLongLong();
            }
        }
    }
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

std::atomic<int> connectionCounter{0};

// Names that reach the text of a call come from the program's constants; anything else is refused.
void checkProcedureName(const QString& name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_.\\[\\]]+$"));
    if (!valid.match(name).hasMatch())
        throw vb::Error(errCommand, QStringLiteral("Nombre de procedimiento no válido: ") + name);
}

QString quoteName(const QString& name)
{
    QString n = name;
    return u'[' + n.replace(QStringLiteral("]"), QStringLiteral("]]")) + u']';
}

} // namespace

struct Connection::Impl {
    Engine engine = Engine::Embedded;
    QString name;
    QSqlDatabase db;
    sqlite3* lite = nullptr;
    bool odbc = false;    // through the driver manager (SQL Server, or a catalog under EmbeddedAccess::Odbc)
    bool inTrans = false; // ODBC; the embedded engine asks SQLite

    // The text as this connection's engine runs it.
    QString dialect(const QString& sql) const
    {
        return engine == Engine::Embedded ? rewriteForEmbedded(sql) : sql;
    }

    // Runs every statement of the text; the rows of the first one that has columns go to `out`.
    int runSqlite(const QString& sql, const Params& params, RecordsetPtr* out);
    RecordsetPtr queryOdbc(const QString& sql, const Params& params);
    int executeOdbc(const QString& sql, const Params& params);
    ProcedureResult callProcedure(Connection& self, const QString& name, const Params& params,
                                  std::vector<ProcedureParameter> parameters);
};

int Connection::Impl::runSqlite(const QString& sql, const Params& params, RecordsetPtr* out)
{
    const QByteArray text = rewriteForEmbedded(sql).toUtf8();
    const char* tail = text.constData();
    const char* end = tail + text.size();
    std::size_t nextParam = 0;
    int changes = 0;
    while (tail < end) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(lite, tail, static_cast<int>(end - tail), &raw, &tail) != SQLITE_OK)
            throwSqlite(lite);
        if (!raw)
            break; // only blanks or comments left
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
        const int markers = sqlite3_bind_parameter_count(raw);
        if (nextParam + static_cast<std::size_t>(markers) > params.size())
            throw vb::Error(vb::errSubscript);
        for (int i = 1; i <= markers; ++i)
            bindSqlite(raw, i, params[nextParam++]);

        const int columns = sqlite3_column_count(raw);
        const bool collect = out && !*out && columns > 0;
        std::vector<FieldInfo> fields;
        std::vector<int> types;
        if (collect) {
            fields.resize(static_cast<std::size_t>(columns));
            types.resize(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                auto& f = fields[static_cast<std::size_t>(c)];
                f.name = QString::fromUtf8(sqlite3_column_name(raw, c));
                const char* declared = sqlite3_column_decltype(raw, c);
                f.type = declared ? adoTypeFromDeclared(QString::fromUtf8(declared), &f.definedSize) : 0;
                types[static_cast<std::size_t>(c)] = f.type;
            }
        }
        // With every type declared, values go straight into the set's columns; columns of
        // expressions wait for their values to tell their type.
        const bool streaming = collect && std::find(types.begin(), types.end(), 0) == types.end();
        std::vector<detail::Column> columnsOut;
        if (streaming)
            for (const int type : types)
                columnsOut.emplace_back(type);
        std::size_t rowCount = 0;
        std::vector<std::vector<QVariant>> rows;
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            if (!collect)
                continue;
            if (streaming) {
                for (int c = 0; c < columns; ++c)
                    appendSqlite(columnsOut[static_cast<std::size_t>(c)], raw, c,
                                 types[static_cast<std::size_t>(c)]);
                ++rowCount;
                continue;
            }
            std::vector<QVariant> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(readSqlite(raw, c, types[static_cast<std::size_t>(c)]));
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            throwSqlite(lite);
        if (!sqlite3_stmt_readonly(raw))
            changes += sqlite3_changes(lite);
        RecordsetPtr rs;
        if (streaming) {
            rs = Recordset::fromColumns(std::move(fields), std::move(columnsOut), rowCount);
        } else if (collect) {
            inferTypes(fields, rows);
            rs = std::make_shared<Recordset>();
            for (const auto& f : fields)
                rs->appendField(f.name, f.type, f.definedSize);
            rs->reserveRows(rows.size());
            for (auto& row : rows)
                rs->appendRow(std::move(row));
        }
        if (collect)
            *out = std::move(rs);
    }
    if (out && !*out)
        *out = std::make_shared<Recordset>(); // a statement without rows: a set without fields
    return changes;
}

// The rows of an executed statement, read forward into a set.
static RecordsetPtr readOdbcRows(QSqlQuery& q)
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
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<std::size_t>(rec.count()));
        for (int c = 0; c < rec.count(); ++c)
            row.push_back(q.isNull(c) ? QVariant() : q.value(c));
        rs->appendRow(std::move(row));
    }
    return rs;
}

static void bindOdbc(QSqlQuery& q, const QString& sql, const Params& params)
{
    const int markers = countMarkers(sql);
    if (static_cast<std::size_t>(markers) > params.size())
        throw vb::Error(vb::errSubscript);
    for (int i = 0; i < markers; ++i)
        q.bindValue(i, params[static_cast<std::size_t>(i)]);
}

RecordsetPtr Connection::Impl::queryOdbc(const QString& sql, const Params& params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throwOdbc(q.lastError());
    bindOdbc(q, sql, params);
    if (!q.exec())
        throwOdbc(q.lastError());
    RecordsetPtr rs = readOdbcRows(q);
    if (q.lastError().isValid())
        throwOdbc(q.lastError());
    return rs;
}

int Connection::Impl::executeOdbc(const QString& sql, const Params& params)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throwOdbc(q.lastError());
    bindOdbc(q, sql, params);
    if (!q.exec())
        throwOdbc(q.lastError());
    return q.numRowsAffected();
}

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    close();
}

std::shared_ptr<Connection> Connection::open(const QString& connectionString)
{
    return open(connectionString, connectOptions());
}

std::shared_ptr<Connection> Connection::open(const QString& connectionString, const ConnectOptions& options)
{
    const ConnectionTarget target = translate(connectionString);
    std::shared_ptr<Connection> c(new Connection());
    Impl& d = *c->d;
    d.name = QStringLiteral("q_db_%1").arg(++connectionCounter);

    if (target.embedded) {
        d.engine = Engine::Embedded;
        // A missing catalog is a server that cannot be reached: never create an empty one.
        if (target.catalog.isEmpty() || !QFileInfo(target.file()).isFile())
            throw vb::Error(vb::errProviderUnreachable, QString::fromLatin1(kUnreachableText) + u' ' +
                                                            target.catalog + QStringLiteral(": ") +
                                                            target.folder);
    }
    if (target.embedded && !target.odbc) {
        d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.name);
        d.db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        d.db.setDatabaseName(QStringLiteral(":memory:"));
        if (!d.db.open()) {
            const QString text = d.db.lastError().text();
            c->close();
            throw vb::Error(vb::errProviderUnreachable, text);
        }
        const QVariant handle = d.db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
            !*static_cast<sqlite3* const*>(handle.constData())) {
            c->close();
            throw vb::Error(errProviderMissing,
                            QStringLiteral("Provider cannot be found. It may not be properly installed."));
        }
        d.lite = *static_cast<sqlite3* const*>(handle.constData());
        sqlite3_busy_timeout(d.lite, 5000);
        registerEmbeddedFunctions(d.lite);
        // The catalog is attached as "norq", so NORQ.Tabla and [norq].[Tabla].[Campo] resolve as
        // written; mode=rw refuses to create a missing file.
        QUrl uri = QUrl::fromLocalFile(target.file());
        uri.setQuery(QStringLiteral("mode=rw"));
        try {
            d.runSqlite(QStringLiteral("ATTACH DATABASE ? AS norq"), {uri.toString(QUrl::FullyEncoded)},
                        nullptr);
            d.runSqlite(QStringLiteral("SELECT count(*) FROM norq.sqlite_master"), {}, nullptr);
        } catch (const vb::Error& e) {
            c->close();
            throw vb::Error(vb::errProviderUnreachable, e.description());
        }
        return c;
    }

    if (!target.embedded)
        d.engine = Engine::SqlServer;
    d.odbc = true;
    if (target.embedded)
        // The driver's SQLite connections get the engine's functions as ours do.
        registerEmbeddedFunctionsOnEveryConnection();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw vb::Error(errProviderMissing,
                        QStringLiteral("Provider cannot be found. It may not be properly installed."));
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d.name);
    d.db.setDatabaseName(odbcConnectionString(target, options));
    d.db.setConnectOptions(
        QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(std::max(1, options.loginTimeoutSeconds)));
    if (!d.db.open()) {
        const QSqlError e = d.db.lastError();
        const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        c->close();
        // The driver manager failing on its own means the driver could not be loaded: a provider that
        // is missing, not a server to move on from. Whatever else stops the login (no server, no route,
        // refused credentials) is "cannot be reached".
        if (text.contains(QLatin1String("[Driver Manager]")))
            throw vb::Error(errProviderMissing, text);
        throw vb::Error(vb::errProviderUnreachable, text);
    }
    if (target.embedded) {
        try {
            d.executeOdbc(QStringLiteral("ATTACH DATABASE ? AS norq"), {target.file()});
            d.queryOdbc(QStringLiteral("SELECT count(*) FROM norq.sqlite_master"), {});
        } catch (const vb::Error& e) {
            c->close();
            throw vb::Error(vb::errProviderUnreachable, e.description());
        }
    }
    return c;
}

Engine Connection::engine() const
{
    return d->engine;
}

QSqlDatabase& Connection::database()
{
    return d->db;
}

bool Connection::isOpen() const
{
    return d->db.isValid() && d->db.isOpen();
}

static void requireOpen(const Connection& c)
{
    if (!c.isOpen())
        throw vb::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
}

RecordsetPtr Connection::query(const QString& sql, const Params& params)
{
    requireOpen(*this);
    if (d->odbc)
        return d->queryOdbc(d->dialect(sql), params);
    RecordsetPtr rs;
    d->runSqlite(sql, params, &rs);
    return rs;
}

int Connection::execute(const QString& sql, const Params& params)
{
    requireOpen(*this);
    if (d->odbc)
        return d->executeOdbc(d->dialect(sql), params);
    return d->runSqlite(sql, params, nullptr);
}

namespace {

// Writes the rows of an editable set into its table, keyed on <Table>_ID, on the connection that
// opened it (so inside that connection's transaction when one is open).
class TableWriter : public RowWriter {
public:
    TableWriter(ConnectionPtr connection, TableName table)
        : connection_(std::move(connection)), table_(std::move(table)),
          key_(table_.bare + QStringLiteral("_ID"))
    {
    }

    std::vector<QVariant> write(const std::vector<FieldInfo>& fields, const std::vector<QVariant>& row,
                                const std::vector<bool>& assigned, bool isNew) override
    {
        if (table_.written.isEmpty())
            throw vb::Error(errCommand, QStringLiteral("The set names no table to write to."));
        const int keyIndex = detail::findField(key_, fields);
        QStringList columns;
        Params values;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!assigned[i] || (!isNew && static_cast<int>(i) == keyIndex))
                continue;
            columns << quoteName(fields[i].name);
            values.push_back(storable(fields[i], row[i]));
        }
        std::vector<QVariant> stored = row;
        QVariant key = keyIndex >= 0 ? row[static_cast<std::size_t>(keyIndex)] : QVariant();
        if (isNew) {
            QString sql = QStringLiteral("INSERT INTO ") + table_.written;
            if (columns.isEmpty()) {
                sql += QStringLiteral(" DEFAULT VALUES");
            } else {
                QStringList marks;
                for (qsizetype i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                sql += QStringLiteral(" (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                       marks.join(u',') + u')';
            }
            if (keyIndex >= 0 && !assigned[static_cast<std::size_t>(keyIndex)])
                key = insertReturningKey(sql, values);
            else
                connection_->execute(sql, values);
        } else {
            if (keyIndex < 0)
                throw vb::Error(errRowNotFound, QStringLiteral("The set has no column ") + key_ + u'.');
            if (columns.isEmpty())
                return stored;
            QStringList sets;
            for (const auto& column : columns)
                sets << column + QStringLiteral(" = ?");
            values.push_back(key);
            const int n =
                connection_->execute(QStringLiteral("UPDATE ") + table_.written + QStringLiteral(" SET ") +
                                         sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                         quoteName(key_) + QStringLiteral(" = ?"),
                                     values);
            if (n == 0)
                throw vb::Error(errRowNotFound,
                                QStringLiteral("Row cannot be located for updating. Some values "
                                               "may have been changed since it was last read."));
        }
        if (keyIndex < 0 || key.isNull())
            return stored;
        // The row as stored: defaults and the generated key filled in.
        const RecordsetPtr back =
            connection_->query(QStringLiteral("SELECT * FROM ") + table_.written + QStringLiteral(" WHERE ") +
                                   quoteName(key_) + QStringLiteral(" = ?"),
                               {key});
        if (back->recordCount() == 0)
            return stored;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int j = back->fieldIndex(fields[i].name);
            if (j >= 0)
                stored[i] = back->value(j);
        }
        return stored;
    }

private:
    // A date column takes the stored date form even when the caller assigned its text.
    QVariant storable(const FieldInfo& f, const QVariant& v) const
    {
        if (f.type == adDBTimeStamp && v.typeId() == QMetaType::QString) {
            const QDateTime d = parseDateText(v.toString().trimmed());
            if (d.isValid())
                return d;
        }
        return v;
    }

    QVariant insertReturningKey(const QString& sql, const Params& values)
    {
        if (connection_->engine() == Engine::Embedded) {
            connection_->execute(sql, values);
            const RecordsetPtr id = connection_->query(QStringLiteral("SELECT last_insert_rowid()"));
            return id->value(0);
        }
        const RecordsetPtr id =
            connection_->query(QStringLiteral("SET NOCOUNT ON; ") + sql +
                                   QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS int)"),
                               values);
        return id->recordCount() > 0 ? id->value(0) : QVariant();
    }

    ConnectionPtr connection_;
    TableName table_;
    QString key_;
};

} // namespace

RecordsetPtr Connection::openEditable(const QString& sql, const Params& params)
{
    RecordsetPtr rs = query(sql, params);
    rs->setWriter(std::make_shared<TableWriter>(shared_from_this(), selectTable(sql)));
    return rs;
}

std::vector<ProcedureParameter> Connection::procedureParameters(const QString& name)
{
    requireOpen(*this);
    checkProcedureName(name);
    if (d->engine == Engine::Embedded) {
        const Procedure* p = findProcedure(name);
        if (!p)
            throw vb::Error(errCommand, QStringLiteral("Could not find stored procedure '%1'.").arg(name));
        return p->parameters;
    }
    QString plain = name;
    plain.remove(u'[').remove(u']');
    const qsizetype dot = plain.lastIndexOf(u'.');
    const QString schema = dot >= 0 ? plain.left(dot).section(u'.', -1) : QString();
    const QString proc = plain.mid(dot + 1);
    const RecordsetPtr rows = d->queryOdbc(
        QStringLiteral(
            "SELECT PARAMETER_NAME, PARAMETER_MODE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH "
            "FROM INFORMATION_SCHEMA.PARAMETERS WHERE SPECIFIC_NAME = ? "
            "AND SPECIFIC_SCHEMA = COALESCE(NULLIF(?, ''), SCHEMA_NAME()) ORDER BY ORDINAL_POSITION"),
        {proc, schema});
    std::vector<ProcedureParameter> list{{QStringLiteral("@RETURN_VALUE"), adParamReturnValue, adInteger, 4}};
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        ProcedureParameter p;
        p.name = rows->value(0).toString();
        const QString mode = rows->value(1).toString().trimmed().toUpper();
        p.direction = mode == QLatin1String("IN") ? adParamInput : adParamInputOutput;
        p.type = adoTypeFromDeclared(rows->value(2).toString(), &p.size);
        if (!rows->value(3).isNull() && rows->value(3).toInt() > 0)
            p.size = rows->value(3).toInt();
        list.push_back(p);
    }
    return list;
}

ProcedureResult Connection::callProcedureOut(const QString& name, const Params& params)
{
    return d->callProcedure(*this, name, params, procedureParameters(name));
}

ProcedureResult Connection::Impl::callProcedure(Connection& self, const QString& name, const Params& params,
                                                std::vector<ProcedureParameter> parameters)
{
    ProcedureResult result;
    result.parameters = std::move(parameters);
    const std::size_t count = result.parameters.size();
    result.values.assign(count, QVariant());
    result.values[0] = 0;
    for (std::size_t i = 1; i < count && i - 1 < params.size(); ++i)
        result.values[i] = params[i - 1];

    if (engine == Engine::Embedded) {
        const Procedure* p = findProcedure(name);
        ProcedureCall call{self, p->parameters, result.values, nullptr};
        p->body(call);
        result.values = std::move(call.values);
        result.rows = call.rows ? call.rows : std::make_shared<Recordset>();
        return result;
    }

    // {? = CALL name(?,..)}: inputs bound in, outputs and the return value read back.
    QStringList marks;
    for (std::size_t i = 1; i < count; ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("{? = CALL %1(%2)}").arg(name, marks.join(u','))))
        throwOdbc(q.lastError());
    q.bindValue(0, 0, QSql::Out);
    for (std::size_t i = 1; i < count; ++i) {
        const int dir = result.parameters[i].direction;
        const QSql::ParamType type = dir == adParamInput    ? QSql::In
                                     : dir == adParamOutput ? QSql::Out
                                                            : QSql::InOut;
        q.bindValue(static_cast<int>(i), result.values[i], type);
    }
    if (!q.exec())
        throwOdbc(q.lastError());
    RecordsetPtr rs;
    if (q.isSelect()) {
        rs = readOdbcRows(q);
        while (q.nextResult()) {
        }
    } else {
        rs = std::make_shared<Recordset>();
    }
    for (std::size_t i = 0; i < count; ++i)
        if (i == 0 || result.parameters[i].direction != adParamInput)
            result.values[i] = q.boundValue(static_cast<int>(i));
    result.rows = std::move(rs);
    return result;
}

RecordsetPtr Connection::callProcedure(const QString& name, const Params& params)
{
    auto parameters = procedureParameters(name);
    if (params.size() + 1 < parameters.size())
        throw vb::Error(vb::errSubscript);
    return d->callProcedure(*this, name, params, std::move(parameters)).rows;
}

void Connection::beginTrans()
{
    requireOpen(*this);
    if (inTransaction())
        throw vb::Error(errTransactionOpen,
                        QStringLiteral("Only one transaction can be open on a connection."));
    if (!d->odbc) {
        // IMMEDIATE: the writer takes the write lock at once, so two writers cannot deadlock later.
        d->runSqlite(QStringLiteral("BEGIN IMMEDIATE"), {}, nullptr);
        return;
    }
    if (!d->db.transaction())
        throwOdbc(d->db.lastError());
    d->inTrans = true;
}

void Connection::commitTrans()
{
    requireOpen(*this);
    if (!inTransaction())
        throw vb::Error(errNoTransaction, QStringLiteral("No transaction is active."));
    if (!d->odbc) {
        d->runSqlite(QStringLiteral("COMMIT"), {}, nullptr);
        return;
    }
    if (!d->db.commit())
        throwOdbc(d->db.lastError());
    d->inTrans = false;
}

void Connection::rollbackTrans()
{
    requireOpen(*this);
    if (!inTransaction())
        throw vb::Error(errNoTransaction, QStringLiteral("No transaction is active."));
    if (!d->odbc) {
        d->runSqlite(QStringLiteral("ROLLBACK"), {}, nullptr);
        return;
    }
    d->inTrans = false;
    if (!d->db.rollback())
        throwOdbc(d->db.lastError());
}

bool Connection::inTransaction() const
{
    if (!isOpen())
        return false;
    if (!d->odbc)
        return d->lite && sqlite3_get_autocommit(d->lite) == 0;
    return d->inTrans;
}

void Connection::close()
{
    if (!d || d->name.isEmpty())
        return;
    if (inTransaction()) {
        // Closing with a transaction open rolls it back, as the server would.
        if (!d->odbc)
            sqlite3_exec(d->lite, "ROLLBACK", nullptr, nullptr, nullptr);
        else
            d->db.rollback();
        d->inTrans = false;
    }
    d->lite = nullptr;
    if (d->db.isValid())
        d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->name);
    d->name.clear();
}

} // namespace db
