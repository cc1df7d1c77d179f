/*
 * Reads the server's date and time from the active database's FechaServidor view: a date value
 * passes as is, and text is tried first as "yyyy-MM-dd HH:mm:ss", then as any date.
 */
#include "startup/FechaServidor.h"

#include "platform/vb/Dates.h"
#include "startup/Datos.h"

namespace q {

QDateTime fncFechaServidor()
{
    const QVariant v =
        fncNulo(fncBuscaValor(QStringLiteral("FechaServidor"), QStringLiteral("FechaServidor"), {}), false);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString texto = v.toString().trimmed();
    // The embedded engine answers with text "yyyy-MM-dd HH:mm:ss".
    QDateTime iso = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (iso.isValid())
        return iso;
    if (vb::IsDate(texto))
        return vb::CDate(texto);
    // Neither reading took the text: an invalid QDateTime, which callers test with isValid().
    return {};
}

} // namespace q
