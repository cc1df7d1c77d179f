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
#include <vector>

class QObject;

namespace db {

class ReaderPool;

class StreamedRead {
public:
    struct Source {
        QString connectionString;
        QString sql;       // a statement ...
        QString procedure; // ... or a stored procedure, its values in `params` in parameter order
        Params params;
        int commandTimeout = 30; // seconds; 0 waits without limit
        // Where a reader of this connection string is kept between reads; none: a thread and a
        // connection for this read alone.
        ReaderPool* readers = nullptr;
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
    // The milliseconds the read has been waiting so far for a lock another connection or program
    // holds on the embedded engine; -1 while it is not waiting. Read from any thread.
    qint64 lockWaitMs() const;

    // Asks the reader to stop; finished() follows through the event loop. The rows that arrived stay.
    void stop();
    // Called on the owner's thread after each block and once more when the read has ended.
    // Answers the one it replaces.
    std::function<void()> onProgress(std::function<void()> f) { return std::exchange(progress_, std::move(f)); }

private:
    friend class ReaderPool;
    class Sink;
    struct Shared;
    // On the reader's thread: reads through `cnn`, opening it when it is not open, and lets it go
    // when the read failed or was stopped (its state is unknown then).
    static void run(const std::shared_ptr<Shared>& shared, StreamedRead* owner, const Source& source,
                    ConnectionPtr& cnn);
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
    std::thread thread_; // a read of its own; a kept reader belongs to its pool
};

// Readers kept per connection string: a thread with its connection open that the next read of the
// same string reuses, so that a look-up neither starts a thread nor logs in again. A read never goes
// through a reader of another string. A reader still busy with a stopped read is passed over (a new
// one serves meanwhile). Used on one thread, the one the reads are made on.
class ReaderPool {
public:
    ReaderPool() = default;
    ~ReaderPool() { closeAll(); }
    ReaderPool(ReaderPool&& other) noexcept : readers_(std::move(other.readers_)) {}
    ReaderPool& operator=(ReaderPool&& other) noexcept;

    // Ends every reader and closes its connection on its thread (the insurer switch, the program's
    // end). A reader held up in a statement the driver cannot stop is left to end by itself.
    void closeAll();
    std::size_t readerCount() const { return readers_.size(); }

private:
    friend class StreamedRead;
    class Reader;
    // Starts the read on a free reader of its string, or on a new one.
    void start(std::shared_ptr<StreamedRead::Shared> shared, StreamedRead* owner, StreamedRead::Source source);

    std::vector<std::shared_ptr<Reader>> readers_;
};

} // namespace db
