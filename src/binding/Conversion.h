#pragma once
// Turning control contents into field values (ConversionTipoCampo) and field values into the
// texts the windows show. "Regional" means the default QLocale: its decimal separator; dates are
// always day first.
#include "binding/Controles.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace q {

// The leading number of a text: blanks, tabs and line feeds ignored anywhere, "." as the decimal
// point, reading stops at the first character that cannot continue the number; 0 when none.
double val(const QString& texto);
// A number the program showed: the regional decimal separator is read as the decimal point when
// the text has no "." (so "1,50" shown under a "," locale reads back as 1.5), then val().
double valMostrado(const QString& texto);
// Rounds half to even into [min, max]; outside it throws vb::Error 6 (Overflow).
double redondeaEntero(double v, double min, double max);

// A text read as a date, day first ("31/01/2024", "31/01/2024 10:20:30", "2024-01-31 ...").
std::optional<QDateTime> leeFecha(const QString& texto);

// A value as text under the regional settings (numbers with the regional separator, dates
// "dd/MM/yyyy" plus " HH:mm:ss" when the time is not midnight). Null gives "".
QString textoRegional(const QVariant& v);
// A number in decimal digits with "." as the decimal point; throws vb::Error 13 when the value
// is not a number.
QString textoDecimal(const QVariant& v);
// Money with `minDec` to `maxDec` decimals (half away from zero at the last one) and the regional
// separator: the list formats "0.00###" (2, 5) and "0.00" (2, 2).
QString formatoMoneda(const QVariant& v, int minDec, int maxDec);

// ConversionTipoCampo of a text box or label content into the value for a field of ADO type
// `tipo`. Throws vb::Error when the field's type refuses the content.
QVariant conversionTipoCampo(TipoControl tipo, const QString& contenido, int adoType);
// A combo code written into a field: text for 200/202, else a 16-bit integer.
QVariant codigoComoCampo(const QString& codigo, int adoType);
// CInt of a text: the whole trimmed text must read as a number.
int cintTexto(const QString& texto);

} // namespace q
