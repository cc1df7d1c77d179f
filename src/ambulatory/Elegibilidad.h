#pragma once
// The eligibility checks run on a beneficiary found in the insurer's database, in their fixed
// order: coverage-state messages, plan authorisation flag, subrogation and family-doctor notices,
// coverage dates, waiting period, plan refusal table, credential, alerts and debts. Each refusal
// shows its message; a check that cannot read its data refuses too, showing the error. The pieces
// the internment window's own chain shares are declared at the end.
#include "binding/Campos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace q {

// What the checks read besides the row (ambulatory box numbers).
struct ContextoElegibilidad {
    int codigoObraSocial = 0;  // of the item chosen in CboOS
    int nroInterno = 0;        // txtCampos(32): the insurer's internal number
    QString controlaDeuda;     // txtCampos(35): 1 = the insurer controls debts
    int ctlMedFlia = 0;        // the insurer's CtlMedFlia: 1 = family-doctor control on
    QString fechaServidorTxt;  // FechaServidorTxt
    QString Nro_Documento;     // txtCampos(3), as the identification filled it
    QString Tipo_Documento;    // txtCampos(8)
    QString Cod_Plan;          // txtCampos(11)
    // Runs where the focus moves on (the performing doctor, its look-up or the practice box).
    std::function<void()> enfoca;
    // Shows a plan text in the modal message window frmMsj.
    std::function<void(const QString&)> muestraMensaje;
};

// Refusal A empties txtCampos 3, 8, 11, 13 and lblDatos 9 to 12; refusal B empties txtCampos 3, 8,
// 11, 13 and lblDatos 12. Either leaves the focus in the document box.
enum class Rechazo { Ninguno, A, B };

struct Etiqueta {
    QString texto;
    bool visible = true;
};

// What the checks leave: the window writes every value, then empties what a refusal names.
struct ResultadoElegibilidad {
    Rechazo rechazo = Rechazo::Ninguno;
    // For the practice rules.
    QString MensajeCobertura;
    bool MensajeCoberturaSN = false;
    bool CobraCoseguroSN = true;
    int PlanCoseguro = 0;
    QDate FechaHastaPlanCos; // the server date minus one day when the row has none
    int MedicoFamilia = 0;
    bool EnCarenciaSN = false;
    qint64 DiasDesdeCarencia = 0;
    int MaxDiasCarencia = 0;
    // Boxes.
    QString motivo;            // txtCampos(42): the coverage-state reason code
    QString MBeneficiarios_ID; // txtCampos(29)
    QString PlanColFarm;       // txtCampos(33)
    QString Cod_Plan;          // txtCampos(11): replaced by the plan chosen in the plan control
    // Labels.
    QString DesPlan;    // lblDatos(5)
    QString Medico;     // lblDatos(6)
    QString Matricula;  // lblDatos(7)
    Etiqueta farmacia;  // lblDatos(8): the pharmacy plan, shown when no co-payment is charged
    Etiqueta discapacidad; // lblDatos(9)
    QString Credencial; // lblDatos(10)
    Etiqueta aviso;     // lblDatos(11): credential pending, or coverage-state and subrogation texts
    QString TipoAfil;   // lblDatos(12)
    bool alerta = false; // the beneficiary's alert was shown
};

// The chain of cmdBusBenef after a beneficiary was found in the insurer's database.
ResultadoElegibilidad fncControlaElegibilidad(const LectorCampos& fila, const ContextoElegibilidad& ctx);

// The longest waiting period in days of the person, else of the plan; 0 when none. Throws
// ErrorLectura when the periods cannot be read.
int wfncMaxDiasCar(quint8 tipoDocumento, double nroDocumento, qint32 plan);

// Shows the beneficiary's alert (critical, "Alerta de Beneficiarios").
void prdMuestraAlerta(const QString& textoAlerta);

// The shared pieces. A read that fails throws ErrorLectura; fncControlaElegibilidad shows it and
// refuses.
struct ErrorLectura {
    QString texto;
};
// The read's failure told under `titulo`; a wait the operator gave up, as every give-up is told.
void prdMuestraErrorLectura(const ErrorLectura& error, const QString& titulo);

// The end of coverage: the later of Fecha_Cobertura and FechaBaja (one that is not a date counts
// as 01/01/1900); 01/01/2100 when neither is a date.
QDate fncFinCobertura(const LectorCampos& fila);

// The refusal code of TPlanNoAutoriza (SIAutoriza, 0 when no row) and the keys of the row that
// gave it, for the plan pick.
struct ReglaPlan {
    int siAutoriza = 0;
    int plan = 0;
    int obraSocial = 0;
    int institucion = 0;
};
ReglaPlan fncReglaPlan(int plan, int obraSocial, int institucion);

// The plan picked under a rule 1 (one row at once, several in the browser): its plan code, its
// last day (01/01/2000 when none or no pick) and the texts before and after it.
struct PlanElegido {
    std::optional<QString> Cod_Plan;
    QDate ultimoDia;
    QString antes;
    QString despues;
};
PlanElegido fncEligePlan(const ReglaPlan& regla);

// The server date read again after the plan pick: the view's when the window's server-date text
// is a date, else the workstation's. Sets gFechaServidor.
void prdRefrescaFechaServidor(const QString& fechaServidorTxt);

// The debt of a holder and what the insurer does about it.
struct Deuda {
    int noUrgenDeuda = 0;
    QString mensaje;     // MjeOLNOauto under setting 2, else the standard text
    int excepcion = 0;   // the institution excepted in TInsExcepOL, 0 when none
    double saldo = 0;
    int planExento = 0;  // TPlanDeuConcepto's plan, 0 when none
};
Deuda fncLeeDeuda(int obraSocial, int institucion, int tipoDocTit, double nroDocTit, int plan);

// RAlertas.Alerta of a person, " " when none.
QString fncTextoAlerta(int tipoDocumento, double nroDocumento);
// For the institution 999 only: the person's alert shown when there is one; true when shown.
bool prdAlertasBeneficiario(int tipoDocumento, double nroDocumento);

// Insurer 20's coverage-state messages of `sdt_cob` (fncRtaIapos), shown when there are any
// ("Datos del Afiliado"); gCodBajaOrden starts at 0.
QString fncMensajesCobertura(const QString& sdtCob);
// The notice label: "CREDENCIAL PENDIENTE", else the coverage-state and subrogation texts, else hidden.
Etiqueta fncAvisoBeneficiario(const QString& credencial, const QString& mensajeCobertura, const QString& subroga);
// A credential state of 1: a new credential waits at the insurer's office.
bool fncCredencialPendiente(const QString& credencial);
// "Debe retirar la nueva CREDENCIAL ..." asked as an urgency: true for Yes.
bool fncPreguntaCredencial();
// The debt (or other) text asked as an urgency: true for Yes.
bool fncPreguntaUrgencia(const QString& texto);
// The subrogation text shown when there is one.
void prdAvisoSubrogacion(const QString& subroga);
// True, with the insurer's text or "Beneficiario NO ACTIVO ..." shown, when the coverage has ended
// by the server date.
bool fncCoberturaVencida(const LectorCampos& fila);
// The picked plan against the (refreshed) server date: its text before shown while valid, its text
// after once past its last day (through `muestraMensaje`, frmMsj in the window); true while valid.
bool fncPlanVigente(const PlanElegido& elegido, const std::function<void(const QString&)>& muestraMensaje);

} // namespace q
