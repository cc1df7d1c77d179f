/*
 * Writes dates and numbers by pattern, always with "." and "," as separators. Format first handles
 * Null, the general formats and the named formats. It then uses isDatePattern to tell date
 * patterns from number patterns. Dates go through tokenize and formatDate. Numbers go through
 * section choice, parseNumberPattern, roundedDigits and assembly in formatNumber. All pattern
 * readers share tokenize, each with its own placeholder letters, so quotes and backslash escapes
 * behave the same everywhere.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace vb {

namespace {

// A pattern cut into placeholders and literal text.
struct Token {
    QString text;
    // Literal tokens hold text to copy; a placeholder token holds its lower-cased run of letters.
    bool literal = false;
};

// Neighbouring literal characters merge into one token, and a placeholder run merges only with the
// same letter. So "ddmm" gives "dd" and "mm", and "d/m" gives "d", "/", "m". An unclosed quote
// makes the rest of the pattern literal, and a trailing backslash writes nothing.
std::vector<Token> tokenize(const QString& pattern, const QString& placeholders)
{
    std::vector<Token> out;
    auto addLiteral = [&](QChar c) {
        if (out.empty() || !out.back().literal)
            out.push_back({{}, true});
        out.back().text += c;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            // The loop stops on the closing quote, and the outer loop's ++i steps past it.
            for (++i; i < pattern.size() && pattern[i] != QLatin1Char('"'); ++i)
                addLiteral(pattern[i]);
        } else if (c == QLatin1Char('\\')) {
            if (++i < pattern.size())
                addLiteral(pattern[i]);
        } else if (placeholders.contains(c.toLower())) {
            // a run of the same letter is one placeholder: "dd", "yyyy"
            if (!out.empty() && !out.back().literal && out.back().text.back().toLower() == c.toLower())
                out.back().text += c.toLower();
            else
                out.push_back({QString(c.toLower()), false});
        } else {
            addLiteral(c);
        }
    }
    return out;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    const auto tokens = tokenize(pattern, QStringLiteral("dmynhs"));
    // Indices of the placeholders only, to tell minutes from months.
    std::vector<std::size_t> fields;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (!tokens[i].literal)
            fields.push_back(i);
    // An "m" run counts as minutes when the placeholder before it is an hour or the one after it
    // is seconds; literals between them are ignored. So "hh:mm" writes minutes and "dd/mm/yyyy"
    // writes the month.
    auto isMinute = [&](std::size_t f) {
        return (f > 0 && tokens[fields[f - 1]].text.startsWith(QLatin1Char('h'))) ||
               (f + 1 < fields.size() && tokens[fields[f + 1]].text.startsWith(QLatin1Char('s')));
    };

    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    std::size_t f = 0;
    for (const Token& tok : tokens) {
        if (tok.literal) {
            out += tok.text;
            continue;
        }
        const QString& p = tok.text;
        // Any run of two or more letters pads to two digits, so "ddd" writes the same as "dd".
        const bool two = p.size() >= 2;
        switch (p[0].unicode()) {
        case 'd':
            out += two ? twoDigits(d.day()) : QString::number(d.day());
            break;
        case 'm':
            if (isMinute(f))
                out += two ? twoDigits(t.minute()) : QString::number(t.minute());
            else
                out += two ? twoDigits(d.month()) : QString::number(d.month());
            break;
        case 'n':
            out += two ? twoDigits(t.minute()) : QString::number(t.minute());
            break;
        // Three or more y write a four-digit year, and "yy" writes its last two digits (2024 gives
        // "24"). A single y writes the day of the year, so 1 February gives "32".
        case 'y':
            if (p.size() >= 3)
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            else if (two)
                out += twoDigits(d.year() % 100);
            else
                out += QString::number(d.dayOfYear());
            break;
        case 'h':
            out += two ? twoDigits(t.hour()) : QString::number(t.hour());
            break;
        case 's':
            out += two ? twoDigits(t.second()) : QString::number(t.second());
            break;
        }
        // f counts placeholders only, which keeps it a valid index into fields for isMinute.
        ++f;
    }
    return out;
}

// One section of a number pattern.
struct NumberPattern {
    QString prefix, suffix;
    int intZeros = 0;  // "0" places before the point
    int decZeros = 0;  // "0" places after it
    int decHashes = 0; // "#" places after it
    bool point = false;
    bool grouping = false;
    bool percent = false;
};

// Literal text goes to prefix until the first digit placeholder and to suffix after it. Before the
// point, only "0" counts, as a minimum width, because whole digits are always written in full. A
// second "." is kept as literal text. "%" both scales the value and is written where it stands.
// For "#,##0.00" the result is intZeros 1, grouping on, point on and decZeros 2.
NumberPattern parseNumberPattern(const QString& section)
{
    NumberPattern p;
    const auto tokens = tokenize(section, QStringLiteral("0#.,%"));
    bool seenDigit = false;
    for (const Token& tok : tokens) {
        if (tok.literal) {
            (seenDigit ? p.suffix : p.prefix) += tok.text;
            continue;
        }
        for (QChar c : tok.text) {
            switch (c.unicode()) {
            case '0':
            case '#':
                seenDigit = true;
                if (p.point)
                    (c == QLatin1Char('0') ? p.decZeros : p.decHashes)++;
                else if (c == QLatin1Char('0'))
                    ++p.intZeros;
                break;
            case '.':
                if (p.point)
                    (seenDigit ? p.suffix : p.prefix) += c;
                p.point = true;
                break;
            case ',':
                // A comma before the point turns grouping on; a comma after the point is dropped.
                if (!p.point)
                    p.grouping = true;
                break;
            case '%':
                p.percent = true;
                (seenDigit ? p.suffix : p.prefix) += c;
                break;
            }
        }
    }
    return p;
}

// |x| rounded half away from zero to `decimals` places on its 15 significant digits:
// the whole digits (no leading zeros) and exactly `decimals` fraction digits.
std::pair<std::string, std::string> roundedDigits(double x, int decimals)
{
    char buf[64];
    // Scientific notation with 14 fraction digits keeps 15 significant digits. For example, 1.005
    // is read as "1.00500000000000e+00", not as the binary value just below it.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const std::size_t e = sci.find('e');
    // digits holds those 15 digits without the point, and pointPos counts how many stand before
    // it: 1.005 gives "100500000000000" and pointPos 1.
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    int pointPos = std::stoi(sci.substr(e + 1)) + 1; // digits before the decimal point

    // keep counts the digits that stay. With 2 decimals, 1.005 keeps "100", and the following "5"
    // rounds it up to "101". A negative keep means the value is below a tenth of the last kept
    // place, so it becomes zero.
    const int keep = pointPos + decimals;
    if (keep < 0) {
        digits = "0";
        pointPos = 1;
    } else if (keep < int(digits.size())) {
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            // A carry turns trailing nines into zeros. A carry past the first digit adds a leading
            // 1 and moves the point: 9.996 with 2 decimals becomes "1000" with pointPos 2, written
            // as 10.00.
            for (; i >= 0 && digits[std::size_t(i)] == '9'; --i)
                digits[std::size_t(i)] = '0';
            if (i >= 0) {
                ++digits[std::size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    std::string whole, fraction;
    // When the point lies past the stored digits (1E+20), the whole part is padded with zeros. A
    // point before the first digit puts zeros ahead of the fraction: 0.05 has pointPos -1 and
    // gives fraction "05" with 2 decimals.
    if (pointPos > 0) {
        whole = digits.substr(0, std::min<std::size_t>(std::size_t(pointPos), digits.size()));
        whole.append(std::size_t(std::max(0, pointPos - int(digits.size()))), '0');
        if (std::size_t(pointPos) < digits.size())
            fraction = digits.substr(std::size_t(pointPos));
    } else {
        fraction = std::string(std::size_t(-pointPos), '0') + digits;
    }
    // The fraction is cut or zero-padded to exactly `decimals` digits; any digits beyond them were
    // already rounded.
    fraction.resize(std::size_t(decimals), '0');
    const std::size_t nz = whole.find_first_not_of('0');
    // Leading zeros are removed, so a value below one has an empty whole part; intZeros later
    // decides whether a "0" is written.
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
    return {whole, fraction};
}

QString formatNumber(double x, const QString& pattern)
{
    // A division by zero gives infinity here where the runtime stopped with an error: no number to write.
    if (!std::isfinite(x))
        throw Error(errOverflow);
    // Sections split on ";" outside quotes. A backslash carries the next character with it, so
    // "\;" stays literal inside its section. The quote marks stay in the section for tokenize.
    QStringList sections;
    {
        QString cur;
        bool quoted = false;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern[i];
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            if (c == QLatin1Char(';') && !quoted) {
                sections << cur;
                cur.clear();
                continue;
            }
            cur += c;
            if (c == QLatin1Char('\\') && i + 1 < pattern.size())
                cur += pattern[++i];
        }
        sections << cur;
    }
    QString section = sections[0];
    // The negative section is used only when it exists and is not empty. The zero section is used
    // only for an exact zero before rounding, so 0.001 under "0.00;-0.00;cero" writes "0.00" from
    // the first section.
    bool sign = x < 0;
    if (x < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        sign = false; // the negative section writes its own sign, if any
    } else if (x == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }

    const NumberPattern p = parseNumberPattern(section);
    const int decimals = p.decZeros + p.decHashes;
    // Percent scales before rounding: 0.125 under "0%" rounds 12.5 up to 13 and writes "13%".
    auto [whole, fraction] = roundedDigits(p.percent ? x * 100 : x, decimals);
    // Trailing zeros are dropped only down to the "0" places. So "0.00###" writes 1.5 as "1.50"
    // and 1.23456 as "1.23456".
    while (int(fraction.size()) > p.decZeros && fraction.back() == '0')
        fraction.pop_back();
    if (int(whole.size()) < p.intZeros)
        whole.insert(0, std::size_t(p.intZeros) - whole.size(), '0');
    // Commas go every three digits from the right of the padded whole part, so "1234567" becomes
    // "1,234,567".
    if (p.grouping)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(std::size_t(i), 1, ',');
    // No sign is written when every written digit is zero: -0.001 under "0.00" gives "0.00".
    const bool zero = whole.find_first_of("123456789") == std::string::npos &&
                      fraction.find_first_of("123456789") == std::string::npos;

    QString out;
    if (sign && !zero)
        out += QLatin1Char('-');
    out += p.prefix + QString::fromStdString(whole);
    // The point is written even without decimal places, so "0." writes 3 as "3.". With no "0"
    // before the point, "#.00" writes 0.5 as ".50".
    if (p.point)
        out += QLatin1Char('.') + QString::fromStdString(fraction);
    return out + p.suffix;
}

// True only when the pattern has at least one date or time letter and no "0" or "#" outside
// quotes. So "0.00", or a pattern of literals alone, is treated as a number pattern.
bool isDatePattern(const QString& pattern)
{
    bool letters = false;
    for (const Token& tok : tokenize(pattern, QStringLiteral("dmynhs0#"))) {
        if (tok.literal)
            continue;
        if (tok.text[0] == QLatin1Char('0') || tok.text[0] == QLatin1Char('#'))
            return false;
        letters = true;
    }
    return letters;
}

// Names match after trimming and lower-casing; any other text is returned as the pattern itself.
// "General Date" and "General Number" never reach here, because Format handles them first.
QString named(const QString& pattern)
{
    static const std::pair<const char*, const char*> names[] = {
        {"short date", "dd/mm/yyyy"}, {"long time", "hh:mm:ss"}, {"short time", "hh:mm"}, {"fixed", "0.00"},
        {"standard", "#,##0.00"},
    };
    const QString key = pattern.trimmed().toLower();
    for (const auto& [name, p] : names)
        if (key == QLatin1String(name))
            return QString::fromLatin1(p);
    return pattern;
}

} // namespace

QString Format(const QVariant& value, const QString& patternText)
{
    if (isNull(value))
        return {};
    const QString key = patternText.trimmed().toLower();
    // A text under "General Date" is first read as a date, so it is written in CStr's date layout;
    // every other value under these formats goes straight to CStr.
    if (patternText.isEmpty() || key == QLatin1String("general date") ||
        key == QLatin1String("general number")) {
        if (value.typeId() == QMetaType::QString && key == QLatin1String("general date"))
            if (auto d = parseDate(value.toString()))
                return CStr(*d);
        return CStr(value);
    }
    const QString pattern = named(patternText);
    const int id = value.typeId();
    // A QByteArray counts as text and is read through toString.
    const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray;

    if (isDatePattern(pattern)) {
        if (isText) {
            const auto d = parseDate(value.toString());
            // A text that is not a date comes back unchanged without an error. Non-text values go
            // through CDate and can raise Error 13.
            return d ? formatDate(*d, pattern) : value.toString();
        }
        return formatDate(CDate(value), pattern);
    }
    if (isText) {
        const auto n = parseNumber(value.toString());
        return n ? formatNumber(*n, pattern) : value.toString();
    }
    // CDbl converts non-text values here, so True is written as -1 and a date as its day number.
    return formatNumber(CDbl(value), pattern);
}

} // namespace vb
