/*
 * Implements a disconnected record set stored by column: each field owns a detail::Column with
 * `rows` values, and Impl layers a visible-row view, a cursor and a one-row edit buffer over that
 * storage. Without a filter or sort the view is implicit and a position equals a storage row.
 * setFilter and setSort build an explicit index list through rebuildView, and appendRow and
 * appendBlock extend that list piece by piece where they can. Cursor moves commit a pending edit
 * through update, which passes the buffer to an optional RowWriter before copying it into the
 * columns.
 */
#include "platform/db/Recordset.h"

#include "platform/db/ColumnStore.h"
#include "platform/db/Criteria.h"
#include "platform/vb/Error.h"

#include <algorithm>

namespace db {

using detail::Column;

struct Recordset::Impl {
    std::vector<FieldInfo> fields;
    std::vector<Column> cols;
    std::size_t rows = 0;

    // The visible rows in their order; without filter and sort every row in storage order.
    bool hasView = false;
    // Storage row numbers of the visible rows, in display order; these are read only while hasView
    // is true.
    std::vector<int> view;
    QString filterText;
    QString sortText;
    std::unique_ptr<detail::Predicate> filter;
    std::vector<detail::SortKey> sortKeys;

    int pos = 0; // -1 before the first visible row, count() after the last
    int pageSize = 10;

    enum class Edit { None, Changing, Adding };
    Edit edit = Edit::None;
    // A full copy of the row being edited; `assigned` marks the fields that setValue touched, so a
    // plain change writes back only those.
    std::vector<QVariant> buffer;
    std::vector<bool> assigned;
    std::size_t editRow = 0;
    // The cursor as it was before addNew, which cancelUpdate returns to.
    int posBeforeAdd = 0;
    std::shared_ptr<RowWriter> writer;

    int count() const { return hasView ? int(view.size()) : int(rows); }
    // Maps a visible position to a storage row, so the caller must pass 0 <= p < count().
    std::size_t rowAt(int p) const { return hasView ? std::size_t(view[std::size_t(p)]) : std::size_t(p); }
    bool hasCurrent() const { return pos >= 0 && pos < count(); }
    std::size_t currentRow() const
    {
        if (!hasCurrent())
            throw vb::Error(vb::errNoCurrentRecord);
        return rowAt(pos);
    }
    void checkField(int index) const
    {
        if (index < 0 || index >= int(fields.size()))
            throw vb::Error(vb::errItemNotFound);
    }
    int fieldOf(const QString& name) const
    {
        const int i = detail::findField(name, fields);
        if (i < 0)
            throw vb::Error(vb::errItemNotFound);
        return i;
    }

    // Reads come from the edit buffer only for the row under edit; every other row reads its
    // columns.
    bool editing(std::size_t row) const { return edit != Edit::None && editRow == row; }

    void rebuildView()
    {
        if (!filter && sortKeys.empty()) {
            hasView = false;
            view.clear();
            view.shrink_to_fit();
            return;
        }
        std::vector<int> base;
        if (!sortKeys.empty()) {
            // sortRows yields every storage row in order; the filter then prunes that list without
            // disturbing the order.
            base = detail::sortRows(sortKeys, fields, cols, rows);
        } else {
            base.resize(rows);
            for (std::size_t r = 0; r < rows; ++r)
                base[r] = int(r);
        }
        if (filter) {
            // One flag per storage row, indexed by storage row number, not by view position.
            const std::vector<std::uint8_t> pass = detail::evaluateAll(*filter, rows);
            std::size_t n = 0;
            // Compacts the list in place, since n never passes the read position; for example,
            // [3,0,2] with only rows 0 and 2 passing becomes [0,2].
            for (int r : base)
                if (pass[std::size_t(r)])
                    base[n++] = r;
            base.resize(n);
            base.shrink_to_fit();
        }
        view = std::move(base);
        hasView = true;
    }

    // Moving away from a row with pending changes stores them first.
    void commitPending(Recordset& rs)
    {
        if (edit != Edit::None)
            rs.update();
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

void Recordset::appendField(const QString& name, int type, int definedSize)
{
    d->fields.push_back(FieldInfo{name, type, definedSize});
    // The new column is filled with Null for every existing row, so all columns keep the same
    // length.
    d->cols.emplace_back(type);
    Column& c = d->cols.back();
    c.reserve(d->rows);
    for (std::size_t r = 0; r < d->rows; ++r)
        c.append(QVariant());
    // If a row is in edit, the buffer and flags grow too, so field indexes stay aligned with them.
    if (d->edit != Impl::Edit::None) {
        d->buffer.emplace_back();
        d->assigned.push_back(false);
    }
}

void Recordset::appendRow(std::vector<QVariant> values)
{
    // A row shorter than the field list is padded with Null; a longer one is refused.
    if (values.size() > d->fields.size())
        throw vb::Error(vb::errBadArguments);
    const bool wasEmpty = d->count() == 0;
    const std::size_t row = d->rows;
    for (std::size_t i = 0; i < d->cols.size(); ++i)
        d->cols[i].append(i < values.size() ? values[i] : QVariant());
    ++d->rows;
    // A sorted view has to be rebuilt so the new row lands in order, whereas an unsorted view only
    // appends the row if it passes the filter.
    if (d->hasView) {
        if (!d->sortKeys.empty()) {
            const bool current = d->hasCurrent();
            const bool atEnd = d->pos >= d->count();
            const std::size_t currentRow = current ? d->rowAt(d->pos) : 0;
            d->rebuildView();
            if (current)
                d->pos = int(std::find(d->view.begin(), d->view.end(), int(currentRow)) - d->view.begin());
            else if (atEnd) // stays past the last row, wherever the new row sorts
                d->pos = d->count();
        } else if (!d->filter || d->filter->row(row)) {
            // For example, with 3 visible rows and pos 3 (EOF), pos becomes 4 and the cursor stays
            // at EOF instead of landing on the new row.
            if (d->pos == d->count()) // keep an end-of-file position past the new row
                ++d->pos;
            d->view.push_back(int(row));
        }
    }
    // The first row to become visible gets the cursor, even if an earlier find had left it at -1.
    if (wasEmpty && d->count() > 0)
        d->pos = 0;
}

RecordsetPtr Recordset::fromColumns(std::vector<FieldInfo> fields, std::vector<Column> columns,
                                    std::size_t rows)
{
    // Each field needs exactly one column, and each column exactly `rows` values; otherwise the
    // set is refused before anything is built.
    if (fields.size() != columns.size())
        throw vb::Error(vb::errBadArguments);
    for (const Column& c : columns)
        if (c.size() != rows)
            throw vb::Error(vb::errBadArguments);
    auto rs = std::make_shared<Recordset>();
    rs->d->fields = std::move(fields);
    rs->d->cols = std::move(columns);
    rs->d->rows = rows;
    return rs;
}

void Recordset::appendBlock(std::vector<Column> columns, std::size_t rows)
{
    if (columns.size() != d->cols.size())
        throw vb::Error(vb::errBadArguments);
    for (const Column& c : columns)
        if (c.size() != rows)
            throw vb::Error(vb::errBadArguments);
    if (rows == 0)
        return;
    // A pending edit is stored before the rows arrive, and before any rebuild moves the cursor.
    d->commitPending(*this);
    const bool wasEmpty = d->count() == 0;
    // The count() > 0 test keeps an empty set (pos 0 == count 0) from counting as EOF, so it lands
    // on the first new row instead.
    const bool atEnd = d->count() > 0 && d->pos >= d->count();
    const std::size_t first = d->rows;
    bool kindChanged = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const detail::Kind before = d->cols[i].kind();
        d->cols[i].appendColumn(std::move(columns[i]));
        // Notes whether taking in the new values changed any column's storage kind.
        kindChanged = kindChanged || d->cols[i].kind() != before;
    }
    d->rows += rows;
    if (d->hasView) {
        // A filter was compiled for the kinds its columns held; one that changed is compiled again.
        if (kindChanged && d->filter)
            d->filter = detail::compileCriteria(d->filterText, d->fields, d->cols, false);
        // A sorted view, or a filter recompiled for new kinds, needs a full rebuild; the cheaper
        // branches below only append.
        if (!d->sortKeys.empty() || kindChanged) {
            const bool current = d->hasCurrent();
            const std::size_t currentRow = current ? d->rowAt(d->pos) : 0;
            d->rebuildView();
            if (current)
                d->pos = int(std::find(d->view.begin(), d->view.end(), int(currentRow)) - d->view.begin());
        } else if (d->filter) {
            std::vector<std::uint8_t> pass(rows);
            for (std::size_t r = first; r < d->rows;) {
                // n runs to the next chunk boundary or the last new row, whichever comes first, so
                // each batch call stays within one chunk.
                const std::size_t n = std::min(detail::kChunkRows - (r & detail::kChunkMask), d->rows - r);
                // pass is indexed from `first`, so slot 0 belongs to the first new row.
                d->filter->batch(r, n, pass.data() + (r - first));
                r += n;
            }
            for (std::size_t r = 0; r < rows; ++r)
                if (pass[r])
                    d->view.push_back(int(first + r));
        } else {
            for (std::size_t r = first; r < d->rows; ++r)
                d->view.push_back(int(r));
        }
    }
    if (atEnd) // an end-of-file position stays past the last row
        d->pos = d->count();
    else if (wasEmpty && d->count() > 0)
        d->pos = 0;
}

void Recordset::reserveRows(std::size_t n)
{
    for (Column& c : d->cols)
        c.reserve(n);
}

int Recordset::fieldCount() const
{
    return int(d->fields.size());
}

const FieldInfo& Recordset::field(int index) const
{
    d->checkField(index);
    return d->fields[std::size_t(index)];
}

int Recordset::fieldIndex(const QString& name) const
{
    return detail::findField(name, d->fields);
}

int Recordset::recordCount() const
{
    return d->count();
}

bool Recordset::bof() const
{
    // An empty set is both BOF and EOF, whatever pos holds.
    return d->count() == 0 || d->pos < 0;
}

bool Recordset::eof() const
{
    return d->count() == 0 || d->pos >= d->count();
}

void Recordset::moveFirst()
{
    d->commitPending(*this);
    // On an empty set this leaves pos 0, which eof() reports as EOF.
    d->pos = 0;
}

void Recordset::moveLast()
{
    d->commitPending(*this);
    d->pos = d->count() == 0 ? 0 : d->count() - 1;
}

void Recordset::moveNext()
{
    // From the last row, moveNext lands on EOF (pos == count()); only a further move throws.
    if (eof())
        throw vb::Error(vb::errNoCurrentRecord);
    d->commitPending(*this);
    ++d->pos;
}

void Recordset::movePrevious()
{
    if (bof())
        throw vb::Error(vb::errNoCurrentRecord);
    d->commitPending(*this);
    --d->pos;
}

int Recordset::absolutePosition() const
{
    return d->hasCurrent() ? d->pos + 1 : 0;
}

void Recordset::setAbsolutePosition(int position)
{
    if (position < 1 || position > d->count())
        throw vb::Error(vb::errBadArguments);
    d->commitPending(*this);
    d->pos = position - 1;
}

QVariant Recordset::value(int index) const
{
    d->checkField(index);
    const std::size_t row = d->currentRow();
    if (d->editing(row))
        return d->buffer[std::size_t(index)];
    return d->cols[std::size_t(index)].get(row);
}

QVariant Recordset::value(const QString& name) const
{
    return value(d->fieldOf(name));
}

void Recordset::setValue(int index, const QVariant& v)
{
    d->checkField(index);
    const std::size_t row = d->currentRow();
    if (d->edit == Impl::Edit::None) {
        d->edit = Impl::Edit::Changing;
        d->editRow = row;
        d->buffer.resize(d->fields.size());
        for (std::size_t i = 0; i < d->fields.size(); ++i)
            d->buffer[i] = d->cols[i].get(row);
        d->assigned.assign(d->fields.size(), false);
    }
    d->buffer[std::size_t(index)] = v;
    d->assigned[std::size_t(index)] = true;
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    setValue(d->fieldOf(name), v);
}

void Recordset::setFilter(const QString& criteria)
{
    d->commitPending(*this);
    if (criteria.trimmed().isEmpty()) {
        d->filter.reset();
        d->filterText.clear();
    } else {
        // Compiled before anything changes: a text that cannot be read leaves the old filter in force.
        d->filter = detail::compileCriteria(criteria, d->fields, d->cols, false);
        d->filterText = criteria;
    }
    d->rebuildView();
    d->pos = 0;
}

const QString& Recordset::filter() const
{
    return d->filterText;
}

void Recordset::setSort(const QString& order)
{
    d->commitPending(*this);
    d->sortKeys = detail::parseSort(order, d->fields);
    d->sortText = d->sortKeys.empty() ? QString() : order;
    d->rebuildView();
    d->pos = 0;
}

const QString& Recordset::sort() const
{
    return d->sortText;
}

void Recordset::find(const QString& criteria, int skip, bool forward)
{
    // Compiled first, so unreadable criteria throw before a pending edit is stored or the cursor
    // moves.
    const auto p = detail::compileCriteria(criteria, d->fields, d->cols, true);
    d->commitPending(*this);
    const int n = d->count();
    int start;
    // Forward from BOF starts at row 0, backward from EOF at the last row, and the skip is then
    // applied; for example, pos 2 with skip 1 forward searches from row 3.
    if (forward)
        start = d->pos < 0 ? 0 : d->pos;
    else
        start = d->pos >= n ? n - 1 : d->pos;
    start += forward ? skip : -skip;
    if (forward) {
        // A negative skip can push the start below 0, so it is clamped; if nothing matches, pos
        // becomes n, which is EOF.
        for (int i = std::max(start, 0); i < n; ++i) {
            if (p->row(d->rowAt(i))) {
                d->pos = i;
                return;
            }
        }
        d->pos = n;
    } else {
        for (int i = std::min(start, n - 1); i >= 0; --i) {
            if (p->row(d->rowAt(i))) {
                d->pos = i;
                return;
            }
        }
        // A backward search that finds nothing leaves the cursor at BOF.
        d->pos = -1;
    }
}

void Recordset::setPageSize(int rows)
{
    if (rows < 1)
        throw vb::Error(vb::errBadArguments);
    d->pageSize = rows;
}

int Recordset::pageSize() const
{
    return d->pageSize;
}

int Recordset::pageCount() const
{
    // Ceiling division: 25 rows with page size 10 give 3 pages, and an empty set gives 0, so
    // setAbsolutePage always throws on it.
    return (d->count() + d->pageSize - 1) / d->pageSize;
}

void Recordset::setAbsolutePage(int page)
{
    if (page < 1 || page > pageCount())
        throw vb::Error(vb::errBadArguments);
    d->commitPending(*this);
    // For example, page 3 with size 10 puts the cursor at pos 20, the 21st visible row.
    d->pos = (page - 1) * d->pageSize;
}

int Recordset::absolutePage() const
{
    // For example, pos 20 with size 10 gives page 3.
    return d->hasCurrent() ? d->pos / d->pageSize + 1 : 0;
}

bool Recordset::isEditable() const
{
    return d->writer != nullptr;
}

void Recordset::addNew()
{
    d->commitPending(*this);
    d->posBeforeAdd = d->pos;
    const std::size_t row = d->rows;
    // The placeholder row goes to the end of storage and of the view, without being sorted or
    // filtered.
    for (Column& c : d->cols)
        c.append(QVariant());
    ++d->rows;
    if (d->hasView)
        d->view.push_back(int(row));
    d->pos = d->count() - 1;
    d->edit = Impl::Edit::Adding;
    d->editRow = row;
    d->buffer.assign(d->fields.size(), QVariant());
    d->assigned.assign(d->fields.size(), false);
}

void Recordset::update()
{
    if (d->edit == Impl::Edit::None)
        return;
    const bool isNew = d->edit == Impl::Edit::Adding;
    // A new row writes every field, whereas a change writes only the assigned ones, unless the
    // writer returned a full row.
    bool all = isNew;
    if (d->writer) {
        // A failed write leaves the row in edit, so the caller can retry or cancel.
        std::vector<QVariant> stored = d->writer->write(d->fields, d->buffer, d->assigned, isNew);
        // Only a returned row as wide as the field list replaces the buffer; any other size keeps
        // the values as edited.
        if (stored.size() == d->fields.size()) {
            d->buffer = std::move(stored);
            all = true;
        }
    }
    for (std::size_t i = 0; i < d->fields.size(); ++i)
        if (all || d->assigned[i])
            d->cols[i].set(d->editRow, d->buffer[i]);
    // The edit state is cleared only after the writer returned, so an exception from write keeps
    // the row in edit.
    d->edit = Impl::Edit::None;
    d->buffer.clear();
    d->assigned.clear();
}

void Recordset::cancelUpdate()
{
    // Cancelling an add removes the placeholder that addNew appended, which is last in both
    // storage and view.
    if (d->edit == Impl::Edit::Adding) {
        for (Column& c : d->cols)
            c.popBack();
        --d->rows;
        if (d->hasView)
            d->view.pop_back();
        // The cursor returns to where it was before addNew, clamped to count().
        d->pos = std::min(d->posBeforeAdd, d->count());
    }
    // Cancelling a change just drops the buffer, because the columns were never touched.
    d->edit = Impl::Edit::None;
    d->buffer.clear();
    d->assigned.clear();
}

void Recordset::setWriter(std::shared_ptr<RowWriter> writer)
{
    d->writer = std::move(writer);
}

} // namespace db
