#include "platform/db/ConnectionPool.h"

#include "platform/vb/Error.h"

namespace db {

ConnectionPtr ConnectionPool::acquire(const QString& connectionString)
{
    const auto it = open_.find(connectionString);
    if (it != open_.end()) {
        if (it->second && it->second->isOpen())
            return it->second;
        open_.erase(it);
    }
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
    const auto it = open_.find(connectionString);
    if (it != open_.end() && it->second == cnn)
        open_.erase(it);
    try {
        cnn->close();
    } catch (const vb::Error&) {
    }
}

void ConnectionPool::closeAll()
{
    auto open = std::move(open_);
    open_.clear();
    for (auto& [text, cnn] : open) {
        try {
            if (cnn)
                cnn->close();
        } catch (const vb::Error&) {
        }
    }
}

std::size_t ConnectionPool::openCount() const
{
    return open_.size();
}

} // namespace db
