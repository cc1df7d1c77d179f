#include "startup/Version.h"

#include <QRegularExpression>
#include <vector>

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

namespace {

std::vector<qulonglong> numeros(const QString& texto)
{
    static const QRegularExpression digitos(QStringLiteral("[0-9]+"));
    std::vector<qulonglong> res;
    for (auto it = digitos.globalMatch(texto); it.hasNext();)
        res.push_back(it.next().captured().toULongLong());
    return res;
}

} // namespace

bool fncVersionAnterior(const QString& cliente, const QString& minima)
{
    const auto min = numeros(minima);
    if (min.empty())
        return false;
    auto cli = numeros(cliente);
    cli.resize(std::max(cli.size(), min.size()), 0);
    auto minCompleta = min;
    minCompleta.resize(cli.size(), 0);
    return cli < minCompleta;
}

} // namespace q
