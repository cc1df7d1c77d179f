#pragma once
// The criteria and order texts of record sets, compiled once against the set's fields and then
// evaluated per row or per chunk of rows:
//   criteria := term { OR term }        term := factor { AND factor }
//   factor   := "(" criteria ")" | operand ( op value | LIKE 'pattern' | IS [NOT] NULL )
//   operand  := Name | [Name with blanks] | ccur(format(operand, '0.00')) | ccur(operand)
//   value    := number | 'text' (quotes doubled inside) | #date# | True | False | Null
//   order    := name [ASC|DESC] { "," name [ASC|DESC] }
// Texts compare without regard to case; a Null field satisfies only Is Null (and "= Null").
#include "platform/db/ColumnStore.h"
#include "platform/db/Recordset.h"

#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace db::detail {

class Predicate {
public:
    virtual ~Predicate() = default;
    virtual bool row(std::size_t r) const = 0;
    // Rows [first, first + count), all inside one chunk: out[i] is 1 when row first + i passes.
    virtual void batch(std::size_t first, std::size_t count, std::uint8_t* out) const = 0;
};

// Throws vb::Error 3001 for a text it cannot read, 3265 for a field the set lacks. `single` admits
// one comparison only (Find).
std::unique_ptr<Predicate> compileCriteria(QStringView text, const std::vector<FieldInfo>& fields,
                                           const std::vector<Column>& columns, bool single);

// Rows [0, rowCount) that pass, in storage order, as a byte per row.
std::vector<std::uint8_t> evaluateAll(const Predicate& p, std::size_t rowCount);

struct SortKey {
    int field = 0;
    bool descending = false;
};

// Throws 3001 for an unreadable text, 3265 for an unknown field; empty text gives no keys.
std::vector<SortKey> parseSort(QStringView text, const std::vector<FieldInfo>& fields);

// Row numbers [0, rowCount) in the order of the keys, ties kept in storage order.
std::vector<int> sortRows(const std::vector<SortKey>& keys, const std::vector<FieldInfo>& fields,
                          const std::vector<Column>& columns, std::size_t rowCount);

int findField(QStringView name, const std::vector<FieldInfo>& fields);

} // namespace db::detail
