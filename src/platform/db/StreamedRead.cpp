#include "platform/db/StreamedRead.h"

#include "platform/db/ColumnStore.h"
#include "platform/db/ConnectionAccess.h"

#include <QObject>
#include <chrono>

namespace db {

struct StreamedRead::Shared {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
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

StreamedRead::StreamedRead(Source source)
    : context_(std::make_unique<QObject>()), shared_(std::make_shared<Shared>())
{
    shared_->context = context_.get();
    thread_ = std::thread(&StreamedRead::run, shared_, this, std::move(source));
}

StreamedRead::~StreamedRead()
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->context = nullptr;
    }
    shared_->stop.store(true);
    context_.reset(); // what the reader posted and nobody took goes with it
    // The embedded engine stops within a few thousand steps; give the reader that long.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!shared_->done.load() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (shared_->done.load())
        thread_.join();
    else
        thread_.detach();
}

void StreamedRead::stop()
{
    shared_->stop.store(true);
}

void StreamedRead::run(std::shared_ptr<Shared> shared, StreamedRead* owner, Source source)
{
    std::optional<vb::Error> error;
    bool stopped = false;
    try {
        const ConnectionPtr cnn = Connection::open(source.connectionString);
        cnn->setCommandTimeout(source.commandTimeout);
        cnn->setStopFlag(&shared->stop);
        Sink sink(shared, owner);
        if (!source.procedure.isEmpty())
            cnn->callProcedure(source.procedure, source.params, sink);
        else
            cnn->query(source.sql, source.params, sink);
        cnn->close(); // on the thread that opened it
        stopped = shared->stop.load();
    } catch (const vb::Error& e) {
        if (e.number() == access::errCancelled || shared->stop.load())
            stopped = true;
        else
            error = e;
    }
    shared->post([owner, error, stopped] { owner->end(error, stopped); });
    shared->done.store(true);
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
