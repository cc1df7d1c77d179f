#pragma once
// The runtime's conversions of values as the program uses them. A null (or invalid) QVariant
// is Null. Number texts are always written and read with "." as the decimal point
// (see Format.h), so a number the program shows reads back the same under any locale.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace vb {

bool isNull(const QVariant& v);

// The leading number of a text: blanks, tabs and line feeds are ignored wherever they stand,
// then an optional sign, digits with "." as the only decimal point and an exponent (E or D),
// or "&H"/"&O" followed by hex/octal digits; reading stops at the first character that cannot
// continue the number. A text with no number gives 0 ("12abc" 12, "1,5" 1, "1 2" 12).
// Throws Error 6 when the number is too large for a double.
double Val(const QString& text);
// A number is taken as it is; Null throws Error 94.
double Val(const QVariant& value);

// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double x);

// A number written as text: "12", "-3.5", "1.5E+20", "&H1F"; surrounding blanks allowed.
// A text with "." reads "." as the decimal point and "," as the thousands separator
// ("1,234.50", as Format writes it). Under a decimal-comma locale a text without "." reads ","
// as the decimal point ("150,5" is 150.5, as an operator types it there), and "1.234,5" is
// read the locale's way too. Empty when the text is not a number.
std::optional<double> parseNumber(const QString& text);

// The conversions to number: numbers as they are, True -1, False 0, dates as their day number,
// texts through parseNumber. Null throws Error 94; a text that is not a number Error 13;
// a value outside the target's range Error 6. CInt and CLng round halves to even.
double CDbl(const QVariant& value);
qint16 CInt(const QVariant& value);
qint32 CLng(const QVariant& value);

// The text of a value: numbers in up to 15 significant digits ("0.3", "1E+20"), True/False,
// dates as "dd/mm/yyyy" followed by " hh:mm:ss" when they carry a time, a time alone as
// "hh:mm:ss". Null throws Error 94.
QString CStr(const QVariant& value);

// Dates as the runtime counts them: days since 30/12/1899, the time as the fraction.
double toDateSerial(const QDateTime& dt);
QDateTime fromDateSerial(double serial);

} // namespace vb
