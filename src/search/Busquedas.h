#pragma once
// The look-ups with a query of their own: the insurer in the operator's insurer list, physicians,
// practices and orders to re-print. None keeps its statement in gBusquedaSTR.
#include "platform/db/Recordset.h"

#include <QString>

namespace q {

// The insurer list filtered by code (a number) or by the start of its name; the filter stays on the
// list afterwards. An empty text changes nothing.
void prdBuscaOS(QString& texto, const db::RecordsetPtr& rst);

// Active physicians (no leaving date) by registration number or surname pattern.
void prdBuscaMedico(QString& texto, const QString& caption);

// Practices of the nomenclator, or of the insurer's practice view for 23 and 33; `listaPropia` -1
// keeps to the institution's own list. `tipo` is the insurer-20 practice type ("S", "N", "T").
void prdBuscaPractica(QString& texto, int listaPropia, int obraSocial, int institucion, const QString& tipo);

// Orders of the operator's institution that may be re-printed, by number or beneficiary name.
void prdBuscaOrden(QString& texto, int obraSocial);

} // namespace q
