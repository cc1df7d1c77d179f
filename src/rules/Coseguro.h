#pragma once
// The co-payment of one practice line (ResultadoCoseguro) and of a whole order.
#include "rules/Contexto.h"

#include <QDate>
#include <QString>

namespace reglas {

// ResultadoCoseguro: written as its nine fields joined by ";", booleans as "True"/"False".
struct ResultadoCoseguro {
    Dinero coseguro;          // 1: per unit, in cents
    bool grupo = false;       // 2
    int nroGrupo = 0;         // 3
    int cantGrupo = 0;        // 4
    int cantidadCobrada = 0;  // 5
    bool reglaHallada = false; // 6
    bool excedeFranquicia = false; // 7
    int franquicia = 0;       // 8: units per period free of co-payment (applied when 2 or more)
    Dinero tope;              // 9: per unit once the group's quantity passes its size
    QString texto() const;
    static ResultadoCoseguro desdeTexto(const QString& texto);
    bool operator==(const ResultadoCoseguro&) const = default;
};

struct ConsultaCoseguro {
    qint32 ObSoc = 0;
    qint32 Plan = 0;
    QString Practica; // the code as passed in; wfncImpCos leaves the last level it tried
    qint16 Agencia = 0;
    double NroAfi = 0;
    qint16 cantidad = 0;
    QDate FechaAut;
    qint16 edad = 0;
    Dinero ImportePrac; // the line's unit value (for percentage rules)
    qint16 CodSegmento = 0;
    bool FuerzaPlanSN = false; // the plan must match exactly (the co-payment plan's pass)
    qint16 CantPracARestar = 0; // replaces the rule's allowance when above 0
};

// Which rule applies, level by level: the code, its family with the last level "00", with the last
// two "00", then the segment; and the allowance used in the rule's period.
ResultadoCoseguro wfncImpCos(ContextoPractica& ctx, ConsultaCoseguro& c);

// The rule lookups: the co-payment of `cantidad` units of the rule found (0 when none), the rule in
// ctx.reglaCoseguro and ctx.gCoseguroEncontrado. `codigoHallado` receives the found row's code.
Dinero wfncCosPractica(ContextoPractica& ctx, const ConsultaCoseguro& c, const QString& practica, qint16 cantidad,
                       bool fuerzaPlan, QString* codigoHallado = nullptr);
Dinero wfncCosSegmento(ContextoPractica& ctx, const ConsultaCoseguro& c, const QString& practica, qint16 cantidad,
                       bool fuerzaPlan, QString* codigoHallado = nullptr);

// The order's co-payment: rewrites the co-payment cell of every row (groups charged once per group
// size, in grid order; waived rows; the fixed amount per unit past a group's cap) and answers the
// total. A row whose co-payment cell is not a number is left out. Throws vb::Error on a cell that
// cannot be converted (a group above 255, a quantity beyond 16 bits).
Dinero fncCalculaCoseguro(std::vector<FilaCoseguro>& filas);

} // namespace reglas
