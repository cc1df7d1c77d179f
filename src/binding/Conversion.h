#pragma once
// Turning control contents into field values (ConversionTipoCampo) and field values into the
// texts the windows show. Shown numbers carry "." as the decimal point (as the runtime's CStr and
// Format write them), so they read back unchanged under any locale; dates are always day first.
#include "binding/TipoControl.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace q {

// The leading number of a text: blanks, tabs and line feeds ignored anywhere, "." as the decimal
// point, reading stops at the first character that cannot continue the number; 0 when none.
double val(const QString& texto);
// A number in a box: under a decimal-comma locale a text without "." reads its "," as the decimal
// point (as the operator types it there, "1,50" is 1.5), then val().
double valMostrado(const QString& texto);
// Rounds half to even into [min, max]; outside it throws vb::Error 6 (Overflow).
double redondeaEntero(double v, double min, double max);

// A text read as a date, day first ("31/01/2024", "31/01/2024 10:20:30", "2024-01-31 ...").
std::optional<QDateTime> leeFecha(const QString& texto);

// A value as the program shows it (vb::CStr: numbers with ".", dates "dd/mm/yyyy" plus
// " hh:mm:ss" when they carry a time). Null gives "".
QString textoRegional(const QVariant& v);
// A number in decimal digits with "." as the decimal point; throws vb::Error 13 when the value
// is not a number.
QString textoDecimal(const QVariant& v);
// Money with `minDec` to `maxDec` decimals, half away from zero: the list formats "0.00###"
// (2, 5) and "0.00" (2, 2).
QString formatoMoneda(const QVariant& v, int minDec, int maxDec);

// ConversionTipoCampo of a text box or label content into the value for a field of ADO type
// `tipo`. Throws vb::Error when the field's type refuses the content.
QVariant conversionTipoCampo(TipoControl tipo, const QString& contenido, int adoType);
// A combo code written into a field: text for 200/202, else a 16-bit integer.
QVariant codigoComoCampo(const QString& codigo, int adoType);
// CInt of a text: the whole trimmed text must read as a number.
int cintTexto(const QString& texto);

} // namespace q
