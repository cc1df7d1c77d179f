#pragma once
// Writes an editable set's changed rows back into the table its query read.
#include "platform/db/Connection.h"
#include "platform/db/SqlRewrite.h"

#include <memory>

namespace db {

// Rows are keyed on <Table>_ID and written on `connection` (inside its transaction when one is open).
std::shared_ptr<RowWriter> tableWriter(ConnectionPtr connection, TableName table);

} // namespace db
