#include "ui/OrdenFilas.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"

#include <QCollator>
#include <algorithm>
#include <limits>
#include <numeric>

namespace q::orden {

namespace {

Clave comoTexto(const QString& celda)
{
    if (celda.trimmed().isEmpty())
        return {0, 0, {}};
    return {2, 0, celda};
}

int digito(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9' ? int(u - u'0') : -1;
}

// "dd/mm/yyyy", the form the lists show, read without the general parser.
bool fechaCorta(const QString& s, double& serial)
{
    if (s.size() != 10 || s.at(2) != u'/' || s.at(5) != u'/')
        return false;
    int v[8];
    const int pos[8] = {0, 1, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i) {
        v[i] = digito(s.at(pos[i]));
        if (v[i] < 0)
            return false;
    }
    const int d = v[0] * 10 + v[1];
    const int m = v[2] * 10 + v[3];
    const int y = v[4] * 1000 + v[5] * 100 + v[6] * 10 + v[7];
    if (!QDate::isValid(y, m, d))
        return false;
    serial = double(QDate(y, m, d).toJulianDay());
    return true;
}

} // namespace

Clave claveNumero(const QString& celda, bool primeraColumna)
{
    if (primeraColumna) {
        try {
            return {1, vb::Val(celda), {}};
        } catch (const vb::Error&) {
            return comoTexto(celda);
        }
    }
    if (const auto n = vb::parseNumber(celda))
        return {1, *n, {}};
    return comoTexto(celda);
}

Clave claveFecha(const QString& celda)
{
    double serial = 0;
    if (fechaCorta(celda, serial))
        return {1, serial, {}};
    if (const auto d = vb::parseDate(celda))
        return {1, double(d->date().toJulianDay()) + d->time().msecsSinceStartOfDay() / 86400000.0, {}};
    return comoTexto(celda);
}

Clave claveTexto(const QString& celda)
{
    return comoTexto(celda);
}

Clave clave(const QString& celda, int tipo, bool primeraColumna)
{
    switch (tipo) {
    case Numero:
        return claveNumero(celda, primeraColumna);
    case Fecha:
        return claveFecha(celda);
    default:
        return claveTexto(celda);
    }
}

std::vector<int> ordenClaves(const std::vector<Clave>& claves, int orden)
{
    const bool hayTextos =
        std::any_of(claves.begin(), claves.end(), [](const Clave& c) { return c.clase == 2; });
    if (!hayTextos) {
        // Values and empty cells only: one contiguous sort on the value, empty cells lowest.
        std::vector<std::pair<double, int>> filas;
        filas.reserve(claves.size());
        for (std::size_t i = 0; i < claves.size(); ++i)
            filas.emplace_back(
                claves[i].clase == 0 ? -std::numeric_limits<double>::infinity() : claves[i].valor, int(i));
        if (orden == 1)
            std::stable_sort(filas.begin(), filas.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        else
            std::stable_sort(filas.begin(), filas.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> indices;
        indices.reserve(filas.size());
        for (const auto& f : filas)
            indices.push_back(f.second);
        return indices;
    }
    std::vector<int> indices(claves.size());
    std::iota(indices.begin(), indices.end(), 0);
    QCollator colacion;
    colacion.setCaseSensitivity(Qt::CaseInsensitive);
    auto menor = [&](int a, int b) {
        const Clave& x = claves[std::size_t(a)];
        const Clave& y = claves[std::size_t(b)];
        if (x.clase != y.clase)
            return x.clase < y.clase;
        if (x.clase == 1)
            return x.valor < y.valor;
        if (x.clase == 2)
            return colacion.compare(x.texto, y.texto) < 0;
        return false;
    };
    if (orden == 1)
        std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) { return menor(b, a); });
    else
        std::stable_sort(indices.begin(), indices.end(), menor);
    return indices;
}

std::vector<int> ordenFilas(const QStringList& celdas, int tipo, bool primeraColumna, int orden)
{
    std::vector<Clave> claves;
    claves.reserve(std::size_t(celdas.size()));
    for (const QString& c : celdas)
        claves.push_back(clave(c, tipo, primeraColumna));
    return ordenClaves(claves, orden);
}

} // namespace q::orden
