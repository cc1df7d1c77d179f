/*
 * Decides closing questions from plain texts: esFecha accepts any non-blank text vb::IsDate
 * accepts, dia turns it into a calendar day, and textoDias and controlaCierre build on those two.
 */
#include "internment/CierreInternacion.h"

#include "platform/vb/Dates.h"

namespace q::internacion {

namespace {

bool esFecha(const QString& texto)
{
    return !texto.trimmed().isEmpty() && vb::IsDate(texto.trimmed());
}

QDate dia(const QString& texto)
{
    return vb::CDate(texto.trimmed()).date();
}

} // namespace

QString textoDias(const QString& ingreso, const QString& egreso)
{
    if (!esFecha(ingreso) || !esFecha(egreso))
        return {};
    // Example: an admission two days before the discharge gives daysTo 2, plus 1, shown as "3".
    return QString::number(dia(ingreso).daysTo(dia(egreso)) + 1);
}

int argumentoObraSocial(int codigo, int nroInterno)
{
    return codigo == 23 ? 23 : nroInterno;
}

QString textoRechazo(RechazoCierre r)
{
    switch (r) {
    case RechazoCierre::SinInternacion:
        return QStringLiteral("Seleccione la Internación a cerrar");
    case RechazoCierre::SinIngreso:
        return QStringLiteral("Ingrese la Fecha de Ingreso a la Institución");
    case RechazoCierre::EgresoAnterior:
        return QStringLiteral("La Fecha de Egreso no puede ser anterior a la Fecha de Ingreso");
    case RechazoCierre::Ninguno:
        break;
    }
    // Ninguno, or any value outside the listed cases, gives an empty text.
    return {};
}

RechazoCierre controlaCierre(int nroOrden, const QString& ingreso, const QString& egreso)
{
    // Any order number of zero or below counts as no internment picked.
    if (nroOrden <= 0)
        return RechazoCierre::SinInternacion;
    if (!esFecha(ingreso))
        return RechazoCierre::SinIngreso;
    // A blank or non-date discharge passes; a close is refused here only when the discharge is a
    // real date earlier than the admission.
    if (esFecha(egreso) && dia(egreso) < dia(ingreso))
        return RechazoCierre::EgresoAnterior;
    return RechazoCierre::Ninguno;
}

} // namespace q::internacion
