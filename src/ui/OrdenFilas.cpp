#include "ui/OrdenFilas.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"

#include <QCollator>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

// The forms the lists show, "dd/mm/yyyy" and "dd/mm/yyyy hh:mm[:ss]", read without the general
// parser: the same key claveFecha takes from it (QDate's day number, proleptic Gregorian, no year
// 0, plus the fraction of the day).
bool fechaLista(const QString& s, double& serial)
{
    const qsizetype largo = s.size();
    if ((largo != 10 && largo != 16 && largo != 19) || s.at(2) != u'/' || s.at(5) != u'/')
        return false;
    auto par = [&](int i) {
        const int a = digito(s.at(i)), b = digito(s.at(i + 1));
        return a < 0 || b < 0 ? -1 : a * 10 + b;
    };
    const int d = par(0), m = par(3), siglo = par(6), resto = par(8);
    if (d < 0 || m < 0 || siglo < 0 || resto < 0)
        return false;
    const int y = siglo * 100 + resto;
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    static constexpr int diasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > diasMes[m - 1] + (m == 2 && bisiesto ? 1 : 0))
        return false;
    int segundos = 0;
    if (largo > 10) {
        const int h = par(11), mi = par(14), se = largo == 19 ? par(17) : 0;
        if (s.at(10) != u' ' || s.at(13) != u':' || (largo == 19 && s.at(16) != u':') || h < 0 || h > 23 ||
            mi < 0 || mi > 59 || se < 0 || se > 59)
            return false;
        segundos = (h * 60 + mi) * 60 + se;
    }
    // Days from 1 March of year 0 (March-based years put the leap day last), then to the
    // Julian day number.
    const int a = m <= 2 ? y - 1 : y;
    const int era = a / 400;
    const int yoe = a - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    serial = double(era * 146097 + doe + 1721120) + segundos * 1000 / 86400000.0;
    return true;
}

// A value key as an unsigned integer in the same order; 0 is kept for empty cells, which come
// first. -0 and 0 are one key.
quint64 ordenable(double v)
{
    if (v == 0)
        v = 0;
    quint64 b;
    std::memcpy(&b, &v, sizeof b);
    return (b >> 63) ? ~b : b | (quint64(1) << 63);
}

double desdeOrdenable(quint64 k)
{
    const quint64 b = (k >> 63) ? k & ~(quint64(1) << 63) : ~k;
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Stable LSD radix sort of the rows by key, one byte per pass; a byte all keys share costs no
// pass. Descending sorts the complemented keys, so equal keys keep their order there too.
std::vector<int> ordenRadix(const std::vector<quint64>& claves, int orden)
{
    const std::size_t n = claves.size();
    std::vector<std::pair<quint64, int>> filas(n), otro(n);
    for (std::size_t i = 0; i < n; ++i)
        filas[i] = {orden == 1 ? ~claves[i] : claves[i], int(i)};
    std::vector<std::array<std::size_t, 256>> cuentas(8);
    for (auto& c : cuentas)
        c.fill(0);
    for (const auto& f : filas)
        for (int b = 0; b < 8; ++b)
            ++cuentas[std::size_t(b)][(f.first >> (8 * b)) & 0xff];
    for (int b = 0; b < 8 && n > 1; ++b) {
        auto& c = cuentas[std::size_t(b)];
        if (c[(filas.front().first >> (8 * b)) & 0xff] == n)
            continue;
        std::size_t suma = 0;
        for (auto& x : c) {
            const std::size_t k = x;
            x = suma;
            suma += k;
        }
        for (const auto& f : filas)
            otro[c[(f.first >> (8 * b)) & 0xff]++] = f;
        filas.swap(otro);
    }
    std::vector<int> indices;
    indices.reserve(n);
    for (const auto& f : filas)
        indices.push_back(f.second);
    return indices;
}

// Whole values within a short span (day numbers, counts): a stable counting sort on the value,
// empty cells in the first slot (the last one descending). False when the keys do not allow it.
bool ordenConteo(const std::vector<quint64>& claves, int orden, std::vector<int>& indices)
{
    constexpr double maxSpan = 1 << 20;
    double menor = 0, mayor = 0;
    bool hay = false;
    for (const quint64 k : claves) {
        if (k == 0)
            continue;
        const double v = desdeOrdenable(k);
        if (!std::isfinite(v) || std::floor(v) != v)
            return false;
        if (!hay || v < menor)
            menor = v;
        if (!hay || v > mayor)
            mayor = v;
        hay = true;
        if (mayor - menor >= maxSpan)
            return false;
    }
    const std::size_t span = std::size_t(mayor - menor) + 2;
    auto slot = [&](quint64 k) -> std::size_t {
        if (k == 0)
            return orden == 1 ? span - 1 : 0;
        const auto d = std::size_t(desdeOrdenable(k) - menor);
        return orden == 1 ? span - 2 - d : d + 1;
    };
    std::vector<int> inicio(span + 1, 0);
    for (const quint64 k : claves)
        ++inicio[slot(k) + 1];
    for (std::size_t i = 1; i <= span; ++i)
        inicio[i] += inicio[i - 1];
    indices.assign(claves.size(), 0);
    for (std::size_t i = 0; i < claves.size(); ++i)
        indices[std::size_t(inicio[slot(claves[i])]++)] = int(i);
    return true;
}

// The rows' order by their integer keys (0 for an empty cell), stable in both directions.
std::vector<int> ordenValores(const std::vector<quint64>& claves, int orden)
{
    std::vector<int> indices;
    if (ordenConteo(claves, orden, indices))
        return indices;
    return ordenRadix(claves, orden);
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
    if (fechaLista(celda, serial))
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
        // Values and empty cells only: one stable sort on an integer key, empty cells lowest.
        std::vector<quint64> valores;
        valores.reserve(claves.size());
        for (const Clave& c : claves)
            valores.push_back(c.clase == 0 ? 0 : ordenable(c.valor));
        return ordenValores(valores, orden);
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

Orden::Orden(int tipo, bool primeraColumna, int filas)
    : tipo_(tipo), primeraColumna_(primeraColumna), valores_(std::size_t(std::max(filas, 0)))
{
}

void Orden::poner(int fila, const QString& celda)
{
    double serial = 0;
    if (!textos_ && tipo_ == Fecha && fechaLista(celda, serial)) {
        valores_[std::size_t(fila)] = ordenable(serial);
        return;
    }
    Clave c = clave(celda, tipo_, primeraColumna_);
    if (!textos_ && c.clase != 2) {
        valores_[std::size_t(fila)] = c.clase == 0 ? 0 : ordenable(c.valor);
        return;
    }
    if (!textos_) {
        // The first text: from here on every row keeps its whole key (rows not seen yet are
        // written when they come).
        textos_ = true;
        claves_.reserve(valores_.size());
        for (const quint64 v : valores_)
            claves_.push_back(v == 0 ? Clave{} : Clave{1, desdeOrdenable(v), {}});
        valores_ = {};
    }
    claves_[std::size_t(fila)] = std::move(c);
}

std::vector<int> Orden::indices(int orden)
{
    if (textos_)
        return ordenClaves(claves_, orden);
    return ordenValores(valores_, orden);
}

std::vector<int> ordenFilas(const QStringList& celdas, int tipo, bool primeraColumna, int orden)
{
    Orden o(tipo, primeraColumna, int(celdas.size()));
    for (int i = 0; i < celdas.size(); ++i)
        o.poner(i, celdas[i]);
    return o.indices(orden);
}

} // namespace q::orden
