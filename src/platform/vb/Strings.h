#pragma once
// The runtime's string helpers where they differ from Qt's: Trim removes only the blank
// (U+0020), never tabs or line breaks.
#include <QString>

namespace vb {

inline QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

inline QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

inline QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}
inline QString UCase(const QString& s)
{
    return s.toUpper();
}
inline QString LCase(const QString& s)
{
    return s.toLower();
}

} // namespace vb
