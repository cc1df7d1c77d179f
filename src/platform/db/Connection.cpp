#include "platform/db/Connection.h"
#include "platform/db/ConnectionAccess.h"

#include "platform/db/BusyWait.h"
#include "platform/db/ColumnStore.h"
#include "platform/db/Criteria.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/StatementObserver.h"
#include "platform/db/TableWriter.h"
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
#include <chrono>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace db {

using namespace access;

namespace {

std::atomic<int> connectionCounter{0};

// Names that reach the text of a call come from the program's constants; anything else is refused.
void checkProcedureName(const QString& name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_.\\[\\]]+$"));
    if (!valid.match(name).hasMatch())
        throw vb::Error(errCommand, QStringLiteral("Nombre de procedimiento no válido: ") + name);
}

} // namespace

struct Connection::Impl {
    Engine engine = Engine::Embedded;
    QString name;
    QSqlDatabase db;
    sqlite3* lite = nullptr;
    bool odbc = false;    // through the driver manager (SQL Server, or a catalog under EmbeddedAccess::Odbc)
    bool inTrans = false; // ODBC; the embedded engine asks SQLite
    int commandTimeout = 30;
    QString catalogFile; // the embedded engine's catalog
    // Embedded engine: when the running call must stop. A procedure's own statements run within the
    // deadline of its call.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    const std::atomic<bool>* stop = nullptr;
    // Set while a caller takes the rows of its statement a block at a time.
    RowSink* sink = nullptr;

    // Starts the command's clock unless a call around it already runs one.
    class Timed {
    public:
        explicit Timed(Impl& d) : d_(d), outer_(d.deadline.has_value())
        {
            if (!outer_ && d.commandTimeout > 0)
                d.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(d.commandTimeout);
        }
        ~Timed()
        {
            if (!outer_)
                d_.deadline.reset();
        }
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        Impl& d_;
        bool outer_;
    };
    static int pastDeadline(void* self)
    {
        const auto& d = *static_cast<Impl*>(self);
        if (d.stop && d.stop->load(std::memory_order_relaxed))
            return 1;
        return d.deadline && std::chrono::steady_clock::now() >= *d.deadline ? 1 : 0;
    }
    [[noreturn]] void throwSqliteOrTimeout()
    {
        const int code = sqlite3_extended_errcode(lite) & 0xff;
        if (code == SQLITE_INTERRUPT && stop && stop->load())
            throw vb::Error(errCancelled, QStringLiteral("Operation canceled"));
        if (code == SQLITE_INTERRUPT && deadline)
            throw vb::Error(errTimeout, QString::fromLatin1(kTimeoutText));
        if (code == SQLITE_BUSY && busy.givenUp)
            throw vb::Error(vb::errGivenUp, QString::fromUtf8(kGivenUpText));
        throwSqlite(lite);
    }
    // The database a statement runs on, and the test observer's look at it.
    QString databaseName() const;
    void observe(const QString& sql) const;
    // ODBC: the statement's query timeout, set between prepare and execute.
    void applyTimeout(QSqlQuery& q) const;
    detail::BusyWait busy;

    // The text as this connection's engine runs it.
    QString dialect(const QString& sql, const Params& params) const
    {
        return engine == Engine::Embedded ? rewriteForEmbedded(sql, params) : sql;
    }

    // Runs every statement of the text; the rows of the first one that has columns go to `out`.
    int runSqlite(const QString& sql, const Params& params, RecordsetPtr* out);
    // Runs one prepared statement with its values from params[nextParam]; the rows go to `out` when
    // it has columns and `out` is still empty.
    int runStatement(sqlite3_stmt* raw, const Params& params, std::size_t& nextParam, RecordsetPtr* out);

    // Prepared statements of one-statement texts, kept for the next run of the same text: a writer
    // runs one insert per line, and preparing costs more than running it. Keyed by the text as the
    // caller wrote it, which the rewrite turns into the same statement whatever the values are,
    // unless it holds LIKE. A statement in use is out of the list, so a nested run of its text
    // prepares its own.
    struct Kept {
        QString sql;
        sqlite3_stmt* statement;
    };
    static constexpr std::size_t kKeptStatements = 64;
    std::vector<Kept> kept; // the most recently used last
    static bool keepable(const QString& sql) { return !sql.contains(QLatin1String("like"), Qt::CaseInsensitive); }
    sqlite3_stmt* takeKept(const QString& sql)
    {
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            if (it->sql == sql) {
                sqlite3_stmt* st = it->statement;
                kept.erase(std::next(it).base());
                return st;
            }
        }
        return nullptr;
    }
    void keep(const QString& sql, sqlite3_stmt* st)
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (kept.size() == kKeptStatements) {
            sqlite3_finalize(kept.front().statement);
            kept.erase(kept.begin());
        }
        kept.push_back({sql, st});
    }
    void dropKept()
    {
        for (const Kept& k : kept)
            sqlite3_finalize(k.statement);
        kept.clear();
    }
    // A statement being run: kept for reuse when the run succeeded and its text may be kept, else
    // finalised (also when the run throws).
    class Held {
    public:
        Held(Impl& d, sqlite3_stmt* st, const QString* key) : d_(d), st_(st), key_(key) {}
        ~Held()
        {
            if (done_ && key_)
                d_.keep(*key_, st_);
            else
                sqlite3_finalize(st_);
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        void succeeded() { done_ = true; }

    private:
        Impl& d_;
        sqlite3_stmt* st_;
        const QString* key_;
        bool done_ = false;
    };
    RecordsetPtr queryOdbc(const QString& sql, const Params& params);
    int executeOdbc(const QString& sql, const Params& params);
    ProcedureResult callProcedure(Connection& self, const QString& name, const Params& params,
                                  std::vector<ProcedureParameter> parameters);
};

int Connection::Impl::runSqlite(const QString& sql, const Params& params, RecordsetPtr* out)
{
    std::size_t nextParam = 0;
    const detail::BusyEnd busyEnd(busy);
    if (sqlite3_stmt* st = takeKept(sql)) { // only texts that may be kept are there
        Held held(*this, st, &sql);
        const int changes = runStatement(st, params, nextParam, out);
        held.succeeded();
        if (out && !*out)
            *out = std::make_shared<Recordset>();
        return changes;
    }
    const bool keepText = keepable(sql);
    const QByteArray text = rewriteForEmbedded(sql, params).toUtf8();
    const char* tail = text.constData();
    const char* end = tail + text.size();
    int changes = 0;
    bool first = true;
    while (tail < end) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(lite, tail, static_cast<int>(end - tail), &raw, &tail) != SQLITE_OK)
            throwSqliteOrTimeout();
        if (!raw)
            break; // only blanks or comments left
        // Kept only when it is the whole text.
        const bool whole = first && keepText &&
                           std::all_of(tail, end, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
        first = false;
        Held held(*this, raw, whole ? &sql : nullptr);
        changes += runStatement(raw, params, nextParam, out);
        held.succeeded();
    }
    if (out && !*out)
        *out = std::make_shared<Recordset>(); // a statement without rows: a set without fields
    return changes;
}

int Connection::Impl::runStatement(sqlite3_stmt* raw, const Params& params, std::size_t& nextParam,
                                   RecordsetPtr* out)
{
    const int markers = sqlite3_bind_parameter_count(raw);
    if (nextParam + static_cast<std::size_t>(markers) > params.size())
        throw vb::Error(vb::errSubscript);
    for (int i = 1; i <= markers; ++i)
        bindSqlite(raw, i, params[nextParam++]);

    // The columns are read after the first step: a statement the engine prepared again for a table
    // changed since (by this connection or another) has the columns of now only then.
    int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throwSqliteOrTimeout();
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
    // Values go straight into the set's columns; a column without a declared type (an expression)
    // keeps its values until they tell its type.
    std::vector<detail::Column> columnsOut;
    std::vector<std::vector<QVariant>> untyped;
    const auto freshColumns = [&] {
        columnsOut.clear();
        for (const int type : types)
            columnsOut.emplace_back(type);
    };
    if (collect) {
        untyped.resize(types.size());
        freshColumns();
    }
    std::size_t rowCount = 0;
    // Streaming: the untyped columns take their types from the first block, and each block goes
    // to the sink once it holds a chunk of rows.
    RowSink* const streamTo = collect ? sink : nullptr;
    std::size_t streamed = 0;
    bool stopped = false;
    const auto flush = [&] {
        for (std::size_t k = 0; k < types.size(); ++k) {
            if (types[k] != 0)
                continue;
            columnsOut[k] = inferredColumn(fields[k], untyped[k]);
            types[k] = fields[k].type;
            untyped[k] = {};
        }
        std::vector<detail::Column> block = std::move(columnsOut);
        freshColumns();
        const std::size_t n = rowCount;
        rowCount = 0;
        streamed += n;
        return streamTo->block(fields, std::move(block), n);
    };
    for (; rc == SQLITE_ROW; rc = sqlite3_step(raw)) {
        if (!collect)
            continue;
        if (streamTo && rowCount == detail::streamBlockRows(streamed) && !flush()) {
            stopped = true;
            break;
        }
        for (int c = 0; c < columns; ++c) {
            const auto k = static_cast<std::size_t>(c);
            if (types[k] != 0)
                appendSqlite(columnsOut[k], raw, c, types[k]);
            else
                untyped[k].push_back(readSqlite(raw, c, 0));
        }
        ++rowCount;
    }
    if (!stopped && rc != SQLITE_DONE)
        throwSqliteOrTimeout();
    const int changes = sqlite3_stmt_readonly(raw) ? 0 : sqlite3_changes(lite);
    if (streamTo) {
        if (!stopped)
            flush();
        *out = std::make_shared<Recordset>(); // taken: later statements keep their rows
    } else if (collect) {
        for (std::size_t k = 0; k < types.size(); ++k)
            if (types[k] == 0)
                columnsOut[k] = inferredColumn(fields[k], untyped[k]);
        *out = Recordset::fromColumns(std::move(fields), std::move(columnsOut), rowCount);
    }
    return changes;
}

void Connection::Impl::applyTimeout(QSqlQuery& q) const
{
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "SQLHANDLE") != 0)
        return;
    SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(handle.constData());
    if (stmt)
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(0, commandTimeout))), 0);
}

RecordsetPtr Connection::Impl::queryOdbc(const QString& sql, const Params& params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throwOdbc(q.lastError());
    applyTimeout(q);
    bindOdbc(q, sql, params, engine == Engine::Embedded);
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
    applyTimeout(q);
    bindOdbc(q, sql, params, engine == Engine::Embedded);
    if (!q.exec())
        throwOdbc(q.lastError());
    return q.numRowsAffected();
}

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    close();
}

namespace {

// A catalog that does not answer its first read cannot be reached, unless the operator gave up
// waiting for another workstation's lock on it: that is said as it is.
[[noreturn]] void throwUnreachable(const vb::Error& e)
{
    if (e.number() == vb::errGivenUp)
        throw e;
    throw vb::Error(vb::errProviderUnreachable, e.description());
}

} // namespace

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
    d.commandTimeout = std::max(0, options.commandTimeoutSeconds);
    d.busy.limitMs = d.commandTimeout * qint64(1000);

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
        sqlite3_busy_handler(d.lite, detail::waitWhileBusy, &d.busy);
        // Looked at every few thousand steps of the engine: stops a call that ran past its time.
        sqlite3_progress_handler(d.lite, 4096, &Impl::pastDeadline, &d);
        registerEmbeddedFunctions(d.lite);
        // The catalog is attached as "norq", so NORQ.Tabla and [norq].[Tabla].[Campo] resolve as
        // written; mode=rw refuses to create a missing file.
        QUrl uri = QUrl::fromLocalFile(target.file());
        uri.setQuery(QStringLiteral("mode=rw"));
        try {
            d.runSqlite(QStringLiteral("ATTACH DATABASE ? AS norq"), {uri.toString(QUrl::FullyEncoded)},
                        nullptr);
            d.runSqlite(QStringLiteral("SELECT count(*) FROM norq.sqlite_master"), {}, nullptr);
            d.catalogFile = target.file();
        } catch (const vb::Error& e) {
            c->close();
            throwUnreachable(e);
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
            d.catalogFile = target.file();
        } catch (const vb::Error& e) {
            c->close();
            throwUnreachable(e);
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

namespace {
StatementObserver& observer()
{
    static StatementObserver o;
    return o;
}
} // namespace

void setStatementObserver(StatementObserver o)
{
    observer() = std::move(o);
}

QString Connection::Impl::databaseName() const
{
    return catalogFile.isEmpty() ? db.databaseName() : catalogFile;
}

void Connection::Impl::observe(const QString& sql) const
{
    if (observer())
        observer()(databaseName(), sql);
}

RecordsetPtr Connection::query(const QString& sql, const Params& params)
{
    requireOpen(*this);
    d->observe(sql);
    if (d->odbc)
        return d->queryOdbc(d->dialect(sql, params), params);
    const Impl::Timed timed(*d);
    RecordsetPtr rs;
    d->runSqlite(sql, params, &rs);
    return rs;
}

namespace {

// Points the connection's statements at a sink for the length of one call.
class Streaming {
public:
    Streaming(RowSink*& slot, RowSink& sink) : slot_(slot), before_(std::exchange(slot, &sink)) {}
    ~Streaming() { slot_ = before_; }
    Streaming(const Streaming&) = delete;
    Streaming& operator=(const Streaming&) = delete;

private:
    RowSink*& slot_;
    RowSink* before_;
};

} // namespace

void Connection::query(const QString& sql, const Params& params, RowSink& sink)
{
    requireOpen(*this);
    d->observe(sql);
    if (d->odbc) {
        QSqlQuery q(d->db);
        q.setForwardOnly(true);
        const QString text = d->dialect(sql, params);
        if (!q.prepare(text))
            throwOdbc(q.lastError());
        d->applyTimeout(q);
        bindOdbc(q, text, params, d->engine == Engine::Embedded);
        if (!q.exec())
            throwOdbc(q.lastError());
        if (RecordsetPtr whole = readOdbcRows(q, &sink))
            sink.whole(std::move(whole));
        if (q.lastError().isValid())
            throwOdbc(q.lastError());
        return;
    }
    const Impl::Timed timed(*d);
    const Streaming streaming(d->sink, sink);
    RecordsetPtr rs;
    d->runSqlite(sql, params, &rs);
}

void Connection::setStopFlag(const std::atomic<bool>* stop)
{
    d->stop = stop;
    d->busy.stop = stop; // a wait for a lock ends too
}

int Connection::execute(const QString& sql, const Params& params)
{
    requireOpen(*this);
    d->observe(sql);
    if (d->odbc)
        return d->executeOdbc(d->dialect(sql, params), params);
    const Impl::Timed timed(*d);
    return d->runSqlite(sql, params, nullptr);
}

void Connection::setCommandTimeout(int seconds)
{
    d->commandTimeout = std::max(0, seconds);
    d->busy.limitMs = d->commandTimeout * qint64(1000);
}

int Connection::commandTimeout() const
{
    return d->commandTimeout;
}

RecordsetPtr Connection::openEditable(const QString& sql, const Params& params)
{
    RecordsetPtr rs = query(sql, params);
    rs->setWriter(tableWriter(shared_from_this(), selectTable(sql)));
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
        const Timed timed(*this);
        ProcedureCall call{self, p->parameters, result.values, nullptr, {}, {}};
        {
            // The body's own statements keep their rows.
            RowSink* const taker = std::exchange(sink, nullptr);
            try {
                p->body(call);
            } catch (...) {
                sink = taker;
                throw;
            }
            sink = taker;
        }
        result.values = std::move(call.values);
        if (!call.rowsSql.isEmpty() && sink) {
            self.query(call.rowsSql, call.rowsParams, *sink);
            call.rows.reset();
        } else if (!call.rowsSql.isEmpty()) {
            call.rows = self.query(call.rowsSql, call.rowsParams);
        }
        if (sink) {
            if (call.rows)
                sink->whole(call.rows);
            return result;
        }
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
    applyTimeout(q);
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
    // Every result of the call in turn: the counts of statements before the rows (a body without SET
    // NOCOUNT ON) are passed over to reach them, and an error any statement raises (a lock timed out on
    // the statement after a count) fails the call; taken for a call without rows, it would be told as
    // an empty list.
    RecordsetPtr rs;
    bool read = false;
    for (;;) {
        if (!read && q.isSelect()) {
            rs = readOdbcRows(q, sink);
            read = true;
        }
        if (q.lastError().isValid())
            throwOdbc(q.lastError());
        if (!q.nextResult()) {
            if (q.lastError().isValid())
                throwOdbc(q.lastError());
            break;
        }
    }
    if (!read)
        rs = std::make_shared<Recordset>();
    for (std::size_t i = 0; i < count; ++i)
        if (i == 0 || result.parameters[i].direction != adParamInput)
            result.values[i] = q.boundValue(static_cast<int>(i));
    if (!rs && !sink)
        rs = std::make_shared<Recordset>();
    result.rows = std::move(rs);
    if (sink && result.rows)
        sink->whole(std::move(result.rows));
    return result;
}

RecordsetPtr Connection::callProcedure(const QString& name, const Params& params)
{
    auto parameters = procedureParameters(name);
    if (params.size() + 1 < parameters.size())
        throw vb::Error(vb::errSubscript);
    return d->callProcedure(*this, name, params, std::move(parameters)).rows;
}

void Connection::callProcedure(const QString& name, const Params& params, RowSink& sink)
{
    auto parameters = procedureParameters(name);
    if (params.size() + 1 < parameters.size())
        throw vb::Error(vb::errSubscript);
    const Streaming streaming(d->sink, sink);
    d->callProcedure(*this, name, params, std::move(parameters));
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
    d->dropKept(); // before the engine closes, which refuses while statements remain
    d->lite = nullptr;
    if (d->db.isValid())
        d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->name);
    d->name.clear();
}


} // namespace db
