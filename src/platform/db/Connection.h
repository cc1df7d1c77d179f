#pragma once
// A live database connection: SQL Server through ODBC/FreeTDS or the embedded SQLite engine
// (one file per catalog in a folder). Every value is bound; texts are T-SQL and are rewritten
// for the embedded engine by SqlRewrite. Failures throw vb::Error with the provider's negative
// number (-2147467259 when the server cannot be reached or refuses the login).
#include "platform/db/ConnectionString.h"
#include "platform/db/Procedures.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace db {

namespace detail {
class Column;
}

using Params = std::vector<QVariant>;

// Takes a result's rows as they are read instead of one set at the end: a first page of rows at
// once, then blocks that end on chunk boundaries (detail::streamBlockRows), one column per field,
// each with the fields (a column without a declared type takes its type from the first block).
// The last block may be short or empty. A result that
// is not read a block at a time (a procedure stand-in that builds its set) comes whole instead.
class RowSink {
public:
    virtual ~RowSink() = default;
    // False stops the read.
    virtual bool block(const std::vector<FieldInfo>& fields, std::vector<detail::Column> columns,
                       std::size_t rows) = 0;
    virtual void whole(RecordsetPtr rows) = 0;
};

enum class Engine { SqlServer, Embedded };

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Opens from a program connection string (OLE DB "Provider=SQLOLEDB.1;..." or ODBC
    // "Driver={SQL Server};...") through the translator. Throws vb::Error on failure.
    static std::shared_ptr<Connection> open(const QString& connectionString);
    static std::shared_ptr<Connection> open(const QString& connectionString, const ConnectOptions& options);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Engine engine() const;
    QSqlDatabase& database();

    // Reads every row into a disconnected set.
    RecordsetPtr query(const QString& sql, const Params& params = {});
    // The rows of the first statement that has columns go to the sink as they are read.
    void query(const QString& sql, const Params& params, RowSink& sink);
    // Executes one statement; returns the rows affected.
    int execute(const QString& sql, const Params& params = {});
    // Rows opened for editing: AddNew/field assignment/Update write through this connection.
    RecordsetPtr openEditable(const QString& sql, const Params& params = {});
    // Stored procedure: on SQL Server {CALL name(?,..)}, on the embedded engine the registered stand-in.
    // Every parameter takes the next value (the return value excepted); fewer values than parameters
    // fail with error 9.
    RecordsetPtr callProcedure(const QString& name, const Params& params);
    // The same with its rows handed to the sink as they are read.
    void callProcedure(const QString& name, const Params& params, RowSink& sink);
    // The procedure's parameters as the provider lists them, "@RETURN_VALUE" first.
    std::vector<ProcedureParameter> procedureParameters(const QString& name);
    // Runs with the values given (parameters beyond them are left at their default) and answers
    // every parameter's value after the call, the return value first.
    ProcedureResult callProcedureOut(const QString& name, const Params& params);

    // Seconds a statement or procedure call may run, or wait for a lock another connection holds,
    // before it is stopped with the provider's timeout error (-2147217871); 0 waits without limit.
    // 30 when opened, as a command's default.
    void setCommandTimeout(int seconds);
    int commandTimeout() const;
    // A flag another thread may raise to stop the statement running on this connection: it fails
    // with errCancelled. The embedded engine looks at it every few thousand steps; over ODBC the
    // read stops at the next block.
    void setStopFlag(const std::atomic<bool>* stop);

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;
    void close();
    bool isOpen() const;

private:
    Connection();
    struct Impl;
    std::unique_ptr<Impl> d;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Told about every wait of the embedded engine for a lock another connection or program holds:
// `waiting` on each try with the milliseconds waited so far (false gives the wait up, and the
// statement fails with vb::errGivenUp saying so), `done` once the statement that waited has ended.
// One for the process; empty by default.
struct BusyObserver {
    std::function<bool(qint64 waitedMs)> waiting;
    std::function<void()> done;
};
void setBusyObserver(BusyObserver observer);
// The failure of a statement whose wait was given up (vb::errGivenUp, in the operator's words): also
// for a read whose wait, seen from another thread, the operator gave up.
vb::Error givenUpError();

} // namespace db
