#pragma once
// Waiting periods: whether a practice is still blocked for a beneficiary who joined recently.
#include "rules/Contexto.h"

#include <QString>

namespace reglas {

// The waiting-period message ("Carencias " and the period's description, "Generales" when it has
// none), or "" when the practice is not blocked. Looked up level by level, the first level with a
// row deciding: the beneficiary's own period for the practice, the plan's for the practice, the
// beneficiary's for the segment, the plan's for the segment.
QString wfncCarencia(const ContextoPractica& ctx, int tipoDocumento, double nroDocumento, const QString& practica,
                     qint32 diasTranscurridos, qint32 plan, int segmento);
QString wfncCare(const ContextoPractica& ctx, int tipoDocumento, double nroDocumento, const QString& practica,
                 qint32 diasTranscurridos, qint32 plan, int segmento);

} // namespace reglas
