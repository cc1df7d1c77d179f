#pragma once
// Open connections kept per connection string, as the platform's data access pools them: the
// reads and procedure calls of one database reuse one connection instead of logging in again for
// each call. A connection that met a failure, or that a call left inside a transaction, is not
// reused: its state is unknown, so the next call opens a fresh one.
#include "platform/db/Connection.h"

#include <QString>
#include <map>

namespace db {

class ConnectionPool {
public:
    ConnectionPool() = default;
    ConnectionPool(ConnectionPool&&) = default;
    ConnectionPool& operator=(ConnectionPool&&) = default;
    ~ConnectionPool() { closeAll(); }

    // Runs f(Connection&) on the open connection of `connectionString`, opening it when there is
    // none; what f throws goes to the caller after the connection is let go.
    template <typename F> auto use(const QString& connectionString, F&& f)
    {
        const ConnectionPtr cnn = acquire(connectionString);
        try {
            auto result = f(*cnn);
            release(connectionString, cnn, false);
            return result;
        } catch (...) {
            release(connectionString, cnn, true);
            throw;
        }
    }

    // A connection for a caller's own transaction: out of the pool while the caller has it (another
    // taker gets another one), opened when none is kept. Throws what Connection::open throws.
    ConnectionPtr take(const QString& connectionString);
    // Keeps `cnn` for the next taker when it is open, outside a transaction, did not fail and
    // nobody else holds it (a set opened for editing on it would otherwise write through it later);
    // else closes it.
    void giveBack(const ConnectionPtr& cnn, bool failed);

    // Closes every connection kept (the insurer switch, the program's end).
    void closeAll();
    std::size_t openCount() const;

private:
    ConnectionPtr acquire(const QString& connectionString);
    void release(const QString& connectionString, const ConnectionPtr& cnn, bool failed);

    static constexpr std::size_t kIdlePerString = 2; // a writer and the numbering it calls
    std::map<QString, ConnectionPtr> open_;
    std::multimap<QString, ConnectionPtr> idle_; // given back, waiting for a taker
    std::map<const Connection*, QString> taken_;  // the string each taken connection was opened on
};

} // namespace db
