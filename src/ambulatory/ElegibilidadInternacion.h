#pragma once
// The internment window's own chain of eligibility checks on a beneficiary found in the insurer's
// database: the same checks as the ambulatory chain where they agree (pieces of Elegibilidad.h),
// in the internment's order and with its messages, plus the open-internment check; it ends by
// presetting the internment practice.
#include "ambulatory/Elegibilidad.h"

#include <QString>
#include <functional>

namespace q {

// What the internment checks read besides the row (internment box numbers).
struct ContextoElegibilidadInternacion {
    int codigoObraSocial = 0; // of the item chosen in CboOS
    int nroInterno = 0;       // txtCampos(25): the insurer's internal number
    QString controlaDeuda;    // txtCampos(35): 1 = the insurer controls debts
    QString fechaServidorTxt; // FechaServidorTxt
    QString Nro_Documento;    // txtCampos(3), as the identification filled it
    QString Tipo_Documento;   // txtCampos(9)
    QString Cod_Plan;         // txtCampos(7)
    QString DesPlan;          // lblDatos(7)
    bool ModificaSn = false;  // modifying an order: no open-internment check
    // Shows a plan text in the modal message window frmMsj.
    std::function<void(const QString&)> muestraMensaje;
};

// What a refusal empties (the focus then goes to the document box):
//   Plan: txtCampos 3, 9, 24, 7 and lblDatos 9, 11 (credential, plan flag, plan refusal);
//   Cobertura: txtCampos 3, 8, 11, 13 and lblDatos 12 (coverage dates, debts);
//   InternacionAbierta: lblDatos 10, 3, 7, 4, 9, 11 and txtCampos 24, 8, 4, 3, 7.
enum class RechazoInternacion { Ninguno, Plan, Cobertura, InternacionAbierta };

struct ResultadoElegibilidadInternacion {
    RechazoInternacion rechazo = RechazoInternacion::Ninguno;
    QString MensajeCobertura;
    Etiqueta aviso;               // lblDatos(11)
    QString Cod_Plan;             // txtCampos(7): replaced by the plan chosen in the plan control
    QString FechaServidorTxt;     // read again by the plan control (empty when not)
    QString Practica;             // txtCampos(4) when accepted: "43.01.01", empty for insurer 33
    bool alerta = false;          // the beneficiary's alert was shown
};

ResultadoElegibilidadInternacion fncControlaElegibilidadInternacion(const LectorCampos& fila,
                                                                    const ContextoElegibilidadInternacion& ctx);

// The order number of an internment of the person still open (admitted, not discharged, not
// annulled, not refused) that this operator entered; 0 when none.
int fncInternacionAbierta(int tipoDocumento, double nroDocumento, int operador);

} // namespace q
