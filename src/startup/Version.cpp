#include "startup/Version.h"

namespace q {

VersionPrograma versionPrograma()
{
    return {QUORVALINDO_VERSION_MAJOR, QUORVALINDO_VERSION_MINOR, QUORVALINDO_VERSION_PATCH};
}

QString fncTextoVersion(const VersionPrograma& v)
{
    auto tres = [](int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); };
    return QStringLiteral("Versión ") + tres(v.mayor) + u'.' + tres(v.menor) + u'.' + tres(v.revision);
}

QString fncVersionTitulo(const VersionPrograma& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.mayor).arg(v.menor).arg(v.revision);
}

bool fncVersionAnterior(const QString& cliente, const QString& minima)
{
    // Character codes, not numbers: the minimum in the database is written in the client's own form.
    return QString::compare(cliente, minima, Qt::CaseSensitive) < 0;
}

} // namespace q
