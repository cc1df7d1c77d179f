#pragma once
// The decision on one ambulatory practice line: audit level from the restriction rules, the on-line
// item limit, waiting periods, the price (price lists, else fee schedules), the co-payment of the
// line and of the order. Works on the window state in the context; its only dialog is the forced
// waiting-period confirmation, through the desktop seam.
#include "rules/Contexto.h"

#include <QString>

namespace reglas {

// ResultadoControl: 0 authorised; 1 authorised, to verify; 2 to 98 audit at level code - 1; 80 not
// added (waiting period, already confirmed); 99 refused. 100 is the window's own: the rules could not
// decide (a failed read, a box that is not a number), so the line is not added, as with 99, but
// nothing was refused and the operator is told of a failure.
enum ResultadoControl : quint8 {
    kAutorizada = 0,
    kVerificar = 1,
    kCarencia = 80,
    kDenegada = 99,
    kNoDecidida = 100,
};

struct Decision {
    quint8 resultado = kAutorizada;
    // The rule that could not read its tables, empty when every read succeeded. The line is then
    // refused and ctx.reglaRestriccion.Mensaje holds the operator's message naming it.
    QString reglaFallida;
};

// Decides the line of ctx.linea, writing its boxes (state, audit level, observations, value,
// co-payment fields), LblCoseguro and txtCoseguro. A box whose text must be a whole number and is
// not (practice number, quantity, beneficiary number on the paths that convert it) throws vb::Error,
// with the boxes written so far.
Decision fncControlaPractica(ContextoPractica& ctx);

// Empties what a decision leaves for its line (state, audit level, observation, value and
// co-payment boxes) and what the rule lookups found, as in a window where nothing was decided yet.
// Every decision starts with it, and a line decided without the rules takes it in their place: no
// line carries a rule message, an urgency or a co-payment of another line, insurer or order.
void limpiaDecision(ContextoPractica& ctx);

// A Yes/No box (critical icon, No preselected) shown again until the operator answers Yes.
void prdMensajeConfirma(const QString& prompt, const QString& titulo);

} // namespace reglas
