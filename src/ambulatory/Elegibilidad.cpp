/*
 * Runs the eligibility chain over a beneficiary row that was found. Cadena reads the row through
 * LectorCampos, fills one ResultadoElegibilidad step by step and stops at the first refusal. The
 * reads (lee, wfncMaxDiasCar, fncEligePlan, prdRefrescaFechaServidor) throw ErrorLectura when they
 * fail; corre catches the error, shows it and refuses with A. The chain shares the program-wide
 * Estado. It reads the server date and the session's institution, and writes gCodBajaOrden,
 * gFechaServidor and gConexion. The free functions below are the chain's pieces.
 */
#include "ambulatory/Elegibilidad.h"

#include "orders/Bonos.h"
#include "search/Busqueda.h"
#include "startup/Datos.h"
#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"
#include "startup/FechaServidor.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace q {

namespace {

using desktop::Buttons;
using desktop::Icon;

// Box titles; kBrenoliaNoPermitida also titles every yes/no question asked through pregunta.
const QString kAutorizacion = QStringLiteral("Autorización de Prácticas");
const QString kNoPermitida = QStringLiteral("Autorización no Permitida");
const QString kBrenoliaNoPermitida = QStringLiteral("Brenolia no Permitida");
const QString kUrgencia = QStringLiteral("ES URGENCIA ??????");

// A value of TABLA.campo under a bound condition; ErrorLectura when the query fails.
QVariant lee(const QString& tabla, const QString& campo, const QString& condicion, const db::Params& valores)
{
    // Only a failed query raises ErrorLectura, and its text names the table and carries gErrTexto;
    // a query that finds no row is not an error here.
    bool fallo = false;
    const QVariant v = fncBuscaValor(tabla, campo, condicion, {}, valores, fallo);
    if (fallo)
        throw ErrorLectura{QStringLiteral("No se pudo leer ") + tabla + QStringLiteral(":\n") + estado().gErrTexto};
    return v;
}

double numero(const QVariant& v)
{
    return vb::Val(fncNulo(v, true));
}

QString texto(const QVariant& v)
{
    return fncNulo(v, false).toString();
}

std::optional<QDate> fecha(const QString& t)
{
    // A text that parseDate rejects gives nullopt, and each caller puts its own fixed date in its
    // place.
    const std::optional<QDateTime> f = vb::parseDate(t);
    return f ? std::optional<QDate>(f->date()) : std::nullopt;
}

// "F..." (False) turns a flag off; anything else leaves it on.
bool marcaSN(const QString& t)
{
    // Only the first character after trimming is tested, case-insensitively: "false" and " f" turn
    // the flag off, while an empty text leaves it on.
    return !vb::UCase(vb::Trim(t)).startsWith(u'F');
}

bool pregunta(const QString& t)
{
    // True only for Yes; the question has no icon.
    return desktop::msgBox(t, Buttons::YesNo, Icon::None, kBrenoliaNoPermitida, 2) == desktop::vbYes;
}

class Cadena {
public:
    Cadena(const LectorCampos& fila, const ContextoElegibilidad& ctx) : fila_(fila), ctx_(ctx) {}

    // FechaHastaPlanCos starts as yesterday and Cod_Plan as the context's plan. Later steps
    // overwrite them only when the row or the plan pick gives a value.
    ResultadoElegibilidad corre()
    {
        const Estado& e = estado();
        r_.FechaHastaPlanCos = e.gFechaServidor.date().addDays(-1);
        r_.Cod_Plan = ctx_.Cod_Plan;
        try {
            // A step that refuses has already set rechazo and shown its message. Values written by
            // earlier steps stay in r_, which the window writes before emptying what the refusal
            // names.
            if (!pasos())
                return r_;
        } catch (const ErrorLectura& error) {
            // A failed read ends the chain wherever it happened, with refusal A after its text is
            // shown.
            prdMuestraErrorLectura(error, kAutorizacion);
            r_.rechazo = Rechazo::A;
        }
        return r_;
    }

private:
    QString campo(const char* nombre) const { return fila_.fncValorCampo(QString::fromLatin1(nombre)); }

    // Returns false so that a step can end with return rechaza(...) and stop pasos.
    bool rechaza(Rechazo r)
    {
        r_.rechazo = r;
        return false;
    }

    // The coverage-state messages and the row's values come before any refusal, so they are filled
    // even for a refused beneficiary. enfoca runs only once the credential has passed, before the
    // alerts and the debt check.
    bool pasos()
    {
        coberturaIapos();
        completa();
        if (!planAutorizado())
            return false;
        avisos();
        etiquetas();
        if (!cobertura())
            return false;
        carencia();
        if (!reglaPlan())
            return false;
        if (!credencial())
            return false;
        if (ctx_.enfoca)
            ctx_.enfoca();
        alertas();
        return deuda();
    }

    // Insurer 20's coverage states; the reason code goes with the order.
    void coberturaIapos()
    {
        // gCodBajaOrden is read only after fncMensajesCobertura has reset it to 0, so a row with a
        // blank sdt_cob always gives motivo "0".
        r_.MensajeCobertura = fncMensajesCobertura(campo("sdt_cob"));
        r_.MensajeCoberturaSN = !vb::Trim(r_.MensajeCobertura).isEmpty();
        r_.motivo = QString::number(estado().gCodBajaOrden);
    }

    void completa()
    {
        subroga_ = texto(campo("SubRoga"));
        r_.CobraCoseguroSN = marcaSN(campo("CoseguroSN"));
        // Formatted with 'f' and 0 decimals, so the id is never written in exponent notation or
        // with a fraction.
        r_.MBeneficiarios_ID = QString::number(vb::Val(campo("MBeneficiarios_id")), 'f', 0);
        r_.DesPlan = campo("DesPlan");
        r_.Medico = campo("Medico");
        r_.Matricula = campo("Matricula");
        r_.discapacidad.texto = campo("Discapacidad");
        const QString parto = campo("FechaParto");
        // The delivery date is added to the disability text only when it parses as a date.
        if (fecha(parto))
            r_.discapacidad.texto += QStringLiteral(" F.Parto: ") + parto;
        r_.PlanCoseguro = static_cast<int>(vb::Val(campo("Cod_PlanCos")));
        if (const std::optional<QDate> hasta = fecha(campo("FechaHasta_PlanCos")))
            r_.FechaHastaPlanCos = *hasta;
        r_.TipoAfil = campo("TipoAfil");
        // The holder's document is kept for the debt read at the end of the chain.
        tipoDocTit_ = static_cast<int>(vb::Val(campo("Tipo_DocTit")));
        nroDocTit_ = vb::Val(campo("Nro_DocTit"));
    }

    bool planAutorizado()
    {
        // The plan authorisation flag is checked only for insurers 3 and 13; there, any non-zero
        // AutorizaPlanSN passes.
        if (ctx_.codigoObraSocial != 3 && ctx_.codigoObraSocial != 13)
            return true;
        if (vb::Val(campo("AutorizaPlanSN")) != 0)
            return true;
        desktop::msgBox(texto(campo("MsjAutorizaPlanSN")) + QStringLiteral(" \n"), Buttons::OK, Icon::Critical,
                        kNoPermitida);
        return rechaza(Rechazo::A);
    }

    void avisos()
    {
        prdAvisoSubrogacion(subroga_);
        // CtrlMedFlia is read only when the insurer's control is 1; a positive value shows the
        // notice but refuses nothing.
        r_.MedicoFamilia = ctx_.ctlMedFlia == 1 ? static_cast<int>(vb::Val(campo("CtrlMedFlia"))) : 0;
        if (r_.MedicoFamilia > 0)
            desktop::msgBox(QStringLiteral("Afiliado Sistema Médico de Familia \nSolicitar orden de interconsulta, a "
                                           "excepción de las especialidades de ginecología, pediatría y oftalmología"),
                            Buttons::OK, Icon::Critical, QStringLiteral("Brenolia"));
    }

    void etiquetas()
    {
        // Runs after completa, so a delivery date appended there is enough to show the label.
        r_.discapacidad.visible = !vb::Trim(r_.discapacidad.texto).isEmpty();
        r_.Credencial = campo("Credencial");
        r_.aviso = fncAvisoBeneficiario(r_.Credencial, r_.MensajeCobertura, subroga_);
    }

    bool cobertura()
    {
        // fncCoberturaVencida has already shown its own message when it refuses. The pharmacy
        // label is shown only when no co-payment is charged.
        if (fncCoberturaVencida(fila_))
            return rechaza(Rechazo::B);
        r_.farmacia = r_.CobraCoseguroSN ? Etiqueta{QString(), false} : Etiqueta{campo("DesPlanColFar"), true};
        return true;
    }

    void carencia()
    {
        // A flagged row stays in its waiting period only while the days since Fecha_Carencia are
        // fewer than the maximum. With 40 days and a maximum of 90 it stays; with no periods
        // (maximum 0) it never does. A Fecha_Carencia that is not a date counts from 01/01/1900.
        r_.EnCarenciaSN = marcaSN(campo("CarenciaSN"));
        if (r_.EnCarenciaSN) {
            const QDate desde = fecha(campo("Fecha_Carencia")).value_or(QDate(1900, 1, 1));
            r_.DiasDesdeCarencia = desde.daysTo(estado().gFechaServidor.date());
            r_.MaxDiasCarencia =
                wfncMaxDiasCar(static_cast<quint8>(vb::Val(ctx_.Tipo_Documento)), vb::Val(ctx_.Nro_Documento),
                               static_cast<qint32>(vb::Val(ctx_.Cod_Plan)));
            r_.EnCarenciaSN = r_.DiasDesdeCarencia < r_.MaxDiasCarencia;
        }
        r_.PlanColFarm = campo("PlanColFarm");
    }

    QString textoPlan() const { return QStringLiteral("Plan: ") + r_.DesPlan + QStringLiteral(" \n"); }

    // The rule is looked up as (plan, institution), then (plan, institution 0), then (plan 0,
    // institution). A code of 2 or more refuses and 1 leads to the plan pick. When all three give
    // 0, the (plan 0, institution 0) row is consulted, only as a refusal, with its own text and
    // title.
    bool reglaPlan()
    {
        const Estado& e = estado();
        const int plan = static_cast<int>(vb::Val(r_.Cod_Plan));
        const int institucion = e.OperadorSesion.gIdInstitucion;
        ReglaPlan regla = fncReglaPlan(plan, ctx_.nroInterno, institucion);
        if (regla.siAutoriza == 0)
            regla = fncReglaPlan(plan, ctx_.nroInterno, 0);
        if (regla.siAutoriza == 0)
            regla = fncReglaPlan(0, ctx_.nroInterno, institucion);
        if (regla.siAutoriza >= 2) {
            desktop::msgBox(textoPlan(), Buttons::OK, Icon::Critical, kNoPermitida);
            return rechaza(Rechazo::A);
        }
        if (regla.siAutoriza == 1)
            return planElegido(regla);
        if (fncReglaPlan(0, ctx_.nroInterno, 0).siAutoriza >= 2) {
            desktop::msgBox(textoPlan() + QStringLiteral("NO Autoriza ON LINE"), Buttons::OK, Icon::Critical,
                            kBrenoliaNoPermitida);
            return rechaza(Rechazo::A);
        }
        return true;
    }

    // The plan code is replaced only when a row was picked. The server date is read again before
    // it is compared with the last day, so without a pick the plan counts as past 01/01/2000 and
    // is refused, unless the server date is earlier.
    bool planElegido(const ReglaPlan& regla)
    {
        const PlanElegido elegido = fncEligePlan(regla);
        if (elegido.Cod_Plan)
            r_.Cod_Plan = *elegido.Cod_Plan;
        prdRefrescaFechaServidor(ctx_.fechaServidorTxt);
        return fncPlanVigente(elegido, ctx_.muestraMensaje) ? true : rechaza(Rechazo::A);
    }

    bool credencial()
    {
        // Passes when the credential is not pending, or when the operator answers Yes.
        if (!fncCredencialPendiente(r_.Credencial) || fncPreguntaCredencial())
            return true;
        return rechaza(Rechazo::A);
    }

    void alertas()
    {
        r_.alerta =
            prdAlertasBeneficiario(static_cast<int>(vb::Val(ctx_.Tipo_Documento)), vb::Val(ctx_.Nro_Documento));
    }

    bool deuda()
    {
        Estado& e = estado();
        // gConexion is set to gConexionOS before the setting check and again after fncLeeDeuda, so
        // each return of deuda leaves it there.
        e.gConexion = e.gConexionOS;
        if (vb::Val(ctx_.controlaDeuda) != 1)
            return true;
        const int institucion = e.OperadorSesion.gIdInstitucion;
        const Deuda d = fncLeeDeuda(ctx_.nroInterno, institucion, tipoDocTit_, nroDocTit_,
                                    static_cast<int>(vb::Val(r_.Cod_Plan)));
        e.gConexion = e.gConexionOS;
        // A balance of 0 or less passes. An exempt plan passes with a notice. A non-zero
        // NoUrgenDeuda shows the message and passes only for the excepted institution. Otherwise
        // the operator is asked: with a balance of 150 and a Yes the beneficiary passes.
        if (d.saldo <= 0)
            return true;
        if (d.planExento != 0) {
            desktop::msgBox(QStringLiteral("Comunicarse con Casa Central"), Buttons::OK, Icon::Information, kAutorizacion);
            return true;
        }
        if (d.noUrgenDeuda != 0) {
            desktop::msgBox(d.mensaje, Buttons::OK, Icon::Critical, kAutorizacion);
            return d.excepcion == institucion ? true : rechaza(Rechazo::B);
        }
        return fncPreguntaUrgencia(d.mensaje) ? true : rechaza(Rechazo::B);
    }

    const LectorCampos& fila_;
    const ContextoElegibilidad& ctx_;
    ResultadoElegibilidad r_;
    QString subroga_;
    int tipoDocTit_ = 0;
    double nroDocTit_ = 0;
};

} // namespace

ResultadoElegibilidad fncControlaElegibilidad(const LectorCampos& fila, const ContextoElegibilidad& ctx)
{
    return Cadena(fila, ctx).corre();
}

int wfncMaxDiasCar(quint8 tipoDocumento, double nroDocumento, qint32 plan)
{
    // The HAVING clause turns a person with no periods into no row rather than a Null maximum, so
    // nullopt sends the search on to the plan's periods.
    const auto maximo = [](const QString& sql, const db::Params& valores) -> std::optional<int> {
        const db::RecordsetPtr rst = fncAbreRst(sql, valores);
        if (!rst)
            throw ErrorLectura{QStringLiteral("No se pudo leer RPlanCaren:\n") + estado().gErrTexto};
        if (rst->recordCount() <= 0)
            return std::nullopt;
        rst->moveFirst();
        return static_cast<int>(numero(rst->value(QStringLiteral("MaxDias"))));
    };
    if (const std::optional<int> propio = maximo(
            QStringLiteral("SELECT     MAX(CantDias) AS MaxDias, Tipo_Documento, Nro_Documento  From NORQ.RPlanCaren "
                           "Where (Tipo_Documento = ?) And (Nro_Documento = ?) GROUP BY Tipo_Documento, Nro_Documento "
                           "HAVING      (MAX(CantDias) IS NOT NULL)"),
            {tipoDocumento, nroDocumento}))
        return *propio;
    // Plan-wide maximum; no row gives 0.
    return maximo(QStringLiteral("SELECT Max(CantDias) AS MaxDias FROM NORQ.RPlanCaren where ID_TPlanes = ? "
                                 "HAVING      (MAX(CantDias) IS NOT NULL)"),
                  {plan})
        .value_or(0);
}

void prdMuestraErrorLectura(const ErrorLectura& error, const QString& titulo)
{
    // A wait the operator gave up is told by avisaAbandono instead of by the read's text.
    if (esperaAbandonada())
        avisaAbandono();
    else
        desktop::msgBox(error.texto, Buttons::OK, Icon::Critical, titulo);
}

void prdMuestraAlerta(const QString& textoAlerta)
{
    desktop::msgBox(textoAlerta + u'\n', Buttons::OK, Icon::Critical, QStringLiteral("Alerta de Beneficiarios"));
}

QDate fncFinCobertura(const LectorCampos& fila)
{
    const std::optional<QDate> cobertura = fecha(fila.fncValorCampo(QStringLiteral("Fecha_Cobertura")));
    const std::optional<QDate> baja = fecha(fila.fncValorCampo(QStringLiteral("FechaBaja")));
    if (!cobertura && !baja)
        return QDate(2100, 1, 1);
    const QDate nunca(1900, 1, 1);
    // With only Fecha_Cobertura a date, the 01/01/1900 put in place of FechaBaja never wins, so
    // the coverage date is the end.
    return std::max(cobertura.value_or(nunca), baja.value_or(nunca));
}

ReglaPlan fncReglaPlan(int plan, int obraSocial, int institucion)
{
    const QVariant v = lee(QStringLiteral("TPlanNoAutoriza"), QStringLiteral("SIAutoriza"),
                           QStringLiteral("(Cod_Plan = ?) AND (Cod_ObSoc = ?) AND (ID_MInstituciones = ?)"),
                           {plan, obraSocial, institucion});
    // The keys asked for are returned with the code, so that fncEligePlan searches the same rows
    // that gave the rule.
    return {static_cast<int>(numero(v)), plan, obraSocial, institucion};
}

PlanElegido fncEligePlan(const ReglaPlan& regla)
{
    Estado& e = estado();
    BusquedaTabla b;
    b.tabla = QStringLiteral("norq.TPlanNoAutoriza");
    b.campoCodigo = QStringLiteral("Cod_Plan");
    b.campoTexto = QStringLiteral("Descripcion");
    b.condicion = QStringLiteral("(Cod_Plan = ?) AND (Cod_ObSoc = ?) AND (ID_MInstituciones = ?)");
    b.valores = {regla.plan, regla.obraSocial, regla.institucion};
    b.caption = QStringLiteral("Control de Planes");
    b.limite = 200;
    // Both flags are reset before the search, so their values after prdBuscar belong to this
    // search only. No pick and no error give no plan code and the 01/01/2000 last day.
    e.gEncontroSN = false;
    e.gErrNro2 = 0;
    QString t;
    prdBuscar(b, t);
    PlanElegido elegido{std::nullopt, QDate(2000, 1, 1), {}, {}};
    if (!e.gEncontroSN) {
        if (e.gErrNro2 != 0)
            throw ErrorLectura{QStringLiteral("No se pudo leer TPlanNoAutoriza:\n") + e.gErrTexto2};
        return elegido;
    }
    LectorCampos fila;
    fila.prdArmaCampos();
    elegido.Cod_Plan = fila.fncValorCampo(QStringLiteral("Cod_Plan"));
    elegido.ultimoDia = fecha(fila.fncValorCampo(QStringLiteral("FecUltDia"))).value_or(QDate(2000, 1, 1));
    elegido.antes = fila.fncValorCampo(QStringLiteral("MsjAnt"));
    elegido.despues = fila.fncValorCampo(QStringLiteral("MsjPost"));
    return elegido;
}

void prdRefrescaFechaServidor(const QString& fechaServidorTxt)
{
    Estado& e = estado();
    // When the window's text is not a date, the workstation's date at midnight is used without any
    // read.
    if (!vb::IsDate(QVariant(fechaServidorTxt))) {
        e.gFechaServidor = QDateTime(QDate::currentDate(), QTime());
        return;
    }
    const QDateTime ahora = fncFechaServidor();
    if (!ahora.isValid())
        throw ErrorLectura{QStringLiteral("No se pudo leer FechaServidor:\n") + e.gErrTexto};
    e.gFechaServidor = ahora;
}

Deuda fncLeeDeuda(int obraSocial, int institucion, int tipoDocTit, double nroDocTit, int plan)
{
    const auto parametro = [](const char* clave) {
        return lee(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "), QStringLiteral(" (NombreCpo = ?)"),
                   {QString::fromLatin1(clave)});
    };
    Deuda d;
    d.noUrgenDeuda = static_cast<int>(numero(parametro("NoUrgenDeuda")));
    // Setting 2 takes its text from MjeOLNOauto; any other setting uses the fixed text.
    d.mensaje = d.noUrgenDeuda == 2 ? texto(parametro("MjeOLNOauto"))
                                    : QStringLiteral("Comunicarse con Casa Central - Debe pasar por la Agencia");
    d.excepcion = static_cast<int>(numero(lee(QStringLiteral("TInsExcepOL"), QStringLiteral("ID_MInstituciones"),
                                              QStringLiteral("(Cod_ObSoc = ?) AND (ID_MInstituciones = ?)"),
                                              {obraSocial, institucion})));
    d.saldo = numero(lee(QStringLiteral("DeudaHoy"), QStringLiteral("saldo"),
                         QStringLiteral(" (Tipo_DocTit = ?) AND (Nro_DocTit = ?) "), {tipoDocTit, nroDocTit}));
    d.planExento = static_cast<int>(
        numero(lee(QStringLiteral("TPlanDeuConcepto"), QStringLiteral("Cod_Plan"), QStringLiteral(" (Cod_Plan = ?) "), {plan})));
    return d;
}

QString fncTextoAlerta(int tipoDocumento, double nroDocumento)
{
    return texto(lee(QStringLiteral("RAlertas"), QStringLiteral("Alerta"),
                     QStringLiteral(" (Tipo_Documento = ?) AND (Nro_Documento = ?) "), {tipoDocumento, nroDocumento}));
}

bool prdAlertasBeneficiario(int tipoDocumento, double nroDocumento)
{
    // Any other institution reads nothing and shows nothing.
    if (estado().OperadorSesion.gIdInstitucion != 999)
        return false;
    const QString alerta = fncTextoAlerta(tipoDocumento, nroDocumento);
    if (vb::Trim(alerta).isEmpty())
        return false;
    prdMuestraAlerta(alerta);
    return true;
}

QString fncMensajesCobertura(const QString& sdtCob)
{
    // A blank sdt_cob returns an empty text with no box, leaving gCodBajaOrden at 0.
    estado().gCodBajaOrden = 0;
    if (vb::Trim(sdtCob).isEmpty())
        return {};
    const QString mensajes = fncRtaIapos(sdtCob);
    if (!vb::Trim(mensajes).isEmpty())
        desktop::msgBox(mensajes, Buttons::OK, Icon::Critical, QStringLiteral("Datos del Afiliado"));
    return mensajes;
}

Etiqueta fncAvisoBeneficiario(const QString& credencial, const QString& mensajeCobertura, const QString& subroga)
{
    // A pending credential takes precedence: with a subrogation text as well, only "CREDENCIAL
    // PENDIENTE" is shown.
    if (fncCredencialPendiente(credencial))
        return {QStringLiteral("CREDENCIAL PENDIENTE"), true};
    if (!vb::Trim(subroga).isEmpty() || !vb::Trim(mensajeCobertura).isEmpty())
        return {mensajeCobertura + QStringLiteral("  ") + subroga, true};
    return {QString(), false};
}

bool fncCredencialPendiente(const QString& credencial)
{
    return vb::Val(vb::Trim(credencial)) == 1;
}

bool fncPreguntaCredencial()
{
    return pregunta(QStringLiteral("Debe retirar la nueva CREDENCIAL en la Delegación\npara utilizar Brenolia\n") +
                    kUrgencia);
}

bool fncPreguntaUrgencia(const QString& texto)
{
    return pregunta(texto + u'\n' + kUrgencia);
}

void prdAvisoSubrogacion(const QString& subroga)
{
    if (!vb::Trim(subroga).isEmpty())
        desktop::msgBox(subroga, Buttons::OK, Icon::Critical, QStringLiteral("Subrogación"));
}

bool fncCoberturaVencida(const LectorCampos& fila)
{
    const QDate fin = fncFinCobertura(fila);
    // A coverage that ends on the server date itself counts as ended; only a later end passes.
    if (fin > estado().gFechaServidor.date())
        return false;
    const QString aviso = texto(fila.fncValorCampo(QStringLiteral("MensajeAuto")));
    desktop::msgBox(vb::Trim(aviso).isEmpty() ? QStringLiteral("Beneficiario NO ACTIVO - Fecha de Cobertura: ") +
                                                     fin.toString(QStringLiteral("dd/MM/yyyy"))
                                               : aviso,
                    Buttons::OK, Icon::Information, kAutorizacion);
    return true;
}

bool fncPlanVigente(const PlanElegido& elegido, const std::function<void(const QString&)>& muestraMensaje)
{
    // The last day itself is still valid. A blank text for the current state is not shown, and the
    // box is used only without a callback.
    const bool vencido = estado().gFechaServidor.date() > elegido.ultimoDia;
    const QString t = vencido ? elegido.despues : elegido.antes;
    if (!vb::Trim(t).isEmpty()) {
        if (muestraMensaje)
            muestraMensaje(t);
        else
            desktop::msgBox(t);
    }
    return !vencido;
}

} // namespace q
