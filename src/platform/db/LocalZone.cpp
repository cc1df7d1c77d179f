#include "platform/db/LocalZone.h"

#include <QByteArray>

namespace db {

void keepLocalZone()
{
    // Qt and the C library both read ":/etc/localtime" as the system's default zone.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace db
