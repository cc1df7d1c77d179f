/*
 * Decides one practice line held in the context's window state. fncControlaPractica clears what an
 * earlier decision left and runs decidir. A rule that cannot read its tables becomes a refused
 * line that names the rule. decidir takes the audit level from the restriction rules, applies the
 * item limit and waiting periods, and prices the line from price lists or fee schedules. It then
 * obtains the co-payment, trying the co-payment plan before the line's own plan. aplicarCoseguro
 * writes that result into the line's boxes and labels, and the order total is recomputed over the
 * whole grid.
 */
#include "rules/Decision.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "rules/Arancel.h"
#include "rules/Carencias.h"
#include "rules/Coseguro.h"
#include "rules/Lectura.h"
#include "rules/Precios.h"
#include "rules/Restricciones.h"

namespace reglas {

namespace {

// The leading number of a box (0 when none), trimmed first.
double numero(const QString& caja)
{
    return vb::Val(caja.trimmed());
}

// Only the leading number is converted, so trailing text is dropped before the 32-bit conversion.
qint32 entero(const QString& caja)
{
    return vb::CLng(QVariant(numero(caja)));
}

qint16 entero16(const QString& caja)
{
    return vb::CInt(QVariant(numero(caja)));
}

// The whole text of a box as a number: fails on a text that is not one.
double numeroEstricto(const QString& caja)
{
    return vb::CDbl(QVariant(caja));
}

void aplicarCoseguro(ContextoPractica& ctx, const ResultadoCoseguro& r)
{
    LineaPractica& l = ctx.linea;
    // The group data goes back into the rule so later steps see the result that was chosen.
    ctx.reglaCoseguro.GrupoSN = r.grupo;
    ctx.reglaCoseguro.Grupo_Coseguro = static_cast<quint8>(r.nroGrupo);
    ctx.reglaCoseguro.Cant_Grupo = static_cast<qint16>(r.cantGrupo);
    ctx.reglaCoseguro.CosPosTope = r.tope;
    l.CantXCos = QString::number(r.cantidadCobrada);
    // Outside a group the group boxes read "0", so fncCalculaCoseguro charges the line on its own.
    l.NroGrupo = r.grupo ? QString::number(r.nroGrupo) : QStringLiteral("0");
    l.Cant_Grupo = r.grupo ? QString::number(r.cantGrupo) : QStringLiteral("0");
    l.CosPosTope = r.grupo ? r.tope.texto() : QStringLiteral("0");
    Dinero monto = r.coseguro;
    // Cosorig and CoseguroACobrar keep the rule's amount even when SinCargoSN zeroes Coseguro
    // below.
    l.Cosorig = monto.texto();
    l.CoseguroACobrar = monto.texto();
    l.SinCoseguro = QStringLiteral("0");
    // SinCoseguro "1" marks a waived row that fncCalculaCoseguro rewrites to 0.
    if (monto > Dinero() && ctx.SinCargoSN) {
        ctx.LblCoseguro = QStringLiteral("Autoriza con BONO TRAMO S/C");
        l.SinCoseguro = QStringLiteral("1");
    }
    if (ctx.SinCargoSN)
        monto = {};
    l.Coseguro = monto.texto();
    if (Dinero::desdeTexto(l.Coseguro) > Dinero()) {
        // Insurer 20 or tramo mode shows the total for the quantity (0 counted as 1); otherwise
        // the label shows the per-unit amount, with the box hidden for on-line non-automatic use.
        if (ctx.obraSocialCombo != 20 && ctx.gTramos != 1) {
            ctx.txtCoseguroVisible = ctx.OnlineNOAuto != 1;
            ctx.LblCoseguro = QStringLiteral("Corresponde Coseguro:  $") + monto.texto();
        } else {
            ctx.txtCoseguroVisible = true;
            const qint64 q = static_cast<qint64>(numero(l.Cantidad));
            ctx.LblCoseguro = QStringLiteral("Autoriza con un BONO TRAMO ") + (monto * (q == 0 ? 1 : q)).texto();
        }
    } else if (!ctx.SinCargoSN) {
        ctx.LblCoseguro.clear();
    }
}

quint8 decidir(ContextoPractica& ctx)
{
    LineaPractica& l = ctx.linea;
    const QDate hoy = ctx.gFechaServidor.date();
    const qint32 plan = entero(l.Cod_Plan);
    const QString practica = l.Cod_Practica;
    const qint16 cantidad = entero16(l.Cantidad);
    // An empty authorisation date falls back to the server's date.
    const QDate fecha = l.Fecha_Autoriza.trimmed().isEmpty() ? hoy : vb::CDate(l.Fecha_Autoriza).date();

    quint8 nivel = 0;
    // With an own price list and no on-line restrictions, no restriction rule runs and the level
    // stays 0.
    if (ctx.RestriOL == 1)
        nivel = wfncImpRestriOL(ctx, entero(l.Cod_ObraSocial), plan, entero16(l.CodSegAutOL), ctx.gIdInstitucion,
                                practica, cantidad, fecha);
    else if (!ctx.ListaPropiaSN)
        nivel = wfncImpRestri(ctx, entero(l.Cod_ObraSocial), plan, practica, cantidad, fecha);
    l.NivelAudi = QString::number(nivel);

    const qint16 maxItems = ctx.reglaRestriccion.CantItem;
    // A CantItem of 0 means no item limit.
    if ((maxItems != 0 && ctx.filasGrilla() > maxItems) || nivel == kDenegada ||
        (ctx.OnlineNOAuto == 1 && nivel >= 2)) {
        l.estado = QStringLiteral("99");
        return kDenegada;
    }
    quint8 respuesta = nivel;
    // Levels 0 and 1 are authorised ("0"); any other level goes to audit ("9").
    l.estado = nivel <= 1 ? QStringLiteral("0") : QStringLiteral("9");

    // A waiting-period failure forces the confirmation, returns 80 at level 1, and still goes on
    // to price and co-payment.
    if (ctx.EnCarenciaSN) {
        const QString mensaje = wfncCarencia(ctx, static_cast<int>(numero(l.Tipo_Documento)), numero(l.Nro_Documento),
                                             practica, ctx.DiasDesdeCarencia, plan, entero16(l.Cod_Segmento));
        if (!mensaje.isEmpty()) {
            l.Observa = mensaje + QStringLiteral(" - ");
            if (ctx.antesDePreguntar)
                ctx.antesDePreguntar();
            prdMensajeConfirma(QStringLiteral(" El Beneficiario No Cumple con los Periodos de Carencia \n") + mensaje +
                                   u'\n',
                               QStringLiteral("Control de Carencias"));
            l.estado = QStringLiteral("0");
            l.NivelAudi = QStringLiteral("1");
            respuesta = kCarencia;
        }
    }

    // An insurer of 0 is stored as 1 before it is used.
    if (entero(l.Cod_ObraSocial) == 0)
        l.Cod_ObraSocial = QStringLiteral("1");
    const qint32 obraSocial = entero(l.Cod_ObraSocial);
    const qint32 codNum = vb::CLng(QVariant(l.Cod_Practi));
    ConsultaPrecio consulta;
    consulta.obraSocial = obraSocial;
    consulta.institucion = ctx.gIdInstitucion;
    consulta.practica = codNum;
    consulta.fecha = hoy;
    consulta.plan = plan;
    consulta.matricula = static_cast<qint32>(numero(l.Cod_MedEfec));
    consulta.segmento = entero16(l.Cod_Segmento);
    // When the price list gives nothing, the fee schedule's total is used, and for plans below 998
    // its additional total when that is nonzero.
    Dinero valor = wfncImpPrac(ctx, consulta) + ctx.preciosLista.PrecioGto;
    if (valor.esCero()) {
        prdCalculaArancel(ctx, ctx.gIdInstitucion, codNum, obraSocial, hoy, static_cast<qint16>(plan), 0);
        valor = ctx.aranceles.gTotal;
        if (plan < 998 && !ctx.aranceles.gTotalAdic.esCero())
            valor = ctx.aranceles.gTotalAdic;
    }
    const qint64 q = cantidad == 0 ? 1 : cantidad;
    l.ImporteOrig = (valor * q).texto();

    if ((ctx.CtlMedFlia == 1 && ctx.MedicoFamilia == 1) || !ctx.CobraCoseguroSN) {
        // No co-payment: nothing of an earlier line's co-payment or group stays in the boxes.
        for (QString* caja : {&l.Cosorig, &l.Coseguro, &l.SinCoseguro, &l.CantXCos, &l.NroGrupo, &l.Cant_Grupo,
                              &l.CosPosTope, &l.CoseguroACobrar})
            *caja = QStringLiteral("0");
        ctx.LblCoseguro.clear();
    } else {
        ConsultaCoseguro c;
        c.ObSoc = obraSocial;
        c.Practica = practica;
        c.Agencia = static_cast<qint16>(ctx.gAgencia);
        c.FechaAut = hoy;
        c.edad = entero16(l.edad);
        c.ImportePrac = valor;
        c.CodSegmento = entero16(l.Cod_Segmento);
        std::optional<ResultadoCoseguro> r;
        // The co-payment plan counts through its last day.
        if (ctx.Cod_PlanCos != 0 && ctx.FechaHasta_PlanCos.isValid() && ctx.FechaHasta_PlanCos >= hoy) {
            c.Plan = ctx.Cod_PlanCos;
            // On this path the beneficiary number must be wholly numeric, while the fallback below
            // takes only its leading number.
            c.NroAfi = numeroEstricto(l.MBeneficiarios_ID);
            c.cantidad = vb::CInt(QVariant(l.Cantidad));
            c.FuerzaPlanSN = true;
            const ResultadoCoseguro delPlan = wfncImpCos(ctx, c);
            // The co-payment plan's result is kept only when it found a rule and stayed within the
            // allowance; otherwise the line's own plan is used.
            if (delPlan.reglaHallada && !delPlan.excedeFranquicia)
                r = delPlan;
        }
        if (!r) {
            // wfncImpCos leaves the last family it tried in c.Practica, so the code is restored
            // first.
            c.Practica = practica;
            c.Plan = plan;
            c.NroAfi = numero(l.MBeneficiarios_ID);
            c.cantidad = vb::CInt(QVariant(l.Cantidad));
            c.FuerzaPlanSN = false;
            r = wfncImpCos(ctx, c);
        }
        aplicarCoseguro(ctx, *r);
    }
    // Recomputed over every grid row after each line, so the total reflects group charges across
    // lines.
    ctx.txtCoseguro = fncCalculaCoseguro(ctx.ltwAutorizacion).texto();
    return respuesta;
}

} // namespace

void prdMensajeConfirma(const QString& prompt, const QString& titulo)
{
    // The loop exits only on Yes.
    while (desktop::msgBox(prompt, desktop::Buttons::YesNo, desktop::Icon::Critical, titulo, 2) != desktop::vbYes) {
    }
}

void limpiaDecision(ContextoPractica& ctx)
{
    LineaPractica& l = ctx.linea;
    for (QString* caja : {&l.estado, &l.Observa, &l.NivelAudi, &l.ImporteOrig, &l.Coseguro, &l.CantXCos, &l.NroGrupo,
                          &l.Cant_Grupo, &l.Cosorig, &l.SinCoseguro, &l.CosPosTope, &l.CoseguroACobrar})
        caja->clear();
    ctx.reglaRestriccion = {};
    ctx.preciosLista = {};
    ctx.reglaCoseguro = {};
    ctx.aranceles = {};
    ctx.gCoseguroEncontrado = false;
}

// Only ErrorRegla is caught; a vb::Error from a box conversion propagates to the caller.
Decision fncControlaPractica(ContextoPractica& ctx)
{
    limpiaDecision(ctx);
    try {
        return {decidir(ctx), {}};
    } catch (const ErrorRegla& e) {
        ctx.linea.estado = QStringLiteral("99");
        ctx.reglaRestriccion.Mensaje = e.mensaje();
        return {kDenegada, e.regla()};
    }
}

} // namespace reglas
