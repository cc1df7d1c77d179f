#pragma once
// The reference database: creates the main catalog and the insurer catalogs, with demo data,
// in a folder (one SQLite file per catalog).
#include <QString>

namespace refdb {

// Creates (or re-creates) the demo databases in `folder`. Throws std::runtime_error on failure.
void crearDemo(const QString& folder);

} // namespace refdb
