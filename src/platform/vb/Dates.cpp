/*
 * Reads day-first and year-first date texts, with or without a time, into QDateTime, and tests or
 * converts runtime values as dates. parseDate tries one regular expression for a date with an
 * optional time, then one for a time alone. timeOf and fullYear turn the captured pieces into a
 * QTime and a full year. IsDate and CDate both dispatch on the QVariant's type and send texts
 * through parseDate, so a text IsDate accepts is one CDate converts.
 */
#include "platform/vb/Dates.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"

#include <QRegularExpression>

namespace vb {

namespace {

// An empty hour means the text had no time part, which gives midnight. The fraction is padded on
// the right and cut to three digits so it counts milliseconds: "5" becomes 500 and "05" becomes
// 50. An hour of 24 or a minute of 60 makes the QTime invalid, and the whole parse then fails.
std::optional<QTime> timeOf(const QString& h, const QString& m, const QString& s, const QString& ms)
{
    if (h.isEmpty())
        return QTime(0, 0);
    const QTime t(h.toInt(), m.toInt(), s.isEmpty() ? 0 : s.toInt(),
                  ms.isEmpty() ? 0 : QString(ms).append(QStringLiteral("00")).left(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Years are read by value: below 100 (two digits, or three with a leading zero) they fall in
// 1930-2029; 100 to 9999 stand as they are.
int fullYear(const QString& y)
{
    const int n = y.toInt();
    // A text longer than three characters keeps its value, so "0123" stands as year 123. Otherwise
    // "29" gives 2029, "30" gives 1930 and "095" gives 1995.
    if (y.size() > 3 || n >= 100)
        return n;
    return n < 30 ? 2000 + n : 1900 + n;
}

} // namespace

std::optional<QDateTime> parseDate(const QString& text)
{
    // Group 2 captures the first separator, and \2 requires the same one before the year, so
    // "01/02-2024" does not match. Groups 5 to 8 hold hour, minute, second and fraction, and a
    // fraction needs seconds before it.
    static const QRegularExpression dateRe(QStringLiteral(
        R"(^(\d{1,4})([/-])(\d{1,2})(?:\2(\d{1,4}))?(?:(?: +|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?)?$)"));
    static const QRegularExpression timeRe(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));

    const QString s = text.trimmed();
    if (const auto m = dateRe.match(s); m.hasMatch()) {
        const QString first = m.captured(1), last = m.captured(4);
        int y = 0, mo = m.captured(3).toInt(), d = 0;
        // A four-digit first part followed by a one- or two-digit last part is year first. A first
        // part of one or two digits is day first. Anything else is rejected, such as "2024/05"
        // with no day or "123/05/06".
        if (first.size() == 4 && !last.isEmpty() && last.size() <= 2) {
            y = first.toInt();
            d = last.toInt();
        } else if (first.size() <= 2) {
            d = first.toInt();
            // Day and month alone fall in the current year, as the desktop's date test reads them.
            y = last.isEmpty() ? QDate::currentDate().year() : fullYear(last);
        } else {
            return std::nullopt;
        }
        const QDate date(y, mo, d);
        // QDate refuses a day past the month's end, so 31/02/2024 fails here. A year below 100 can
        // only come from a four-digit text such as "0050" and is refused.
        if (!date.isValid() || y < 100)
            return std::nullopt;
        const auto t = timeOf(m.captured(5), m.captured(6), m.captured(7), m.captured(8));
        if (!t)
            return std::nullopt;
        return QDateTime(date, *t);
    }
    if (const auto m = timeRe.match(s); m.hasMatch()) {
        const auto t = timeOf(m.captured(1), m.captured(2), m.captured(3), {});
        if (!t)
            return std::nullopt;
        // A time alone falls on day number 0 of the runtime's date serial.
        return QDateTime(QDate(1899, 12, 30), *t);
    }
    return std::nullopt;
}

bool IsDate(const QVariant& value)
{
    if (isNull(value))
        return false;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().isValid();
    case QMetaType::QDate:
        return value.toDate().isValid();
    case QMetaType::QString:
        return parseDate(value.toString()).has_value();
    default:
        return false;
    }
}

QDateTime CDate(const QVariant& value)
{
    if (isNull(value))
        throw Error(errInvalidNull);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            return value.toDateTime();
        break;
    case QMetaType::QDate:
        if (value.toDate().isValid())
            return QDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QString:
        if (auto d = parseDate(value.toString()))
            return *d;
        break;
    // Bool is caught before the default case because QVariant converts booleans to double; without
    // it, True and False would become day numbers instead of raising Error 13.
    case QMetaType::Bool:
        break;
    default:
        // Other numeric values go through CDbl and fromDateSerial as day numbers, so 1.5 gives
        // 31/12/1899 at 12:00.
        if (value.canConvert<double>())
            return fromDateSerial(CDbl(value));
    }
    // This is reached by invalid date values, texts that parseDate rejects, booleans and types
    // that do not convert to double.
    throw Error(errTypeMismatch);
}

} // namespace vb
