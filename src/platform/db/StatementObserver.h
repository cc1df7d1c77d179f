#pragma once
// Sees every statement a connection runs, with the database it runs on (the embedded engine's
// catalog file, the data source otherwise): what a test uses to tell which database a window
// reached. Empty (the default): nothing watches.
#include <QString>
#include <functional>

namespace db {

using StatementObserver = std::function<void(const QString& database, const QString& sql)>;
void setStatementObserver(StatementObserver observer);

} // namespace db
