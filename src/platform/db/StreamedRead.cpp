#include "platform/db/StreamedRead.h"

#include "platform/db/BusyWait.h"
#include "platform/db/ColumnStore.h"
#include "platform/db/ConnectionAccess.h"

#include <QObject>
#include <chrono>
#include <condition_variable>

namespace db {

struct StreamedRead::Shared {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<qint64> lockWaitMs{-1};
    std::mutex mutex;
    QObject* context = nullptr; // null once the owner is gone

    template <typename F> void post(F&& f)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (context)
            QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::QueuedConnection);
    }
};

// The reader's side: each block goes to the owner's thread as it is read.
class StreamedRead::Sink : public RowSink {
public:
    Sink(std::shared_ptr<Shared> shared, StreamedRead* owner) : shared_(std::move(shared)), owner_(owner) {}

    bool block(const std::vector<FieldInfo>& fields, std::vector<detail::Column> columns,
               std::size_t rows) override
    {
        if (shared_->stop.load())
            return false;
        struct Block {
            std::vector<FieldInfo> fields;
            std::vector<detail::Column> columns;
        };
        auto b = std::make_shared<Block>(Block{fields, std::move(columns)});
        StreamedRead* owner = owner_;
        shared_->post([owner, b, rows] { owner->receive(std::move(b->fields), std::move(b->columns), rows); });
        return !shared_->stop.load();
    }

    void whole(RecordsetPtr rows) override
    {
        StreamedRead* owner = owner_;
        shared_->post([owner, rows] { owner->receiveWhole(rows); });
    }

private:
    std::shared_ptr<Shared> shared_;
    StreamedRead* owner_; // only touched on the owner's thread, through its context
};

namespace {

void closeQuietly(ConnectionPtr& cnn)
{
    try {
        if (cnn)
            cnn->close();
    } catch (const vb::Error&) {
    }
    cnn.reset();
}

} // namespace

StreamedRead::StreamedRead(Source source)
    : context_(std::make_unique<QObject>()), shared_(std::make_shared<Shared>())
{
    shared_->context = context_.get();
    if (ReaderPool* pool = source.readers) {
        pool->start(shared_, this, std::move(source));
        return;
    }
    thread_ = std::thread([shared = shared_, owner = this, source = std::move(source)] {
        ConnectionPtr cnn;
        run(shared, owner, source, cnn);
        closeQuietly(cnn); // on the thread that opened it
        shared->done.store(true);
    });
}

StreamedRead::~StreamedRead()
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->context = nullptr;
    }
    shared_->stop.store(true);
    context_.reset(); // what the reader posted and nobody took goes with it
    // The embedded engine stops within a few thousand steps; give the reader that long, so that a
    // kept one is free again for the next read.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!shared_->done.load() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!thread_.joinable())
        return;
    if (shared_->done.load())
        thread_.join();
    else
        thread_.detach();
}

void StreamedRead::stop()
{
    shared_->stop.store(true);
}

qint64 StreamedRead::lockWaitMs() const
{
    return shared_->lockWaitMs.load();
}

void StreamedRead::run(const std::shared_ptr<Shared>& shared, StreamedRead* owner, const Source& source,
                       ConnectionPtr& cnn)
{
    std::optional<vb::Error> error;
    bool stopped = false;
    const detail::LockWatch watch(shared->lockWaitMs);
    try {
        if (!cnn || !cnn->isOpen())
            cnn = Connection::open(source.connectionString);
        cnn->setCommandTimeout(source.commandTimeout);
        cnn->setStopFlag(&shared->stop);
        Sink sink(shared, owner);
        if (!source.procedure.isEmpty())
            cnn->callProcedure(source.procedure, source.params, sink);
        else
            cnn->query(source.sql, source.params, sink);
        cnn->setStopFlag(nullptr);
        stopped = shared->stop.load();
        if (stopped || cnn->inTransaction())
            closeQuietly(cnn);
    } catch (const vb::Error& e) {
        closeQuietly(cnn);
        if (e.number() == access::errCancelled || shared->stop.load())
            stopped = true;
        else
            error = e;
    }
    shared->post([owner, error, stopped] { owner->end(error, stopped); });
}

// A thread that keeps its connection between reads; the pool hands it one read at a time.
class ReaderPool::Reader {
public:
    explicit Reader(QString connectionString)
        : state_(std::make_shared<State>()), connectionString_(std::move(connectionString))
    {
        thread_ = std::thread(&Reader::loop, state_);
    }
    ~Reader() { end(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const QString& connectionString() const { return connectionString_; }
    bool busy() const
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->busy;
    }
    // `read` runs on the reader's thread, then `freed`, once the reader is free for the next read.
    void start(std::function<void(ConnectionPtr&)> read, std::function<void()> freed)
    {
        {
            const std::lock_guard<std::mutex> lock(state_->mutex);
            state_->read = std::move(read);
            state_->freed = std::move(freed);
            state_->busy = true;
        }
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::function<void(ConnectionPtr&)> read;
        std::function<void()> freed;
        bool busy = false;
        bool quit = false;
        bool ended = false;
    };

    // Holds its state by itself: a reader let go while a statement still runs ends on its own.
    static void loop(std::shared_ptr<State> state)
    {
        ConnectionPtr cnn;
        std::unique_lock<std::mutex> lock(state->mutex);
        for (;;) {
            state->changed.wait(lock, [&] { return state->read || state->quit; });
            if (!state->read)
                break;
            const auto read = std::exchange(state->read, nullptr);
            const auto freed = std::exchange(state->freed, nullptr);
            lock.unlock();
            read(cnn);
            lock.lock();
            state->busy = false;
            lock.unlock();
            freed();
            lock.lock();
        }
        lock.unlock();
        closeQuietly(cnn);
        lock.lock();
        state->ended = true;
        state->changed.notify_all();
    }

    // Asks the thread to end after its read, and waits for it as long as a stop takes to act.
    void end()
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->quit = true;
        state_->changed.notify_all();
        const bool ended =
            state_->changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return state_->ended; });
        lock.unlock();
        if (ended)
            thread_.join();
        else
            thread_.detach();
    }

    std::shared_ptr<State> state_;
    QString connectionString_;
    std::thread thread_;
};

ReaderPool& ReaderPool::operator=(ReaderPool&& other) noexcept
{
    if (this != &other) {
        closeAll();
        readers_ = std::move(other.readers_);
    }
    return *this;
}

void ReaderPool::closeAll()
{
    auto readers = std::move(readers_);
    readers_.clear();
    readers.clear(); // each ends its thread, which closes its connection
}

void ReaderPool::start(std::shared_ptr<StreamedRead::Shared> shared, StreamedRead* owner, StreamedRead::Source source)
{
    // The first free reader of the string takes the read; another free one (left by a read that
    // was stopped and ended later) is let go: one a string is enough to keep.
    std::shared_ptr<Reader> reader;
    std::erase_if(readers_, [&](const std::shared_ptr<Reader>& r) {
        if (r->connectionString() != source.connectionString || r->busy())
            return false;
        if (reader)
            return true;
        reader = r;
        return false;
    });
    if (!reader) {
        reader = std::make_shared<Reader>(source.connectionString);
        readers_.push_back(reader);
    }
    reader->start([shared, owner, source = std::move(source)](ConnectionPtr& cnn) {
        StreamedRead::run(shared, owner, source, cnn);
    }, [shared] { shared->done.store(true); });
}

void StreamedRead::receive(std::vector<FieldInfo> fields, std::vector<detail::Column> columns, std::size_t n)
{
    if (!rows_)
        rows_ = Recordset::fromColumns(std::move(fields), std::move(columns), n);
    else
        rows_->appendBlock(std::move(columns), n);
    count_ += n;
    if (progress_)
        progress_();
}

void StreamedRead::receiveWhole(RecordsetPtr rows)
{
    rows_ = std::move(rows);
    count_ = rows_ ? std::size_t(rows_->recordCount()) : 0;
    if (progress_)
        progress_();
}

void StreamedRead::end(std::optional<vb::Error> error, bool stopped)
{
    finished_ = true;
    stopped_ = stopped;
    error_ = std::move(error);
    if (!rows_ && !error_)
        rows_ = std::make_shared<Recordset>(); // nothing had columns: a set without fields
    if (progress_)
        progress_();
}

} // namespace db
