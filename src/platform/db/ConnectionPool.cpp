/*
 * Keeps connections open for reuse in two ways. acquire and release serve use(): one shared
 * connection per string is kept in open_. take and giveBack lend a connection to one caller at a
 * time, record its string in taken_, and park up to kIdlePerString open ones per string in idle_.
 * A connection that failed, or is still inside a transaction, is closed instead of kept. Errors
 * from close are swallowed throughout.
 */
#include "platform/db/ConnectionPool.h"

#include "platform/vb/Error.h"

namespace db {

ConnectionPtr ConnectionPool::acquire(const QString& connectionString)
{
    const auto it = open_.find(connectionString);
    // A kept entry that is null or no longer open is dropped, and a fresh connection is opened in
    // its place.
    if (it != open_.end()) {
        if (it->second && it->second->isOpen())
            return it->second;
        open_.erase(it);
    }
    // If open throws, nothing is stored and the exception reaches the caller of use.
    ConnectionPtr cnn = Connection::open(connectionString);
    open_.emplace(connectionString, cnn);
    return cnn;
}

void ConnectionPool::release(const QString& connectionString, const ConnectionPtr& cnn, bool failed)
{
    // A transaction the call left open must not carry over to the next reader: rolled back with the
    // connection's close.
    if (!failed && cnn->isOpen() && !cnn->inTransaction())
        return;
    // The entry is erased only if it still holds this very connection, so a newer one stored under
    // the same string is left alone.
    const auto it = open_.find(connectionString);
    if (it != open_.end() && it->second == cnn)
        open_.erase(it);
    // Swallowed so that, on the failure path, the exception use rethrows is the caller's own and
    // not the close error.
    try {
        cnn->close();
    } catch (const vb::Error&) {
    }
}

ConnectionPtr ConnectionPool::take(const QString& connectionString)
{
    ConnectionPtr cnn;
    // Every idle entry looked at is erased: closed ones are discarded, and the scan stops at the
    // first open one, which leaves the pool with the caller.
    for (auto it = idle_.find(connectionString); !cnn && it != idle_.end() && it->first == connectionString;) {
        if (it->second && it->second->isOpen())
            cnn = it->second;
        it = idle_.erase(it);
    }
    if (!cnn)
        cnn = Connection::open(connectionString);
    // Recorded so giveBack can find the string to park the connection under.
    taken_[cnn.get()] = connectionString;
    return cnn;
}

void ConnectionPool::giveBack(const ConnectionPtr& cnn, bool failed)
{
    if (!cnn)
        return;
    // A connection missing from taken_ (for instance after closeAll cleared it) is simply closed.
    const auto it = taken_.find(cnn.get());
    if (it != taken_.end()) {
        const QString connectionString = std::move(it->second);
        taken_.erase(it);
        // use_count() == 1 means the caller's pointer is the only one left. A recordset still
        // holding the connection raises the count, so the connection is closed rather than shared.
        if (!failed && cnn.use_count() == 1 && cnn->isOpen() && !cnn->inTransaction() &&
            idle_.count(connectionString) < kIdlePerString) {
            idle_.emplace(connectionString, cnn);
            return;
        }
    }
    try {
        cnn->close();
    } catch (const vb::Error&) {
    }
}

void ConnectionPool::closeAll()
{
    // The maps are emptied before any close runs, so nothing can be found in them while
    // connections are being closed.
    auto open = std::move(open_);
    open_.clear();
    auto idle = std::move(idle_);
    idle_.clear();
    taken_.clear(); // given back later, they are closed
    const auto closeOne = [](const ConnectionPtr& cnn) {
        try {
            if (cnn)
                cnn->close();
        } catch (const vb::Error&) {
        }
    };
    for (auto& entry : open)
        closeOne(entry.second);
    for (auto& entry : idle)
        closeOne(entry.second);
}

std::size_t ConnectionPool::openCount() const
{
    // Taken connections are not counted.
    return open_.size() + idle_.size();
}

} // namespace db
