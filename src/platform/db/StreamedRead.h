#pragma once
// A query or a stored procedure read on a thread of its own, over a connection of its own, into a
// record set that grows on the owner's thread a block at a time: the first rows can be shown while
// the rest arrives, and the owner's events keep running meanwhile (the look-ups of a large
// database). The set only ever changes on the owner's thread, between its events.
#include "platform/db/Connection.h"
#include "platform/vb/Error.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

class QObject;

namespace db {

class StreamedRead {
public:
    struct Source {
        QString connectionString;
        QString sql;       // a statement ...
        QString procedure; // ... or a stored procedure, its values in `params` in parameter order
        Params params;
        int commandTimeout = 30; // seconds; 0 waits without limit
    };

    // Starts reading at once. Must be built on a thread that runs an event loop: the blocks arrive
    // through it.
    explicit StreamedRead(Source source);
    // Stops the read. A statement the driver cannot interrupt (over ODBC, before its first row) is
    // left to end on its thread, which then lets its connection go by itself.
    ~StreamedRead();
    StreamedRead(const StreamedRead&) = delete;
    StreamedRead& operator=(const StreamedRead&) = delete;

    // Null until the first block (or the end) arrived; then the one set every later block grows.
    const RecordsetPtr& rows() const { return rows_; }
    std::size_t rowCount() const { return count_; }
    // Every row arrived, or the read failed or was stopped.
    bool finished() const { return finished_; }
    bool stopped() const { return stopped_; }
    const std::optional<vb::Error>& error() const { return error_; }

    // Asks the reader to stop; finished() follows through the event loop. The rows that arrived stay.
    void stop();
    // Called on the owner's thread after each block and once more when the read has ended.
    // Answers the one it replaces.
    std::function<void()> onProgress(std::function<void()> f) { return std::exchange(progress_, std::move(f)); }

private:
    class Sink;
    struct Shared;
    static void run(std::shared_ptr<Shared> shared, StreamedRead* owner, Source source);
    void receive(std::vector<FieldInfo> fields, std::vector<detail::Column> columns, std::size_t n);
    void receiveWhole(RecordsetPtr rows);
    void end(std::optional<vb::Error> error, bool stopped);

    std::unique_ptr<QObject> context_; // the owner's thread: posted blocks die with it
    std::shared_ptr<Shared> shared_;   // what the reader's thread holds, also after the owner went
    RecordsetPtr rows_;
    std::size_t count_ = 0;
    bool finished_ = false;
    bool stopped_ = false;
    std::optional<vb::Error> error_;
    std::function<void()> progress_;
    std::thread thread_;
};

} // namespace db
