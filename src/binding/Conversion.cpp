/*
 * Converts between control texts and field values. Going in, conversionTipoCampo chooses a
 * conversion by the field's ADO type: numbers are read through valMostrado and val and
 * range-checked by redondeaEntero, and dates are read through leeFecha. Going out, textoRegional,
 * textoDecimal and formatoMoneda write values with "." as the decimal point, handling the common
 * kinds directly and passing the rest to the vb runtime's CStr and Format. Failures throw
 * vb::Error: 6 for overflow, 13 for a type mismatch.
 */
#include "binding/Conversion.h"

#include "platform/db/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

namespace q {

namespace {

QString separadorRegional()
{
    return QLocale().decimalPoint();
}

// Strict reading of a whole text as a number, "." or the regional separator as the decimal point.
std::optional<double> numeroEstricto(const QString& texto)
{
    return vb::parseNumber(texto);
}

[[noreturn]] void tipoIncorrecto()
{
    throw vb::Error(vb::errTypeMismatch);
}

} // namespace

double val(const QString& texto)
{
    return vb::Val(texto);
}

double valMostrado(const QString& texto)
{
    const QString sep = separadorRegional();
    // Only a comma-locale text with a comma and no dot is rewritten, as "1,50" to "1.50", giving
    // 1.5; only the first comma changes. "1.234,5" keeps its dot, so val reads 1.234.
    if (sep == QLatin1String(".") || texto.contains(QLatin1Char('.')) || !texto.contains(sep))
        return val(texto);
    QString t = texto;
    t.replace(t.indexOf(sep), sep.size(), QLatin1String("."));
    return val(t);
}

double redondeaEntero(double v, double min, double max)
{
    // -2.5 gives -2 and 3.5 gives 4; NaN fails both comparisons and so throws Overflow.
    const double r = std::nearbyint(v); // the default rounding mode: halves to the even neighbour
    if (!(r >= min && r <= max))
        throw vb::Error(vb::errOverflow);
    return r;
}

std::optional<QDateTime> leeFecha(const QString& texto)
{
    return vb::parseDate(texto);
}

namespace {
QString numeroConPunto(double d)
{
    // A whole number below 1e15 is printed through qint64, with no exponent and no decimals;
    // anything else gets 15 significant digits, so 0.1 gives "0.1".
    if (std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}
} // namespace

QString textoRegional(const QVariant& v)
{
    if (vb::isNull(v))
        return {};
    // The common kinds written here directly, as CStr writes them (the list loader converts every cell).
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::UChar: {
        // Codes, states and quantities repeat in every row: their texts are shared, not rebuilt.
        static const std::vector<QString> pequenos = [] {
            // The table is built once, on first use; the language makes this static initialisation
            // thread-safe.
            std::vector<QString> t(4096);
            for (int i = 0; i < 4096; ++i)
                t[i] = QString::number(i);
            return t;
        }();
        const qlonglong n = v.toLongLong();
        return n >= 0 && n < 4096 ? pequenos[std::size_t(n)] : QString::number(n);
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QDate f = dt.date();
        // A value dated 30/12/1899 is not written here; it falls through to vb::CStr.
        if (f == QDate(1899, 12, 30))
            break;
        const QTime h = dt.time();
        char buf[24];
        // The longest text, "dd/mm/yyyy hh:mm:ss", is 19 characters with a four-digit year, so it
        // fits in 24 along with the terminator.
        const int n = h == QTime(0, 0)
                          ? std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", f.day(), f.month(), f.year())
                          : std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", f.day(),
                                          f.month(), f.year(), h.hour(), h.minute(), h.second());
        return QString::fromLatin1(buf, n);
    }
    default:
        break;
    }
    return vb::CStr(v);
}

QString textoDecimal(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numeroConPunto(v.toDouble());
    case QMetaType::Bool:
        // Booleans follow the runtime's convention that True is -1.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default: {
        const auto d = numeroEstricto(v.toString());
        if (!d)
            tipoIncorrecto();
        return numeroConPunto(*d);
    }
    }
}

QString formatoMoneda(const QVariant& v, int minDec, int maxDec)
{
    // A text that does not read as a number throws Type mismatch before any formatting.
    if (v.typeId() == QMetaType::QString && !vb::parseNumber(v.toString()))
        tipoIncorrecto();
    // Plain amounts directly (a list formats two money cells per row): half away from zero on
    // the value's 15 significant digits, as Format does; anything else goes through Format.
    if (v.typeId() == QMetaType::Double && maxDec >= 0 && maxDec <= 5 && minDec <= maxDec) {
        const double d = v.toDouble();
        static constexpr qint64 potencias[] = {1, 10, 100, 1000, 10000, 100000};
        static constexpr double limites[] = {1e15, 1e14, 1e13, 1e12, 1e11, 1e10};
        // With maxDec 2, 12.345 gives x just under 1234.5; the relative 1e-15 term lifts it past
        // the half, so r = 1235 and the text is "12.35". Trailing zeros are dropped only down to
        // minDec, so 2.5 with (2, 5) gives "2.50". Negative values take the Format path.
        if (d >= 0 && d < limites[maxDec]) { // all 15 significant digits are shown
            const qint64 escala = potencias[maxDec];
            const long double x = static_cast<long double>(d) * escala;
            const qint64 r = static_cast<qint64>(std::floor(x + 0.5L + x * 1e-15L));
            QString dec = QString::number(r % escala).rightJustified(maxDec, QLatin1Char('0'));
            int largo = maxDec;
            while (largo > minDec && dec[largo - 1] == QLatin1Char('0'))
                --largo;
            dec.truncate(largo);
            QString texto = QString::number(r / escala);
            if (largo > 0)
                texto += QLatin1Char('.') + dec;
            return texto;
        }
    }
    return vb::Format(v, QStringLiteral("0.") + QString(minDec, QLatin1Char('0')) +
                             QString(std::max(maxDec - minDec, 0), QLatin1Char('#')));
}

int cintTexto(const QString& texto)
{
    const auto d = numeroEstricto(texto);
    if (!d)
        tipoIncorrecto();
    return static_cast<int>(redondeaEntero(*d, -32768, 32767));
}

QVariant codigoComoCampo(const QString& codigo, int adoType)
{
    if (adoType == db::adVarChar || adoType == db::adVarWChar)
        return codigo;
    return cintTexto(codigo);
}

QVariant conversionTipoCampo(TipoControl tipo, const QString& contenido, int adoType)
{
    // Empty content is read as one blank, so numeric fields get 0 and a varchar field gets ""
    // after Trim.
    const QString c = contenido.isEmpty() ? QStringLiteral(" ") : contenido; // fncNulo
    switch (adoType) {
    case db::adSmallInt:
        return static_cast<int>(redondeaEntero(valMostrado(c), -32768, 32767));
    case db::adInteger:
        return static_cast<int>(redondeaEntero(valMostrado(c), -2147483648.0, 2147483647.0));
    case db::adSingle: {
        const double d = valMostrado(c);
        if (std::fabs(d) > FLT_MAX)
            throw vb::Error(vb::errOverflow);
        return static_cast<double>(static_cast<float>(d));
    }
    case db::adDouble:
        return valMostrado(c);
    case db::adCurrency: {
        const double d = valMostrado(c);
        if (std::fabs(d) > 922337203685477.0)
            throw vb::Error(vb::errOverflow);
        // Currency keeps four decimals, rounding half away from zero: 1.23456 becomes 1.2346.
        return std::round(d * 10000.0) / 10000.0;
    }
    case db::adTinyInt:
    case db::adUnsignedTinyInt:
        return static_cast<int>(redondeaEntero(valMostrado(c), 0, 255));
    case db::adDate: {
        const auto f = leeFecha(c);
        // A text that does not read as a date gives a null value instead of an error.
        return f ? QVariant(*f) : QVariant();
    }
    case db::adDBTimeStamp: {
        const auto f = leeFecha(c);
        // A caption goes as text; the column takes it only when it reads as a date.
        if (!f && tipo == TipoControl::Label)
            tipoIncorrecto();
        return f ? QVariant(*f) : QVariant();
    }
    case db::adNumeric: {
        // This type reads strictly, so "12abc" throws Type mismatch where val would give 12; empty
        // content gives 0 without being read.
        if (contenido.isEmpty())
            return 0;
        const auto d = numeroEstricto(contenido);
        if (!d)
            tipoIncorrecto();
        // The number is stored as its decimal text, so 1.5 becomes "1.5".
        return textoDecimal(*d);
    }
    case db::adVarChar:
        return vb::Trim(c); // blanks only: tabs and line breaks are kept
    default:
        return c;
    }
}

} // namespace q
