#pragma once
// What the internment closing decides over plain values: the days an internment lasted, the insurer
// argument of its list, and whether a close may go ahead with the dates and the internment picked.
#include <QDateTime>
#include <QString>

namespace q::internacion {

// The "Dias" label: whole days from the admission to the discharge plus one (same day: 1); empty
// when either text is not a date.
QString textoDias(const QString& ingreso, const QString& egreso);

// The insurer argument of the open-internment list: 23 for insurer 23, else its internal number.
int argumentoObraSocial(int codigo, int nroInterno);

enum class RechazoCierre {
    Ninguno,
    SinInternacion, // no internment picked (order number 0)
    SinIngreso,     // the admission box holds no date
    EgresoAnterior, // discharge before admission
};
// The refusal texts, in the operator's words.
QString textoRechazo(RechazoCierre r);

// The checks a close makes after the boxes passed their own date checks.
RechazoCierre controlaCierre(int nroOrden, const QString& ingreso, const QString& egreso);

} // namespace q::internacion
