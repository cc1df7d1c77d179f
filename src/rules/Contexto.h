#pragma once
// The window state the coverage and pricing rules work on: what the ambulatory window holds for the
// practice line being entered (its boxes as texts, by the names of their Tags), the insurer's
// settings, the beneficiary's values, the session, the practice grid's co-payment cells and the rule
// state the lookups leave. The window fills it, calls the rules and writes the boxes back.
#include "platform/db/Connection.h"
#include "rules/Dinero.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace reglas {

// The restriction rule found last (kept until the next lookup overwrites it).
struct ReglaRestriccion {
    qint16 Cant_Practi = 0;
    quint8 NivelAuditoria = 0;
    quint8 Periodo = 0;
    qint16 CantDias = 0;
    qint16 CantItem = 0; // on-line rules: most lines an order may already hold (0 = no limit)
    QString Mensaje;
};

// The expenses, affiliate and public prices of the price-list row found last.
struct PreciosLista {
    Dinero PrecioGto;
    Dinero PrecioAfi;
    Dinero PrecioPub;
};

// The co-payment rule row read last.
struct ReglaCoseguro {
    qint16 Cant_Practi = 0;
    quint8 Periodo = 0;
    qint16 CantDias = 0;
    bool GrupoSN = false;
    quint8 PorcenSN = 0;
    quint8 Grupo_Coseguro = 0;
    qint16 Cant_Grupo = 0;
    Dinero CosPosTope;
};

// The fee-schedule valuation's results.
struct Aranceles {
    Dinero gHonEsp;
    Dinero gHonAyu;
    Dinero gHonAne;
    Dinero gTotHon;
    Dinero gGastos;
    Dinero gTotal;
    Dinero gTotalAdic;
};

// The boxes of the line being entered (txtCampos by index), as the texts they hold.
struct LineaPractica {
    QString Cod_MedEfec;       // 0: performing doctor's registration
    QString Nro_Documento;     // 3
    QString Cod_Practica;      // 4: practice code as shown ("42.01.01")
    QString Cantidad;          // 5
    QString Fecha_Autoriza;    // 7: date of the line; blank = the server date
    QString Tipo_Documento;    // 8
    QString Cod_Plan;          // 11
    QString Cod_Practi;        // 12: the practice number CodNum
    QString estado;            // 14: EstadoLinea
    QString edad;              // 15
    QString Coseguro;          // 16
    QString Cod_Segmento;      // 17
    QString Observa;           // 18
    QString NivelAudi;         // 19
    QString CantXCos;          // 20: quantity charged
    QString NroGrupo;          // 21
    QString Cant_Grupo;        // 22
    QString ImporteOrig;       // 23: value of the line
    QString Cosorig;           // 24: co-payment before waivers
    QString SinCoseguro;       // 25
    QString MBeneficiarios_ID; // 29
    QString Cod_ObraSocial;    // 32
    QString CodSegAutOL;       // 37
    QString CosPosTope;        // 38
    QString CoseguroACobrar;   // 41
};

// The co-payment cells of one row of the practice grid (by the grid's sub-item index).
struct FilaCoseguro {
    QString Cantidad;        // 4
    QString NroGrupo;        // 16
    QString CosOrig;         // 17
    QString Cant_Grupo;      // 18
    QString CantXCos;        // 19
    QString Coseguro;        // 20: rewritten and totalled
    QString SinCoseguro;     // 21: 1 waived, 3 charge CoseguroACobrar
    QString CoseguroACobrar; // 22
    QString CosPosTope;      // 38
};

struct ContextoPractica {
    // The chosen insurer's database, which every rule reads.
    db::ConnectionPtr cnn;

    // Session.
    int gIdInstitucion = 0;
    QDateTime gFechaServidor;
    int gAgencia = 0;
    int gTramos = 0;
    int obraSocialCombo = 0; // the insurer of CboOS

    // The insurer's settings (a missing key is 0).
    int RestriOL = 0;
    int OnlineNOAuto = 0;
    int CtlMedFlia = 0;
    bool ListaPropiaSN = false;

    // The beneficiary.
    bool EnCarenciaSN = false;
    int DiasDesdeCarencia = 0;
    bool SinCargoSN = false;
    bool CobraCoseguroSN = true;
    int MedicoFamilia = 0;
    int Cod_PlanCos = 0;
    QDate FechaHasta_PlanCos;

    LineaPractica linea;
    std::vector<FilaCoseguro> ltwAutorizacion; // the grid's rows, first to last
    int filasGrilla() const { return static_cast<int>(ltwAutorizacion.size()); }

    // Left by the rules.
    ReglaRestriccion reglaRestriccion;
    PreciosLista preciosLista;
    ReglaCoseguro reglaCoseguro;
    Aranceles aranceles;
    bool gCoseguroEncontrado = false;
    QString LblCoseguro;
    QString txtCoseguro;
    bool txtCoseguroVisible = false;

    // Run before the decision asks the operator a question (the window takes its wait box down).
    std::function<void()> antesDePreguntar;
};

} // namespace reglas
