// Dates and times of a column as milliseconds on a local calendar, and the date texts read into them.
#include "platform/db/ColumnStore.h"

#include <QDateTime>

namespace db::detail {

// Milliseconds counted from the start of the Julian day numbering: the day number times kMsPerDay,
// plus the time of day; an invalid time counts as midnight.
qint64 stampOf(const QDate& d, const QTime& t)
{
    return d.toJulianDay() * kMsPerDay + (t.isValid() ? t.msecsSinceStartOfDay() : 0);
}

// Rounds toward minus infinity, because C++ division truncates toward zero: a stamp of -1 would
// otherwise give day 0 instead of day -1.
static qint64 floorDay(qint64 stamp)
{
    qint64 day = stamp / kMsPerDay;
    if (stamp % kMsPerDay < 0)
        --day;
    return day;
}

QDate dateOfStamp(qint64 stamp)
{
    return QDate::fromJulianDay(floorDay(stamp));
}

QDateTime dateTimeOfStamp(qint64 stamp)
{
    const qint64 day = floorDay(stamp);
    return QDateTime(QDate::fromJulianDay(day),
                     QTime::fromMSecsSinceStartOfDay(int(stamp - day * kMsPerDay)));
}

namespace {

// Reads at most maxDigits digits from i on and advances i past them; false when no digit was
// there.
bool readInt(QStringView s, qsizetype& i, int maxDigits, int& out)
{
    int n = 0, v = 0;
    while (i < s.size() && n < maxDigits && s[i].unicode() >= u'0' && s[i].unicode() <= u'9') {
        v = v * 10 + (s[i].unicode() - u'0');
        ++i;
        ++n;
    }
    out = v;
    return n > 0;
}

bool isDateSep(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.';
}

} // namespace

// Accepts a year-first or a day-first date whose two separators match, then an optional time of
// "H:m", "H:m:s" or "H:m:s.fff". Four digits in the first field mean year first, so its last field
// may hold at most two digits.
bool parseDateText(QStringView text, qint64& stamp)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    int a = 0, b = 0, c = 0;
    const qsizetype startA = i;
    if (!readInt(s, i, 4, a))
        return false;
    const bool yearFirst = i - startA == 4;
    if (i >= s.size() || !isDateSep(s[i]))
        return false;
    const QChar sep = s[i++];
    if (!readInt(s, i, 2, b) || i >= s.size() || s[i] != sep)
        return false;
    ++i;
    const qsizetype startC = i;
    if (!readInt(s, i, 4, c))
        return false;
    int y, m, d;
    if (yearFirst) {
        y = a;
        m = b;
        d = c;
        if (i - startC > 2)
            return false;
    } else {
        d = a;
        m = b;
        y = c;
        const qsizetype yDigits = i - startC;
        // A two-digit year of 29 becomes 2029 and one of 30 becomes 1930; three digits are
        // rejected.
        if (yDigits == 2)
            y += y < 30 ? 2000 : 1900; // the runtime's two-digit year window
        else if (yDigits != 4)
            return false;
    }
    if (!QDate::isValid(y, m, d))
        return false;
    int h = 0, mi = 0, se = 0, ms = 0;
    if (i < s.size()) {
        if (s[i] != u' ' && s[i] != u'T')
            return false;
        while (i < s.size() && (s[i] == u' ' || s[i] == u'T'))
            ++i;
        if (!readInt(s, i, 2, h) || i >= s.size() || s[i] != u':')
            return false;
        ++i;
        if (!readInt(s, i, 2, mi))
            return false;
        if (i < s.size() && s[i] == u':') {
            ++i;
            if (!readInt(s, i, 2, se))
                return false;
            if (i < s.size() && s[i] == u'.') { // milliseconds kept, further digits dropped
                ++i;
                const qsizetype first = i;
                readInt(s, i, 3, ms);
                // Pads the fraction to milliseconds: ".5" gives 500 and ".12" gives 120.
                for (qsizetype digits = i - first; digits < 3; ++digits)
                    ms *= 10;
                int rest;
                // Skips up to six more fraction digits; any text still left fails the end check
                // below.
                readInt(s, i, 6, rest);
            }
        }
        if (i != s.size() || !QTime::isValid(h, mi, se, ms))
            return false;
    }
    stamp = stampOf(QDate(y, m, d), QTime(h, mi, se, ms));
    return true;
}

} // namespace db::detail
