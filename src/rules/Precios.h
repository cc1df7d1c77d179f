#pragma once
// Price of a practice from the price lists: by practice number, else by the practice's segment.
#include "rules/Contexto.h"

#include <QDate>
#include <QString>

namespace reglas {

struct ConsultaPrecio {
    qint32 obraSocial = 0;
    qint32 institucion = 0;
    QString tipoLista = QStringLiteral("N");
    qint32 practica = 0; // CodNum
    QDate fecha;
    qint32 plan = 0;
    int tipoPrestador = 0;
    qint32 matricula = 0;
    int segmento = 0;
    bool genericasPermitidas = true;
};

// By practice number, then (when that gives no price and no expenses) by segment.
Dinero wfncImpPrac(ContextoPractica& ctx, const ConsultaPrecio& c);
// The most specific row (physician, plan, provider, provider type, insurer; 0 = any), the latest
// valid-from date among equals. Leaves the row's expenses (or, list "F", the affiliate and public
// prices) in ctx.preciosLista.
Dinero wfncImpPractica(ContextoPractica& ctx, const ConsultaPrecio& c);
// The segment's rows (practice number or 0): the latest valid-from date first, specificity after.
Dinero wfncImpPracticaSeg(ContextoPractica& ctx, const ConsultaPrecio& c);

} // namespace reglas
