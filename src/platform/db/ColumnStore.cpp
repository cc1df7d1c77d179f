/*
 * Keeps one column of a result set in typed storage. Each Column starts with no kind and takes one
 * from its first non-null value or date text. Its rows go into a chunked vector of that type, and
 * a bitmap holds one null bit per row. When a later value does not fit, widenFor converts the
 * stored rows once: to 64-bit integers, doubles, date-times or plain QVariants. Texts live in
 * TextChunks, each chunk one UTF-16 buffer with an end offset per row.
 */
#include "platform/db/ColumnStore.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace db::detail {

// ---- texts -------------------------------------------------------------------------------------

void TextChunks::reserve(std::size_t n)
{
    // Only the first chunk is sized here, capped at one chunk's rows; later chunks are sized by
    // open().
    if (chunks_.empty() && n > 0) {
        chunks_.emplace_back();
        chunks_.back().end.reserve(std::min(n, kChunkRows));
    }
}

TextChunks::Chunk& TextChunks::open()
{
    // Starts a new chunk when there is none or the last one holds kChunkRows texts.
    if (chunks_.empty() || chunks_.back().end.size() == kChunkRows) {
        std::size_t expected = 0;
        if (!chunks_.empty()) {
            std::vector<char16_t>& full = chunks_.back().buf;
            if (full.capacity() > full.size() + full.size() / 8)
                full.shrink_to_fit();                  // a full chunk never grows again
            // The next buffer is reserved 1/16 larger than the full one: a full buffer of 16000
            // units gives a reservation of 17000.
            expected = full.size() + full.size() / 16; // the next chunk's texts are much alike
        }
        chunks_.emplace_back();
        // The first chunk, made here only when reserve() was not called, gets no reservation.
        if (chunks_.size() > 1) {
            chunks_.back().end.reserve(kChunkRows);
            chunks_.back().buf.reserve(expected);
        }
    }
    return chunks_.back();
}

void TextChunks::push_back(QStringView s)
{
    Chunk& c = open();
    // end records the offset just past each text, so text j of a chunk spans end[j-1] to end[j],
    // starting at 0 for the first.
    c.buf.insert(c.buf.end(), s.utf16(), s.utf16() + s.size());
    c.end.push_back(std::uint32_t(c.buf.size()));
    ++size_;
}

void TextChunks::push_back(QLatin1String s)
{
    Chunk& c = open();
    // Each Latin-1 byte becomes one UTF-16 unit; going through unsigned char keeps bytes above
    // 0x7F from turning negative.
    c.buf.insert(c.buf.end(), reinterpret_cast<const unsigned char*>(s.data()),
                 reinterpret_cast<const unsigned char*>(s.data()) + s.size());
    c.end.push_back(std::uint32_t(c.buf.size()));
    ++size_;
}

// Requires a non-empty store. The buffer is cut back to the previous end, and an emptied chunk is
// dropped so that open() and the index arithmetic keep working.
void TextChunks::pop_back()
{
    Chunk& c = chunks_.back();
    c.end.pop_back();
    c.buf.resize(c.end.empty() ? 0 : c.end.back());
    --size_;
    if (c.end.empty())
        chunks_.pop_back();
}

void TextChunks::set(std::size_t i, QStringView s)
{
    // The row index splits into a chunk number (high bits) and a position within the chunk (low
    // bits).
    Chunk& c = chunks_[i >> kChunkShift];
    const std::size_t j = i & kChunkMask;
    const std::uint32_t start = j ? c.end[j - 1] : 0;
    const std::uint32_t oldLen = c.end[j] - start;
    const std::int64_t delta = std::int64_t(s.size()) - std::int64_t(oldLen);
    // Rebuilds the chunk's buffer with the new text in place, then shifts this and every later end
    // of the same chunk by delta. For texts "ab" and "cde" with ends [2,5], set(0, "x") gives
    // delta -1 and ends [1,4]. Other chunks have their own buffers and are untouched.
    std::vector<char16_t> buf;
    buf.reserve(std::size_t(std::int64_t(c.buf.size()) + delta));
    buf.insert(buf.end(), c.buf.begin(), c.buf.begin() + start);
    buf.insert(buf.end(), s.utf16(), s.utf16() + s.size());
    buf.insert(buf.end(), c.buf.begin() + c.end[j], c.buf.end());
    c.buf = std::move(buf);
    for (std::size_t k = j; k < c.end.size(); ++k)
        c.end[k] = std::uint32_t(std::int64_t(c.end[k]) + delta);
}

void TextChunks::splice(TextChunks&& other)
{
    // Drops an empty last chunk left by reserve(), so that the moved chunks stay at the positions
    // the index arithmetic expects; appendColumn only calls this when every chunk here is full.
    if (!chunks_.empty() && chunks_.back().end.empty())
        chunks_.pop_back();
    for (Chunk& c : other.chunks_)
        chunks_.push_back(std::move(c));
    size_ += other.size_;
    other.clear();
}

// ---- columns -----------------------------------------------------------------------------------

Kind Column::kindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return Kind::Int32;
    case QMetaType::LongLong: {
        // A 64-bit integer that fits in 32 bits is stored compactly; intType_ makes get hand it
        // back as a 64-bit value.
        const qlonglong x = v.toLongLong();
        return (x >= std::numeric_limits<std::int32_t>::min() &&
                x <= std::numeric_limits<std::int32_t>::max())
                   ? Kind::Int32
                   : Kind::Int64;
    }
    case QMetaType::Double:
        return Kind::Double;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::QDate:
        return v.toDate().isValid() ? Kind::Date : Kind::Variant;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Stamps carry no time zone, so only local date-times are kept as stamps; the rest stay as
        // QVariants.
        return dt.isValid() && dt.timeSpec() == Qt::LocalTime ? Kind::DateTime : Kind::Variant;
    }
    default:
        return Kind::Variant;
    }
}

void Column::reserve(std::size_t n)
{
    // One null word per 64 rows, rounded up: 100 rows reserve 2 words.
    nulls_.reserve((n + 63) / 64);
    switch (kind_) {
    case Kind::Int32:
        i32_.reserve(n);
        break;
    case Kind::Int64:
    case Kind::Date:
    case Kind::DateTime:
        i64_.reserve(n);
        break;
    case Kind::Double:
        f64_.reserve(n);
        break;
    case Kind::Bool:
        b_.reserve(n);
        break;
    case Kind::Text:
        text_.reserve(n);
        break;
    case Kind::Variant:
        var_.reserve(n);
        break;
    case Kind::Empty:
        break;
    }
}

// Placeholder for a row whose value is null, so the typed vector keeps one entry per row.
void Column::pushDefault()
{
    switch (kind_) {
    case Kind::Int32:
        i32_.push_back(0);
        break;
    case Kind::Int64:
    case Kind::Date:
    case Kind::DateTime:
        i64_.push_back(0);
        break;
    case Kind::Double:
        f64_.push_back(0);
        break;
    case Kind::Bool:
        b_.push_back(0);
        break;
    case Kind::Text:
        text_.push_back(QStringView());
        break;
    case Kind::Variant:
        var_.push_back(QVariant());
        break;
    case Kind::Empty:
        break;
    }
}

void Column::setNull(std::size_t row, bool null)
{
    // nullCount_ changes only when the bit actually flips, so repeated calls do not count twice.
    // The word must already exist, which newRow guarantees.
    const std::uint64_t bit = std::uint64_t{1} << (row & 63);
    std::uint64_t& w = nulls_[row >> 6];
    if (null && !(w & bit)) {
        w |= bit;
        ++nullCount_;
    } else if (!null && (w & bit)) {
        w &= ~bit;
        --nullCount_;
    }
}

Column::Column(int adoType)
{
    // Records the integer type that get hands back and the date kind that texts are read as; other
    // codes leave both unset, and the kind then comes from the first value.
    switch (adoType) {
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
        declaredInt_ = QMetaType::Int;
        break;
    case 20:
    case 21:
        declaredInt_ = QMetaType::LongLong;
        break;
    case 133:
        dateKind_ = Kind::Date;
        break;
    case 7:
    case 135:
        dateKind_ = Kind::DateTime;
        break;
    default:
        break;
    }
}

void Column::start(Kind k, const QVariant& first)
{
    kind_ = k;
    if (k == Kind::Int32 || k == Kind::Int64)
        intType_ = declaredInt_ && k == Kind::Int32 ? declaredInt_ : first.typeId();
    for (std::size_t r = 0; r < size_; ++r) // the nulls that came before
        pushDefault();
}

void Column::newRow()
{
    // Adds a zeroed null word at rows 0, 64, 128 and so on, before the row is stored.
    if ((size_ & 63) == 0)
        nulls_.push_back(0);
}

// A text of a QVariant holding one, else nothing.
static const QString* textOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
}

void Column::append(const QVariant& v)
{
    newRow();
    const std::size_t row = size_;
    // The common case first: a value of the type the column already holds.
    const int t = v.typeId();
    if (kind_ == Kind::Text && t == QMetaType::QString && !v.isNull()) {
        text_.push_back(*static_cast<const QString*>(v.constData()));
        ++size_;
        return;
    }
    if (kind_ == Kind::Double && t == QMetaType::Double && !v.isNull()) {
        f64_.push_back(*static_cast<const double*>(v.constData()));
        ++size_;
        return;
    }
    // While the column is still Empty a null stores nothing but its bit; start or putStamp later
    // fill those rows with defaults.
    if (v.isNull()) {
        if (kind_ != Kind::Empty)
            pushDefault();
        ++size_;
        setNull(row, true);
        return;
    }
    // Date texts are tried before the kind is chosen, so a date column whose engine hands back
    // text still stores stamps.
    if (const QString* text = textOf(v); text && storeDateText(*text, row, true)) {
        ++size_;
        return;
    }
    if (kind_ == Kind::Empty)
        start(kindOf(v), v); // fills in the nulls that came before
    // When the value does not fit, the column is widened once and the value is stored again into
    // the widened storage.
    if (!store(v, row, true)) {
        widenFor(kindOf(v));
        store(v, row, true);
    }
    ++size_;
}

void Column::appendColumn(Column&& o)
{
    if (o.size_ == 0)
        return;
    const bool sameKind = kind_ == o.kind_ && intType_ == o.intType_;
    // Chunks can only be moved whole when this column ends on a chunk boundary and both columns
    // hold the same kind and integer type; otherwise the rows are copied one by one.
    if ((size_ & kChunkMask) != 0 || !sameKind) {
        for (std::size_t r = 0; r < o.size_; ++r)
            append(o.get(r));
        return;
    }
    switch (kind_) {
    case Kind::Int32:
        i32_.splice(std::move(o.i32_));
        break;
    case Kind::Int64:
    case Kind::Date:
    case Kind::DateTime:
        i64_.splice(std::move(o.i64_));
        break;
    case Kind::Double:
        f64_.splice(std::move(o.f64_));
        break;
    case Kind::Bool:
        b_.splice(std::move(o.b_));
        break;
    case Kind::Text:
        text_.splice(std::move(o.text_));
        break;
    case Kind::Variant:
        var_.splice(std::move(o.var_));
        break;
    case Kind::Empty:
        break;
    }
    // A whole chunk is a whole number of null words, so the other's words follow these as they are.
    nulls_.insert(nulls_.end(), o.nulls_.begin(), o.nulls_.end());
    size_ += o.size_;
    nullCount_ += o.nullCount_;
    // Leaves the source empty, since its chunks now belong to this column.
    o = Column();
}

// The typed appends are fast paths: they return false without touching the column when its kind
// differs, so the caller can fall back to append. Their null bit stays 0 from newRow.
bool Column::appendInt(std::int32_t v)
{
    if (kind_ != Kind::Int32)
        return false;
    newRow();
    i32_.push_back(v);
    ++size_;
    return true;
}

bool Column::appendDouble(double v)
{
    if (kind_ != Kind::Double)
        return false;
    newRow();
    f64_.push_back(v);
    ++size_;
    return true;
}

bool Column::appendUtf8(const char* text, std::size_t bytes)
{
    if (kind_ != Kind::Text)
        return false;
    newRow();
    bool ascii = true;
    // ASCII bytes have the same values in Latin-1 and UTF-16, so all-ASCII text skips UTF-8
    // decoding.
    for (std::size_t i = 0; i < bytes && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii)
        text_.push_back(QLatin1String(text, qsizetype(bytes)));
    else
        text_.push_back(QString::fromUtf8(text, qsizetype(bytes)));
    ++size_;
    return true;
}

bool Column::appendText(QStringView text)
{
    if (kind_ != Kind::Text)
        return false;
    newRow();
    text_.push_back(text);
    ++size_;
    return true;
}

bool Column::appendStamp(qint64 stamp)
{
    // Only a column declared as date-time takes raw stamps, and only while it is still Empty or
    // already DateTime.
    if (dateKind_ != Kind::DateTime || (kind_ != Kind::Empty && kind_ != Kind::DateTime))
        return false;
    newRow();
    putStamp(stamp, size_, true);
    ++size_;
    return true;
}

bool Column::appendDateText(QStringView text)
{
    qint64 stamp;
    if (!takesDates() || !parseDateText(text, stamp))
        return false; // nothing appended
    newRow();
    putStamp(stamp, size_, true);
    ++size_;
    return true;
}

// The value does not fit the column's kind: widen once (integers to 64 bits or to doubles, dates
// to date-times), or keep plain QVariants from now on.
void Column::widenFor(Kind k)
{
    if (kind_ == Kind::Int32 && k == Kind::Int64)
        widenToInt64();
    else if ((kind_ == Kind::Int32 || kind_ == Kind::Int64) && k == Kind::Double)
        toDouble();
    else if (kind_ == Kind::Date && k == Kind::DateTime)
        kind_ = Kind::DateTime; // same stamps, handed back with their time
    else
        toVariant();
}

// A date field takes the texts the engines hand back for dates ("yyyy-MM-dd HH:mm:ss", or day first)
// as dates, without building a QDateTime for each.
bool Column::takesDates() const
{
    return dateKind_ != Kind::Empty &&
           (kind_ == Kind::Empty || kind_ == Kind::Date || kind_ == Kind::DateTime);
}

bool Column::storeDateText(QStringView text, std::size_t row, bool appending)
{
    qint64 stamp;
    if (!takesDates() || !parseDateText(text, stamp))
        return false;
    putStamp(stamp, row, appending);
    return true;
}

void Column::putStamp(qint64 stamp, std::size_t row, bool appending)
{
    // An Empty column takes its declared date kind here and gets defaults for the null rows before
    // this one.
    if (kind_ == Kind::Empty) {
        kind_ = dateKind_;
        for (std::size_t r = 0; r < size_; ++r)
            pushDefault();
    }
    // A stamp with a time of day turns a Date column into DateTime; the stamps already stored stay
    // as they are.
    if (kind_ == Kind::Date && stamp % kMsPerDay != 0)
        kind_ = Kind::DateTime;
    if (appending)
        i64_.push_back(stamp);
    else
        i64_[row] = stamp;
}

void Column::set(std::size_t row, const QVariant& v)
{
    // A null only sets the bit; the old value stays in storage and is hidden by isNull. row must
    // be below size_.
    if (v.isNull()) {
        setNull(row, true);
        return;
    }
    if (const QString* text = textOf(v); text && storeDateText(*text, row, false)) {
        setNull(row, false);
        return;
    }
    if (kind_ == Kind::Empty)
        start(kindOf(v), v);
    if (!store(v, row, false)) {
        widenFor(kindOf(v));
        store(v, row, false);
    }
    setNull(row, false);
}

// Stores v at row (appending when asked); false when v does not fit the column's kind.
bool Column::store(const QVariant& v, std::size_t row, bool appending)
{
    auto put = [&](auto& vec, auto value) {
        if (appending)
            vec.push_back(value);
        else
            vec[row] = value;
    };
    const int t = v.typeId();
    switch (kind_) {
    case Kind::Int32: {
        if (t != QMetaType::Int && t != QMetaType::LongLong)
            return false;
        const qlonglong x = v.toLongLong();
        if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max())
            return false;
        put(i32_, std::int32_t(x));
        return true;
    }
    case Kind::Int64:
        if (t != QMetaType::Int && t != QMetaType::LongLong)
            return false;
        put(i64_, qint64(v.toLongLong()));
        return true;
    case Kind::Double:
        if (t == QMetaType::Double) {
            put(f64_, *static_cast<const double*>(v.constData()));
            return true;
        }
        if (t == QMetaType::Int || t == QMetaType::LongLong) {
            const qlonglong x = v.toLongLong();
            // Doubles hold every integer only up to 2^53 in magnitude, so larger integers are
            // refused and the column goes to QVariants instead.
            if (std::llabs(x) > (qlonglong{1} << 53))
                return false;
            put(f64_, double(x));
            return true;
        }
        return false;
    case Kind::Bool:
        if (t != QMetaType::Bool)
            return false;
        put(b_, std::uint8_t(v.toBool()));
        return true;
    case Kind::Text:
        if (t != QMetaType::QString)
            return false;
        if (appending)
            text_.push_back(*static_cast<const QString*>(v.constData()));
        else
            text_.set(row, *static_cast<const QString*>(v.constData()));
        return true;
    case Kind::Date:
    case Kind::DateTime: {
        if (t == QMetaType::QDate) {
            const QDate d = v.toDate();
            if (!d.isValid())
                return false;
            put(i64_, stampOf(d));
            return true;
        }
        // A QDateTime into a Date column is refused, so widenFor turns the column into DateTime
        // and the value is stored with its time.
        if (t == QMetaType::QDateTime && kind_ == Kind::DateTime) {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid() || dt.timeSpec() != Qt::LocalTime)
                return false;
            put(i64_, stampOf(dt.date(), dt.time()));
            return true;
        }
        return false;
    }
    case Kind::Variant:
        put(var_, v);
        return true;
    case Kind::Empty:
        return false;
    }
    return false;
}

void Column::widenToInt64()
{
    // Copies every 32-bit value into a new 64-bit vector and switches the kind; the values are
    // unchanged.
    Chunked<qint64> wide;
    wide.reserve(size_);
    for (std::size_t r = 0; r < i32_.size(); ++r)
        wide.push_back(i32_[r]);
    i32_.clear();
    i64_ = std::move(wide);
    kind_ = Kind::Int64;
    intType_ = QMetaType::LongLong;
}

// Integers become doubles in place of the integer storage; 64-bit values above 2^53 lose precision
// here.
void Column::toDouble()
{
    Chunked<double> d;
    d.reserve(size_);
    if (kind_ == Kind::Int32) {
        for (std::size_t r = 0; r < i32_.size(); ++r)
            d.push_back(i32_[r]);
    } else {
        for (std::size_t r = 0; r < i64_.size(); ++r)
            d.push_back(double(i64_[r]));
    }
    i32_.clear();
    i64_.clear();
    f64_ = std::move(d);
    kind_ = Kind::Double;
}

void Column::toVariant()
{
    // Rows being appended are not stored yet: materialise only what is.
    std::size_t stored = 0;
    switch (kind_) {
    case Kind::Int32:
        stored = i32_.size();
        break;
    case Kind::Int64:
    case Kind::Date:
    case Kind::DateTime:
        stored = i64_.size();
        break;
    case Kind::Double:
        stored = f64_.size();
        break;
    case Kind::Bool:
        stored = b_.size();
        break;
    case Kind::Text:
        stored = text_.size();
        break;
    case Kind::Variant:
    case Kind::Empty:
        return;
    }
    Chunked<QVariant> vars;
    vars.reserve(size_);
    for (std::size_t r = 0; r < stored; ++r)
        vars.push_back(isNull(r) ? QVariant() : get(r));
    i32_.clear();
    i64_.clear();
    f64_.clear();
    b_.clear();
    text_.clear();
    var_ = std::move(vars);
    kind_ = Kind::Variant;
}

// Requires at least one row. Clearing the null bit first keeps nullCount_ right. The word is
// dropped when size_ returns to a multiple of 64, mirroring newRow.
void Column::popBack()
{
    const std::size_t row = size_ - 1;
    setNull(row, false);
    switch (kind_) {
    case Kind::Int32:
        i32_.pop_back();
        break;
    case Kind::Int64:
    case Kind::Date:
    case Kind::DateTime:
        i64_.pop_back();
        break;
    case Kind::Double:
        f64_.pop_back();
        break;
    case Kind::Bool:
        b_.pop_back();
        break;
    case Kind::Text:
        text_.pop_back();
        break;
    case Kind::Variant:
        var_.pop_back();
        break;
    case Kind::Empty:
        break;
    }
    --size_;
    if ((size_ & 63) == 0)
        nulls_.pop_back();
}

QVariant Column::get(std::size_t row) const
{
    if (isNull(row))
        return {};
    switch (kind_) {
    case Kind::Int32:
        // Int32 storage is handed back as a 64-bit value when the declared or first value's type
        // was 64-bit.
        if (intType_ == QMetaType::LongLong)
            return QVariant(qlonglong(i32_[row]));
        return QVariant(int(i32_[row]));
    case Kind::Int64:
        return QVariant(qlonglong(i64_[row]));
    case Kind::Double:
        return QVariant(f64_[row]);
    case Kind::Bool:
        return QVariant(bool(b_[row]));
    case Kind::Text:
        return QVariant(text_.at(row).toString());
    case Kind::Date:
        return QVariant(dateOfStamp(i64_[row]));
    case Kind::DateTime:
        return QVariant(dateTimeOfStamp(i64_[row]));
    case Kind::Variant:
        return var_[row];
    case Kind::Empty:
        return {};
    }
    return {};
}

bool Column::numberAt(std::size_t row, double& out) const
{
    switch (kind_) {
    case Kind::Int32:
        out = i32_[row];
        return true;
    case Kind::Int64:
        out = double(i64_[row]);
        return true;
    case Kind::Double:
        out = f64_[row];
        return true;
    case Kind::Bool:
        // True counts as -1, the same value that boolAt reads back as true.
        out = b_[row] ? -1 : 0;
        return true;
    // Text counts as a number only when all of it, trimmed, converts; dates and empty columns give
    // no number.
    case Kind::Text: {
        bool ok = false;
        out = text_.at(row).trimmed().toDouble(&ok);
        return ok;
    }
    case Kind::Variant: {
        const QVariant& v = var_[row];
        if (v.typeId() == QMetaType::Bool) {
            out = v.toBool() ? -1 : 0;
            return true;
        }
        bool ok = false;
        out = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        return ok;
    }
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Empty:
        return false;
    }
    return false;
}

bool Column::stampAt(std::size_t row, qint64& out) const
{
    switch (kind_) {
    case Kind::Date:
    case Kind::DateTime:
        out = i64_[row];
        return true;
    case Kind::Text:
        return parseDateText(text_.at(row), out);
    case Kind::Variant: {
        const QVariant& v = var_[row];
        switch (v.typeId()) {
        case QMetaType::QDate:
            if (!v.toDate().isValid())
                return false;
            out = stampOf(v.toDate());
            return true;
        case QMetaType::QDateTime: {
            // Unlike store, which refuses non-local date-times, this converts them to local time
            // before stamping them.
            const QDateTime dt = v.toDateTime().toLocalTime();
            if (!dt.isValid())
                return false;
            out = stampOf(dt.date(), dt.time());
            return true;
        }
        case QMetaType::QString:
            return parseDateText(v.toString(), out);
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

bool Column::boolAt(std::size_t row, bool& out) const
{
    switch (kind_) {
    case Kind::Bool:
        out = b_[row];
        return true;
    case Kind::Int32:
        out = i32_[row] != 0;
        return true;
    case Kind::Int64:
        out = i64_[row] != 0;
        return true;
    case Kind::Double:
        out = f64_[row] != 0;
        return true;
    case Kind::Text:
    case Kind::Variant: {
        QString scratch;
        const QStringView t = textAt(row, scratch).trimmed();
        // Besides "true" and "false", the texts "-1", "1" and "0" are accepted; anything else
        // gives no value.
        if (compareText(t, u"true") == 0 || t == u"-1" || t == u"1") {
            out = true;
            return true;
        }
        if (compareText(t, u"false") == 0 || t == u"0") {
            out = false;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// A Text column returns a view into its own storage with no copy; other kinds convert into
// scratch, which must outlive the returned view.
QStringView Column::textAt(std::size_t row, QString& scratch) const
{
    if (kind_ == Kind::Text)
        return text_.at(row);
    scratch = get(row).toString();
    return scratch;
}

} // namespace db::detail
