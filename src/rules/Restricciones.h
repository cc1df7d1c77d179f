#pragma once
// Restriction rules and the usage of a practice in the rule's period.
#include "rules/Contexto.h"

#include <QDate>
#include <QString>

namespace reglas {

// Which order lines a usage count takes: one practice code, a family of codes (a code ending in
// "00" levels: every code that starts with its non-zero levels) or every practice of a segment.
struct AlcanceConsumo {
    enum class Tipo { Codigo, Familia, Segmento };
    Tipo tipo = Tipo::Codigo;
    QString codigo;
    int segmento = 0;
    static AlcanceConsumo deCodigo(const QString& codigo) { return {Tipo::Codigo, codigo, 0}; }
    // "42.01.00" takes 42.01.*, "42.00.00" takes 42.*.
    static AlcanceConsumo deFamilia(const QString& codigo) { return {Tipo::Familia, codigo, 0}; }
    static AlcanceConsumo deSegmento(int segmento) { return {Tipo::Segmento, {}, segmento}; }
};

// The first day a period code counts from, for the usage counted up to `fecha`: 1 this month,
// 2/3/7/4 one/two/three/five months back, 5 a year back, 8 two years back (each from the first of
// that month), 6 `dias` days back; any other code: the zero date (the whole history).
QDate inicioPeriodo(const QDate& fecha, int periodo, int dias);

// Units of the practice the beneficiary received from the period's first day through the whole of
// `fecha`, except lines rejected (8), sent to the auditor (6) or annulled.
qint32 wfncCantPrac(const ContextoPractica& ctx, const AlcanceConsumo& alcance, const QDate& fecha, int periodo,
                    int dias, int tipoDocumento, double nroDocumento);

// The most specific rule of the practice (plan, then insurer; 0 = any) into ctx.reglaRestriccion.
bool wfncRestriccion(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, const QString& practica);
// The on-line rule: practice (NULL = any), on-line segment, institution, plan, insurer.
bool wfncRestriccionOL(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, int segmentoOL, double institucion,
                       const QString& practica);

// The audit level of `cantidad` more units of the practice on `fecha`: 0 without a rule or within
// the rule's units, else the rule's level.
quint8 wfncImpRestri(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, const QString& practica,
                     qint16 cantidad, const QDate& fecha);
quint8 wfncImpRestriOL(ContextoPractica& ctx, qint32 obraSocial, qint32 plan, int segmentoOL, double institucion,
                       const QString& practica, qint16 cantidad, const QDate& fecha);

} // namespace reglas
