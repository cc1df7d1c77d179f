#pragma once
// The disconnected record set every query hands out: fields with ADO type numbers, rows of
// values (a null QVariant is Null), navigation, Filter/Sort/Find with the ADO criteria
// grammar, paging under the filter, and editable rows that write through a Connection.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

namespace detail {
class Column;
}

// ADO DataTypeEnum values the program meets.
enum AdoType : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adNumeric = 131,
    adChar = 129,
    adWChar = 130,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

struct FieldInfo {
    QString name;
    int type = adVarChar;
    int definedSize = 0;
};

// Writes an edited row back; supplied by the connection that opened the set for editing, so the
// write joins that connection's transaction. Returns the row as stored (a generated key filled in).
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual std::vector<QVariant> write(const std::vector<FieldInfo>& fields,
                                        const std::vector<QVariant>& row, const std::vector<bool>& assigned,
                                        bool isNew) = 0;
};

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>; // nullptr plays "Nothing"

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Building (loaders and in-memory sets). Fields first, then rows; the set starts on its first row.
    // Values go in as the engine hands them: integer fields (2, 3, 16, 17) hand back int whatever
    // integer came in (20: qlonglong); date fields (7, 135: QDateTime; 133: QDate) take date texts
    // ("yyyy-MM-dd HH:mm:ss", or day first "dd/mm/yyyy hh:mm:ss") without a QDateTime per value.
    // Values of one type per field are stored compactly; mixed types are kept as they came.
    void appendField(const QString& name, int type, int definedSize = 0);
    void appendRow(std::vector<QVariant> values);
    void reserveRows(std::size_t n);
    // A set over columns an engine filled directly (ColumnStore.h), one per field, `rows` values each.
    static RecordsetPtr fromColumns(std::vector<FieldInfo> fields, std::vector<detail::Column> columns,
                                    std::size_t rows);
    // Rows read after these (a set filled while it is in use), one column per field, `rows` values
    // each. The filter and the order in force take them in; the position stays on its row.
    void appendBlock(std::vector<detail::Column> columns, std::size_t rows);

    // Shape.
    int fieldCount() const;
    const FieldInfo& field(int index) const;   // throws vb::Error 3265 when out of range
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent

    // Rows visible under the filter.
    int recordCount() const;
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const; // 1-based; 0 when BOF or EOF
    void setAbsolutePosition(int position);

    // Current row. Throw vb::Error 3021 without a current row, 3265 for an unknown field.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    void setValue(int index, const QVariant& v);
    void setValue(const QString& name, const QVariant& v);

    // Criteria: "Campo = 'x' and Fecha >= #2024/01/31#", "Nombre like 'PE%'", "[Nro Orden] Is Null" ...
    // (grammar in Criteria.h). Texts compare without regard to case, and order as the Spanish desktop
    // does (accents beside their letter, ñ after n). "and" binds before "or".
    // Setting a filter moves to the first visible row; an empty or blank text removes it.
    // A criteria text that cannot be parsed throws vb::Error (3001), an unknown field 3265; either
    // leaves the filter in force.
    void setFilter(const QString& criteria);
    const QString& filter() const;
    // "Campo1 desc, Campo2" (stable); empty removes the order.
    void setSort(const QString& order);
    const QString& sort() const;
    // One comparison ("Campo = 'x'", "Campo like 'A%'"): moves to the first matching row from the
    // current one (skipping `skip` rows first) in the given direction; EOF/BOF when none matches.
    void find(const QString& criteria, int skip = 0, bool forward = true);

    // Paging under the filter.
    void setPageSize(int rows);
    int pageSize() const;
    int pageCount() const;
    void setAbsolutePage(int page); // 1-based; moves to the page's first row; 3001 outside 1..pageCount
    int absolutePage() const;       // 0 when BOF or EOF

    // Editable rows: only sets opened for editing (Connection::openEditable gives them a writer);
    // without a writer, AddNew/setValue/Update change the in-memory set only. Moving off a row with
    // pending changes updates it first; a failed write leaves the row in edit.
    bool isEditable() const;
    void addNew();
    void update(); // hands the row to the writer: INSERT or UPDATE keyed on <Table>_ID
    void cancelUpdate();
    void setWriter(std::shared_ptr<RowWriter> writer);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
