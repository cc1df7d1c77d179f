/*
 * Converts between QVariant values, numeric text and date serials, and reports failures by
 * throwing Error with an error code. Val reads the leading number of any text and stops at the
 * first character that cannot continue it, while parseNumber accepts a text only when all of it is
 * a number, and it falls back between the current locale and the C locale. CDbl dispatches on the
 * variant's type and hands text to parseNumber; CInt and CLng round that result half to even and
 * range-check it. CStr formats by type, and dates map to and from a serial counted in days from
 * 30/12/1899, with the time as a fraction of a day.
 */
#include "platform/vb/Conversion.h"

#include "platform/vb/Error.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vb {

namespace {

const QDateTime& serialEpoch()
{
    // Day 0 of the serial, built once on first use.
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch;
}

int digitValue(QChar c, int base)
{
    // Letters a to f match in either case; any other non-digit maps to 99 so it fails every base
    // up to 16, e.g. '9' in base 8 gives -1.
    const int v = c.isDigit() ? c.digitValue()
                  : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                      ? c.toLower().unicode() - 'a' + 10
                      : 99;
    return v < base ? v : -1;
}

// "&H..." / "&O..." from position i: hex and octal literals are 16-bit when they fit, else 32-bit.
std::optional<double> radixLiteral(const QString& s, qsizetype i, bool wholeText)
{
    if (i + 1 >= s.size() || s[i] != QLatin1Char('&'))
        return std::nullopt;
    const QChar kind = s[i + 1].toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0)
        return std::nullopt;
    quint64 value = 0;
    qsizetype j = i + 2;
    for (; j < s.size(); ++j) {
        const int d = digitValue(s[j], base);
        if (d < 0)
            break;
        value = value * base + d;
        // Anything past 32 bits throws at once instead of wrapping.
        if (value > 0xFFFFFFFFull)
            throw Error(errOverflow);
    }
    // No digits after the prefix, or trailing text when the whole string must be the literal,
    // means no literal.
    if (j == i + 2 || (wholeText && j != s.size()))
        return std::nullopt;
    // Values are reinterpreted as signed: "&HFFFF" gives -1 and "&H10000" gives 65536.
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

// Bool is excluded here; callers that accept it handle it first.
bool isNumericType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

template <typename T> T toWhole(const QVariant& value)
{
    const double r = roundHalfEven(CDbl(value));
    // A NaN fails both comparisons and so counts as an overflow; CInt of 32767.5 rounds to 32768
    // and throws.
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        throw Error(errOverflow);
    return T(r);
}

QString numberText(double d, int precision = 15)
{
    // Also catches negative zero, which compares equal to 0; toUpper turns the exponent into "E".
    if (d == 0)
        return QStringLiteral("0");
    return QString::number(d, 'g', precision).toUpper();
}

} // namespace

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    // Blanks are dropped anywhere in the text, so "1 2 3" reads as 123.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);

    // A radix prefix at the start wins, and any trailing text is ignored.
    if (auto radix = radixLiteral(s, 0, false))
        return *radix;

    std::string number;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    int digits = 0, wholeDigits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += char(c.unicode());
            ++digits;
            // Counts integer digits after any leading zeros; it is used only to tell an overflow
            // from an underflow below.
            if (!point && (wholeDigits > 0 || c != QLatin1Char('0')))
                ++wholeDigits;
        } else if (c == QLatin1Char('.') && !point) {
            number += '.';
            point = true;
        } else {
            // The first character that cannot continue the number ends it: "12abc" gives 12 and
            // "1.2.3" gives 1.2.
            break;
        }
    }
    // "abc", "-" and "" all give 0.
    if (digits == 0)
        return 0;
    int exponent = 0; // only to tell an overflow from an underflow
    // An exponent letter with no digits after it is ignored: "5e" gives 5.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        const bool negative = j < s.size() && s[j] == QLatin1Char('-');
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ++j;
        std::string exp;
        for (; j < s.size() && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9'); ++j) {
            exp += char(s[j].unicode());
            // The cap keeps the int from overflowing on long exponents.
            exponent = std::min(exponent * 10 + s[j].digitValue(), 100000);
        }
        if (!exp.empty()) {
            number += (negative ? "e-" : "e") + exp;
            exponent = negative ? -exponent : exponent;
        }
    }
    double result = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), result);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // "1e400" gives 1+400 > 0 and throws; "1e-400" gives 1-400 and underflows to 0.
        if (wholeDigits + exponent > 0)
            throw Error(errOverflow);
        return 0;
    }
    return result == 0 ? 0.0 : result; // no negative zero
}

double Val(const QVariant& value)
{
    if (isNull(value))
        throw Error(errInvalidNull);
    if (isNumericType(value.typeId()))
        return value.toDouble() == 0 ? 0.0 : value.toDouble();
    return Val(CStr(value));
}

double roundHalfEven(double x)
{
    // An exact half goes to the even neighbour: 2.5 gives 2*round(1.25) = 2 and 3.5 gives
    // 2*round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

std::optional<double> parseNumber(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // A text starting with '&' must be entirely a radix literal.
    if (s.startsWith(QLatin1Char('&')))
        return radixLiteral(s, 0, true);
    // Letters other than the exponent ones reject the text before any locale parse.
    for (QChar c : s)
        if (!c.isDigit() && !QStringLiteral(".,+-eEdD").contains(c))
            return std::nullopt;
    QString invariant = s;
    invariant.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    // The program writes "." as the decimal point; an operator under a decimal-comma locale
    // types "150,5". A text without "." is read the locale's way first.
    const bool localeComma = QLocale().decimalPoint() == QLatin1String(",");
    // Under a comma locale, "150,5" is read the locale's way first, while "1.5" is read by the C
    // locale first; each tries the other only if the first fails.
    const bool localeFirst = localeComma && !invariant.contains(QLatin1Char('.'));
    bool ok = false;
    double d = localeFirst ? QLocale().toDouble(invariant, &ok) : QLocale::c().toDouble(invariant, &ok);
    if (!ok && localeComma)
        d = localeFirst ? QLocale::c().toDouble(invariant, &ok) : QLocale().toDouble(invariant, &ok);
    if (!ok)
        return std::nullopt;
    // A parse that yields an infinity is treated as an overflow rather than a value.
    if (!std::isfinite(d))
        throw Error(errOverflow);
    return d == 0 ? 0.0 : d;
}

double CDbl(const QVariant& value)
{
    if (isNull(value))
        throw Error(errInvalidNull);
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isNumericType(id))
        return value.toDouble();
    if (id == QMetaType::QDateTime)
        return toDateSerial(value.toDateTime());
    if (id == QMetaType::QDate)
        return toDateSerial(QDateTime(value.toDate(), QTime(0, 0)));
    // Text converts only when all of it is a number; anything else falls through to a type
    // mismatch.
    if (id == QMetaType::QString || id == QMetaType::QByteArray) {
        if (auto d = parseNumber(value.toString()))
            return *d;
    }
    throw Error(errTypeMismatch);
}

qint16 CInt(const QVariant& value)
{
    return toWhole<qint16>(value);
}

qint32 CLng(const QVariant& value)
{
    return toWhole<qint32>(value);
}

QString CStr(const QVariant& value)
{
    if (isNull(value))
        throw Error(errInvalidNull);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return numberText(value.toDouble());
    case QMetaType::Float:
        // Seven significant digits for single precision.
        return numberText(value.toFloat(), 7); // single precision
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const bool hasTime = dt.time() != QTime(0, 0);
        // A time on the epoch's day prints alone, and midnight on any other day prints the date
        // alone.
        if (dt.date() == serialEpoch().date() && hasTime)
            return dt.toString(QStringLiteral("HH:mm:ss"));
        return dt.toString(hasTime ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    }
    default:
        return value.toString();
    }
}

double toDateSerial(const QDateTime& dt)
{
    const double days = double(serialEpoch().date().daysTo(dt.date()));
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the time still counts forward from the day's start: -1.25 is 29/12/1899 06:00.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromDateSerial(double serial)
{
    // More than three million days either way is an overflow.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        throw Error(errOverflow);
    const double days = std::trunc(serial);
    // The fraction is taken unsigned so that -1.25 splits into day -1 and a quarter day, undoing
    // toDateSerial.
    const double fraction = std::fabs(serial - days);
    const QDate date = serialEpoch().date().addDays(qint64(days));
    // Rounded to the nearest millisecond.
    const int ms = int(std::llround(fraction * 86400000.0));
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

} // namespace vb
