#pragma once
// Format(value, pattern) for the patterns the program writes.
//
// Dates: d dd, m mm (minutes after an hour or before seconds), n nn, yy yyyy, h hh, s ss;
//   "/", ":", "-", ".", blanks and any other character are written as they stand
//   ("dd/mm/yyyy", "yyyy-mm-dd", "ddmmyyyy", "yyyy/mm/dd hh:mm:ss", "hh:nn").
// Numbers: 0 (digit always shown), # (digit when significant), "." decimal point, "," between
//   digit places for thousands groups, % (times 100), up to three sections
//   "positive;negative;zero" ("0.00", "#,##0.00", "0.00###", "0000000000.00000", "000").
//   Halves round away from zero on the value's 15 significant digits (1.005 -> "1.01").
//   The decimal point is always "." and the thousands separator "," whatever the locale, so
//   that a number the program shows reads back with Val/CDbl unchanged.
// Named formats: "Short Date" (dd/mm/yyyy), "Long Time" (hh:mm:ss), "Short Time" (hh:mm),
//   "General Date", "General Number", "Fixed" (0.00), "Standard" (#,##0.00).
// Quoted text ("...") and a character after "\" are written as they stand.
//
// Null gives an empty text; an empty pattern gives CStr(value). A text is formatted as the date
// or number it reads as; a text that does not read as one is returned unchanged.
#include <QString>
#include <QVariant>

namespace vb {

QString Format(const QVariant& value, const QString& pattern = {});

} // namespace vb
