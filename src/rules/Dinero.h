#pragma once
// Money as the insurer databases keep it: whole ten-thousandths (four decimals), exact. Amounts are
// brought to cents half away from zero, and written with "." and no trailing zeros, so that a value
// written into a box reads back the same under any locale.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace reglas {

class Dinero {
public:
    constexpr Dinero() = default;
    static constexpr Dinero desdeDiezmilesimos(std::int64_t d) { return Dinero(d); }
    static constexpr Dinero desdeCentavos(std::int64_t c) { return Dinero(c * 100); }
    static constexpr Dinero unidades(std::int64_t u) { return Dinero(u * 10000); }
    // A number rounded to four decimals, halves away from zero.
    static Dinero desdeDouble(double x);
    // A column's value: a number, or a text read as a number; Null, blank or not a number is 0.
    static Dinero desdeVariant(const QVariant& v);
    // The leading number of a text ("150.75", "1500abc"; "," is no decimal point): 0 when none.
    static Dinero desdeTexto(const QString& texto);

    constexpr std::int64_t diezmilesimos() const { return d_; }
    double toDouble() const { return static_cast<double>(d_) / 10000.0; }
    // Brought to cents, halves away from zero.
    Dinero centavos() const;
    // "1500", "150.75", "-0.5": "." as the decimal point, no grouping, no trailing zeros.
    QString texto() const;

    constexpr bool esCero() const { return d_ == 0; }
    friend constexpr auto operator<=>(Dinero, Dinero) = default;
    friend constexpr Dinero operator+(Dinero a, Dinero b) { return Dinero(a.d_ + b.d_); }
    friend constexpr Dinero operator-(Dinero a, Dinero b) { return Dinero(a.d_ - b.d_); }
    Dinero& operator+=(Dinero b)
    {
        d_ += b.d_;
        return *this;
    }
    friend constexpr Dinero operator*(Dinero a, std::int64_t n) { return Dinero(a.d_ * n); }
    friend constexpr Dinero operator*(std::int64_t n, Dinero a) { return Dinero(a.d_ * n); }
    // A product of two amounts (a unit's value by a number of units), to four decimals.
    friend Dinero operator*(Dinero a, Dinero b);
    // The product brought straight to cents (no rounding to four decimals on the way).
    static Dinero productoEnCentavos(Dinero a, Dinero b);
    // `porcentaje` per cent of the amount, to four decimals.
    Dinero porciento(Dinero porcentaje) const;

private:
    constexpr explicit Dinero(std::int64_t d) : d_(d) {}
    std::int64_t d_ = 0;
};

} // namespace reglas
