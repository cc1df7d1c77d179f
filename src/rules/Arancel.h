#pragma once
// Fee-schedule valuation: the practice's fee units times the money value of each unit in the
// schedule in force for the institution, insurer and plan. Results in ctx.aranceles.
#include "rules/Contexto.h"

#include <QDate>
#include <QString>

namespace reglas {

// Finds the schedule type (institution, insurer, benefit type and plan; then narrower; then the
// institution's default, 1 when it has none), the schedule of that type in force on `fecha` and the
// practice's units, and values them. A practice that cannot be valued leaves every result at 0.
void prdCalculaArancel(ContextoPractica& ctx, qint32 institucion, qint32 practica, qint32 obraSocial,
                       const QDate& fecha, qint16 plan, int tipoPrestacion);

struct UnidadesPractica {
    Dinero especialista; // Cant_GalEsp
    Dinero ayudantes;    // Cant_Ayudan
    Dinero porAyudante;  // Cant_GalAyu
    Dinero anestesista;  // Cant_GalAne
    Dinero gastos;       // Cant_GalQui
    QString unidadGastos;
    QString unidadHonorarios;
    int tipoNomenclador = 0;
};

// Values the units with schedule `arancel`; a practice of nomenclator type 2 also takes the add-on
// practice 00.09.98 into gTotalAdic.
void prdValorizaPractica(ContextoPractica& ctx, qint32 arancel, const QString& practica, const UnidadesPractica& u);

} // namespace reglas
