#pragma once
// Date texts as operators and the program write them, day first:
// "d/m/yyyy", "dd/mm/yyyy", "dd-mm-yyyy", "dd/mm" (the current year), a 3-digit year (0123),
// a 2-digit year (00-29 -> 20xx, 30-99 -> 19xx),
// each optionally followed by "hh:mm" or "hh:mm:ss"; year first "yyyy/mm/dd", "yyyy-mm-dd",
// with a time after a blank or ISO's "T" (fractions of a second allowed); a time alone, which
// falls on 30/12/1899. Surrounding blanks are allowed. A day that does not exist in its month
// (31/02/2024) is not a date, and day and month are never swapped to make one.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace vb {

std::optional<QDateTime> parseDate(const QString& text);

// True for a date value or a text that parseDate reads; false for Null, numbers and other texts.
bool IsDate(const QVariant& value);

// A date value as it is, a text through parseDate, a number as a day number (Conversion.h).
// Null throws Error 94; anything else Error 13.
QDateTime CDate(const QVariant& value);

} // namespace vb
