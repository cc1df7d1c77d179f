/*
 * Runs the internment window's eligibility checks on one beneficiary row in a fixed order,
 * stopping at the first refusal. fncControlaElegibilidadInternacion builds a CadenaInternacion
 * over the row and the context, and corre seeds the plan code and then runs pasos. The steps fill
 * the result as they go, so a refused result still carries whatever was set before the refusal. An
 * ErrorLectura thrown during the steps, including by fncInternacionAbierta's failed read, is shown
 * and becomes a plan refusal.
 */
#include "ambulatory/ElegibilidadInternacion.h"

#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/FechaServidor.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace q {

namespace {

using desktop::Buttons;
using desktop::Icon;

// Holds references to the row and the context, so both must outlive the call to corre.
class CadenaInternacion {
public:
    CadenaInternacion(const LectorCampos& fila, const ContextoElegibilidadInternacion& ctx) : fila_(fila), ctx_(ctx) {}

    // The plan code is copied first because plan() reads it and may replace it. On a read error
    // the partial result goes back with a plan refusal.
    ResultadoElegibilidadInternacion corre()
    {
        r_.Cod_Plan = ctx_.Cod_Plan;
        try {
            pasos();
        } catch (const ErrorLectura& error) {
            prdMuestraErrorLectura(error, QStringLiteral("Autorización de Internaciones"));
            r_.rechazo = RechazoInternacion::Plan;
        }
        return r_;
    }

private:
    QString campo(const char* nombre) const { return fila_.fncValorCampo(QString::fromLatin1(nombre)); }

    // Returns void so that pasos can write `return rechaza(...)` to record the refusal and stop in
    // one statement.
    void rechaza(RechazoInternacion r) { r_.rechazo = r; }

    void pasos()
    {
        r_.MensajeCobertura = fncMensajesCobertura(campo("sdt_cob"));
        const QString subroga = fncNulo(campo("SubRoga"), false).toString();
        const QString credencial = campo("Credencial");
        r_.aviso = fncAvisoBeneficiario(credencial, r_.MensajeCobertura, subroga);
        // A pending credential refuses unless the operator confirms going on.
        if (fncCredencialPendiente(credencial) && !fncPreguntaCredencial())
            return rechaza(RechazoInternacion::Plan);
        // Only for insurers 3 and 13: an AutorizaPlanSN that reads as 0, including an empty or
        // non-numeric text, refuses with the row's own message.
        if ((ctx_.codigoObraSocial == 3 || ctx_.codigoObraSocial == 13) && vb::Val(campo("AutorizaPlanSN")) == 0) {
            desktop::msgBox(fncNulo(campo("MsjAutorizaPlanSN"), false).toString(), Buttons::OK, Icon::Critical,
                            QStringLiteral("Autorización no Permitida"));
            return rechaza(RechazoInternacion::Plan);
        }
        // The subrogation notice is shown only once the plan authorisation has passed.
        prdAvisoSubrogacion(subroga);
        if (fncCoberturaVencida(fila_))
            return rechaza(RechazoInternacion::Cobertura);
        // Type and number come from the context as typed; a non-numeric text reads as 0.
        const int tipo = static_cast<int>(vb::Val(ctx_.Tipo_Documento));
        const double nro = vb::Val(ctx_.Nro_Documento);
        r_.alerta = prdAlertasBeneficiario(tipo, nro);
        // Skipped when an order is being modified; any order number above 0 means this operator
        // left an internment of the person open.
        if (!ctx_.ModificaSn && fncInternacionAbierta(tipo, nro, estado().OperadorSesion.gOperadoresID) > 0) {
            desktop::msgBox(QStringLiteral("Este Beneficiario tiene una Orden de Internación NO Cerrada"), Buttons::OK,
                            Icon::Information, QStringLiteral("Autorización de Internaciones"));
            return rechaza(RechazoInternacion::InternacionAbierta);
        }
        // A debt that stops the request is reported as a coverage refusal.
        if (!deuda())
            return rechaza(RechazoInternacion::Cobertura);
        if (!plan())
            return rechaza(RechazoInternacion::Plan);
        // Reached only when every check passed, so a refused result keeps Practica empty.
        r_.Practica = ctx_.codigoObraSocial == 33 ? QString() : QStringLiteral("43.01.01");
    }

    // True lets the chain go on. With debts controlled and a saldo of 150, a nonzero planExento
    // warns and goes on. Otherwise a nonzero noUrgenDeuda shows the message and goes on only when
    // the exception institution is the operator's. Otherwise the operator's answer to the urgency
    // question decides.
    bool deuda()
    {
        const int institucion = estado().OperadorSesion.gIdInstitucion;
        // Only a controlaDeuda that reads exactly 1 leads to a debt read.
        if (vb::Val(ctx_.controlaDeuda) != 1)
            return true;
        // The debt is read for the holder's document, not the beneficiary's, and for the plan
        // currently in the result.
        const Deuda d = fncLeeDeuda(ctx_.nroInterno, institucion, static_cast<int>(vb::Val(campo("Tipo_DocTit"))),
                                    vb::Val(campo("Nro_DocTit")), static_cast<int>(vb::Val(r_.Cod_Plan)));
        if (d.saldo <= 0)
            return true;
        const QString titulo = QStringLiteral("Autorización de Prácticas");
        if (d.planExento != 0) {
            desktop::msgBox(QStringLiteral("Comunicarse con Casa Central"), Buttons::OK, Icon::Information, titulo);
            return true;
        }
        if (d.noUrgenDeuda != 0) {
            desktop::msgBox(d.mensaje, Buttons::OK, Icon::Information, titulo);
            return d.excepcion == institucion;
        }
        return fncPreguntaUrgencia(d.mensaje);
    }

    // False refuses. The rule is read for the operator's institution and falls back to institution
    // 0 when that gives siAutoriza 0. Above 1 refuses with a message, and any other value but 1
    // accepts with no plan choice. Exactly 1 lets the operator pick a plan, whose validity then
    // decides.
    bool plan()
    {
        const int plan = static_cast<int>(vb::Val(r_.Cod_Plan));
        ReglaPlan regla = fncReglaPlan(plan, ctx_.nroInterno, estado().OperadorSesion.gIdInstitucion);
        if (regla.siAutoriza == 0)
            regla = fncReglaPlan(plan, ctx_.nroInterno, 0);
        if (regla.siAutoriza > 1) {
            desktop::msgBox(QStringLiteral("Plan : ") + ctx_.DesPlan +
                                QStringLiteral(" No autoriza ON LINE - Debe pasar por la Agencia.\nNO Autoriza"),
                            Buttons::OK, Icon::Critical, QStringLiteral("Brenolia no Permitida"));
            return false;
        }
        if (regla.siAutoriza != 1)
            return true;
        const PlanElegido elegido = fncEligePlan(regla);
        // The result's plan code changes only when a plan was actually chosen.
        if (elegido.Cod_Plan)
            r_.Cod_Plan = *elegido.Cod_Plan;
        // The server date again; today's when the view gives none.
        Estado& e = estado();
        const QDateTime ahora = fncFechaServidor();
        e.gFechaServidor = ahora.isValid() ? ahora : QDateTime(QDate::currentDate(), QTime());
        // The refreshed date is kept in the shared Estado and copied to the result as, for
        // example, "05/03/2024".
        r_.FechaServidorTxt = e.gFechaServidor.date().toString(QStringLiteral("dd/MM/yyyy"));
        return fncPlanVigente(elegido, ctx_.muestraMensaje);
    }

    const LectorCampos& fila_;
    const ContextoElegibilidadInternacion& ctx_;
    ResultadoElegibilidadInternacion r_;
};

} // namespace

ResultadoElegibilidadInternacion fncControlaElegibilidadInternacion(const LectorCampos& fila,
                                                                    const ContextoElegibilidadInternacion& ctx)
{
    return CadenaInternacion(fila, ctx).corre();
}

int fncInternacionAbierta(int tipoDocumento, double nroDocumento, int operador)
{
    bool fallo = false;
    const QVariant v = fncBuscaValor(
        QStringLiteral("Consumo"), QStringLiteral("Nro_Orden"),
        QStringLiteral(" (estado not in (8, 18)) and (Tipo_Documento = ? ) AND (Nro_Documento = ? ) AND "
                       "(Fecha_Desde IS NOT NULL) AND (Fecha_Hasta IS NULL) AND (Fecha_Anul IS NULL) and Clase = 1 and "
                       "nro_operador = ? "),
        {}, {tipoDocumento, nroDocumento, operador}, fallo);
    // Throwing here lets corre show the read error and refuse, instead of treating a failed read
    // as no open internment.
    if (fallo)
        throw ErrorLectura{QStringLiteral("No se pudo leer Consumo:\n") + estado().gErrTexto};
    return static_cast<int>(vb::Val(fncNulo(v, true)));
}

} // namespace q
