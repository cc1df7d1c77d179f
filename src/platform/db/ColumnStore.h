#pragma once
// Column storage of a record set: one typed column per field, in chunks of 4096 rows, so a
// large result costs little more than its values and growing never copies what is stored.
// A column takes the kind of its first non-null value and falls back to plain QVariants when
// later values do not fit that kind.
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace db::detail {

inline constexpr std::size_t kChunkShift = 12;
inline constexpr std::size_t kChunkRows = std::size_t{1} << kChunkShift;
inline constexpr std::size_t kChunkMask = kChunkRows - 1;

// The rows of the next block a streamed read hands on, after `sent` rows: a first page at once, then
// up to the chunk boundary, so that every later block joins its set whole (Column::appendColumn).
inline std::size_t streamBlockRows(std::size_t sent)
{
    return sent == 0 ? 32 : kChunkRows - (sent & kChunkMask);
}

// Growing never moves stored values: full chunks stay where they are.
template <typename T> class Chunked {
public:
    std::size_t size() const { return size_; }
    void reserve(std::size_t n)
    {
        if (chunks_.empty() && n > 0) {
            chunks_.emplace_back();
            chunks_.back().reserve(std::min(n, kChunkRows));
        }
    }
    void push_back(T v)
    {
        if (chunks_.empty() || chunks_.back().size() == kChunkRows) {
            chunks_.emplace_back();
            if (chunks_.size() > 1)
                chunks_.back().reserve(kChunkRows);
        }
        chunks_.back().push_back(std::move(v));
        ++size_;
    }
    void pop_back()
    {
        chunks_.back().pop_back();
        --size_;
        if (chunks_.back().empty())
            chunks_.pop_back();
    }
    T& operator[](std::size_t i) { return chunks_[i >> kChunkShift][i & kChunkMask]; }
    const T& operator[](std::size_t i) const { return chunks_[i >> kChunkShift][i & kChunkMask]; }
    const T* chunk(std::size_t c) const { return chunks_[c].data(); }
    // Takes the other's values after these, moving its chunks; every chunk here must be full.
    void splice(Chunked&& other)
    {
        if (!chunks_.empty() && chunks_.back().empty())
            chunks_.pop_back(); // reserved, never filled
        for (std::vector<T>& c : other.chunks_)
            chunks_.push_back(std::move(c));
        size_ += other.size_;
        other.clear();
    }
    void clear()
    {
        chunks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
};

// Texts of a column: per chunk one UTF-16 buffer and the end offset of each row's text.
class TextChunks {
public:
    std::size_t size() const { return size_; }
    void reserve(std::size_t n);
    void push_back(QStringView s);
    void push_back(QLatin1String s);
    void pop_back();
    QStringView at(std::size_t i) const
    {
        const Chunk& c = chunks_[i >> kChunkShift];
        const std::size_t j = i & kChunkMask;
        const std::uint32_t start = j ? c.end[j - 1] : 0;
        return QStringView(c.buf.data() + start, qsizetype(c.end[j] - start));
    }
    void set(std::size_t i, QStringView s);
    // As Chunked::splice.
    void splice(TextChunks&& other);
    void clear()
    {
        chunks_.clear();
        size_ = 0;
    }

private:
    struct Chunk {
        std::vector<char16_t> buf;
        std::vector<std::uint32_t> end;
    };
    Chunk& open(); // the chunk the next text goes to
    std::vector<Chunk> chunks_;
    std::size_t size_ = 0;
};

enum class Kind : std::uint8_t { Empty, Int32, Int64, Double, Bool, Text, Date, DateTime, Variant };

// Dates and times as milliseconds on a local calendar (Julian day * 86400000 + time of day), so
// they compare as plain numbers and need no time-zone work.
inline constexpr qint64 kMsPerDay = 86400000;
qint64 stampOf(const QDate& d, const QTime& t = QTime(0, 0));
QDate dateOfStamp(qint64 stamp);
QDateTime dateTimeOfStamp(qint64 stamp);

class Column {
public:
    // The field's ADO type decides how integers are handed back and lets date fields take date texts.
    explicit Column(int adoType = 0);
    std::size_t size() const { return size_; }
    Kind kind() const { return kind_; }
    void reserve(std::size_t n);

    void append(const QVariant& v);
    // Loaders' paths without a QVariant: they append when the value fits the column as it stands
    // (the common case once the first value has set its kind) and answer false, appending nothing,
    // when the value must go through append().
    bool appendInt(std::int32_t v);
    bool appendDouble(double v);
    bool appendUtf8(const char* text, std::size_t bytes);
    bool appendDateText(QStringView text); // date fields only
    bool appendText(QStringView text);     // a column holding texts
    bool appendStamp(qint64 stamp);        // date-time fields only
    void set(std::size_t row, const QVariant& v);
    void popBack();
    // Appends the other column's values (a block read after these). Its chunks move over as they
    // are when this column ends on a chunk boundary and both hold the same kind; else value by value.
    void appendColumn(Column&& other);

    bool isNull(std::size_t row) const { return (nulls_[row >> 6] >> (row & 63)) & 1u; }
    bool hasNulls() const { return nullCount_ > 0; }
    QVariant get(std::size_t row) const;

    // Typed reads for criteria and ordering; false when the value cannot be read as that type.
    bool numberAt(std::size_t row, double& out) const;
    bool stampAt(std::size_t row, qint64& out) const;
    bool boolAt(std::size_t row, bool& out) const;
    QStringView textAt(std::size_t row, QString& scratch) const;

    // Direct chunk access for batch evaluation (the kind tells which is valid).
    const std::int32_t* i32Chunk(std::size_t c) const { return i32_.chunk(c); }
    const qint64* i64Chunk(std::size_t c) const { return i64_.chunk(c); }
    const double* f64Chunk(std::size_t c) const { return f64_.chunk(c); }
    const TextChunks& texts() const { return text_; }

private:
    static Kind kindOf(const QVariant& v);
    void start(Kind k, const QVariant& first);
    bool store(const QVariant& v, std::size_t row, bool appending);
    bool takesDates() const;
    bool storeDateText(QStringView text, std::size_t row, bool appending);
    void putStamp(qint64 stamp, std::size_t row, bool appending);
    void newRow(); // opens the null bits of the row about to be appended
    void widenToInt64();
    void toDouble();
    void widenFor(Kind k);
    void toVariant();
    void pushDefault();
    void setNull(std::size_t row, bool null);

    Kind kind_ = Kind::Empty;
    int intType_ = QMetaType::Int; // the integer type handed back (int or qlonglong)
    int declaredInt_ = 0;          // the field's integer type, when it declares one
    Kind dateKind_ = Kind::Empty;  // Date or DateTime for date fields
    std::size_t size_ = 0;
    std::size_t nullCount_ = 0;
    std::vector<std::uint64_t> nulls_;
    Chunked<std::int32_t> i32_;
    Chunked<qint64> i64_; // Int64, Date, DateTime
    Chunked<double> f64_;
    Chunked<std::uint8_t> b_;
    TextChunks text_;
    Chunked<QVariant> var_;
};

// Case-insensitive comparison of texts, as the data provider compares them in criteria and ordering.
int compareText(QStringView a, QStringView b);
bool startsWithText(QStringView s, QStringView prefix);
bool containsText(QStringView s, QStringView needle);

// Reads "dd/mm/yyyy[ hh:mm[:ss]]" (day first, also yy) and "yyyy/mm/dd" / "yyyy-mm-dd[ T]hh:mm:ss[.fff]"
// (milliseconds kept, further digits dropped).
bool parseDateText(QStringView text, qint64& stamp);

} // namespace db::detail
