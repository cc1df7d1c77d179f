#include "refdb/RefDb.h"

namespace refdb {

// Stored as given until the tool-side inverse of the program's cipher is wired in here.
QString cifrarConexion(const QString& plano)
{
    return plano;
}

} // namespace refdb
