#include "refdb/RefDb.h"

#include <QDir>
#include <stdexcept>

namespace refdb {

void crearDemo(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
}

} // namespace refdb
