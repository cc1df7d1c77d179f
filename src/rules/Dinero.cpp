/*
 * Money held as a 64-bit count of ten-thousandths; products and percentages go through a 128-bit
 * intermediate and round halves away from zero, and text output uses "." whatever the locale.
 */
#include "rules/Dinero.h"

#include "platform/vb/Conversion.h"

#include <cmath>

namespace reglas {

namespace {

// q / d rounded half away from zero (d > 0).
std::int64_t dividir(__int128 q, std::int64_t d)
{
    // Rounds the magnitude: 15 / 10 gives 2 and -15 / 10 gives -2.
    const __int128 mitad = d / 2;
    return static_cast<std::int64_t>(q >= 0 ? (q + mitad) / d : -((-q + mitad) / d));
}

} // namespace

Dinero Dinero::desdeDouble(double x)
{
    // Through the value's 15 significant digits, so that 150.745 (stored as 150.74499...) is the
    // amount that was written.
    const double escalado = std::stod(QString::number(x * 10000.0, 'g', 15).toStdString());
    return Dinero(static_cast<std::int64_t>(std::llround(escalado)));
}

Dinero Dinero::desdeVariant(const QVariant& v)
{
    if (vb::isNull(v))
        return {};
    if (v.typeId() == QMetaType::QString) {
        const std::optional<double> n = vb::parseNumber(v.toString());
        return n ? desdeDouble(*n) : Dinero();
    }
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? desdeDouble(x) : Dinero();
}

Dinero Dinero::desdeTexto(const QString& texto)
{
    // Whatever vb::Val throws becomes zero.
    try {
        return desdeDouble(vb::Val(texto));
    } catch (...) {
        return {};
    }
}

Dinero Dinero::centavos() const
{
    // 150.745 (1507450) gives 15075 hundreds, so 1507500, that is 150.75.
    return Dinero(dividir(d_, 100) * 100);
}

QString Dinero::texto() const
{
    const std::int64_t a = d_ < 0 ? -d_ : d_;
    QString s = QString::number(a / 10000);
    // 1507500 gives "150", then a remainder of 7500 padded to "7500" and trimmed to "75", so
    // "150.75".
    std::int64_t resto = a % 10000;
    if (resto != 0) {
        QString dec = QStringLiteral("%1").arg(resto, 4, 10, QLatin1Char('0'));
        while (dec.endsWith(u'0'))
            dec.chop(1);
        s += u'.' + dec;
    }
    return d_ < 0 ? u'-' + s : s;
}

Dinero operator*(Dinero a, Dinero b)
{
    // The product is in 10^-8 units, so dividing by 10000 brings it back to ten-thousandths.
    return Dinero(dividir(static_cast<__int128>(a.d_) * b.d_, 10000));
}

Dinero Dinero::productoEnCentavos(Dinero a, Dinero b)
{
    // Dividing by 10^6 lands directly on cents, which are then scaled back by 100.
    return Dinero(dividir(static_cast<__int128>(a.d_) * b.d_, 1000000) * 100);
}

Dinero Dinero::porciento(Dinero porcentaje) const
{
    // The divisor is 10000 for the percentage's scale times 100 for per cent: 1500 at 10 gives
    // 150.
    return Dinero(dividir(static_cast<__int128>(d_) * porcentaje.d_, 1000000));
}

} // namespace reglas
