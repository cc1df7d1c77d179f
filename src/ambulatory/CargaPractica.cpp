/*
 * Turns the window's box values into decisions about one practice line. fncControlaCarga finds the
 * first missing or duplicate entry before the rules run. fncAplicaRespuesta then folds the rules'
 * answer into the line's boxes and tells the window whether to write the row. The other helpers
 * derive the quantity, the co-payment caption, the total's text and the per-order maximum. The
 * functions share no state; their only side effects are the boxes fncAplicaRespuesta shows and the
 * confirmation in fncCantMaxPrac.
 */
#include "ambulatory/CargaPractica.h"

#include "platform/vb/Conversion.h"
#include "rules/Decision.h"

#include <algorithm>
#include <cstdlib>

namespace q {

namespace {

// A box holding only spaces counts as empty.
bool vacio(const QString& s) { return s.trimmed().isEmpty(); }

// Every missing-field warning has the information icon and an empty title; only the text and the
// focus differ.
AvisoCarga falta(const char* texto, int foco)
{
    return {QString::fromUtf8(texto), {}, desktop::Icon::Information, foco};
}

} // namespace

std::optional<AvisoCarga> fncControlaCarga(const EntradaCarga& e)
{
    // A changed line keeps its code even when another line has it.
    if (e.practicaCargada && e.ingresa)
        return AvisoCarga{QStringLiteral("Práctica ya cargada"), QStringLiteral("Error en Carga"),
                          desktop::Icon::Critical, 4};
    // Each header check needs both the code box and the label its look-up filled, so a code typed
    // but never looked up still fails.
    if (vacio(e.obraSocial) || vacio(e.lblObraSocial))
        return falta("Seleccione Obra Social", kFocoObraSocial);
    if (vacio(e.efector) || vacio(e.lblEfector))
        return falta("Seleccione Efector", 0);
    if (vacio(e.documento) || vacio(e.lblBeneficiario))
        return falta("Seleccione Beneficiario", 3);
    if (vacio(e.prescriptor))
        return falta("Seleccione Prescriptor", 1);
    if (vacio(e.practica) || vacio(e.lblPractica))
        return falta("Seleccione Práctica", 4);
    // The diagnosis is asked for only when the insurer admits attachments, and even then code
    // 42.01.01 is exempt.
    if (e.admiteAdj != 0 && e.practica != QLatin1String("42.01.01") && vacio(e.diagnostico))
        return falta("Debe Escribir un Diagnostico", 40);
    return std::nullopt;
}

bool fncRecuerdaAutorizacion(int OLmjeOB, int filas, const QString& practica)
{
    // The test is a prefix, so with OLmjeOB 1 and no rows "12.01.01" gives true and any code
    // starting "42" gives false.
    return OLmjeOB == 1 && filas == 0 && !practica.startsWith(QLatin1String("42"));
}

QString fncCantidadLinea(const QString& cantidad)
{
    // The text is returned untrimmed when Val reads it as non-zero.
    if (vacio(cantidad) || vb::Val(cantidad.trimmed()) == 0)
        return QStringLiteral("1");
    return cantidad;
}

int fncLugarObservacion(const QString& mensaje)
{
    // For example, a 100-character message leaves 255 - 100 - 3 = 152, the 3 being " - "; a
    // message of 252 characters or more leaves 0, never a negative room.
    return std::max(0, kLargoObserva - static_cast<int>(mensaje.size()) - 3);
}

DestinoLinea fncAplicaRespuesta(quint8 respuesta, const QString& mensaje, int OnlineNoUrgen, LineaDecidida& linea,
                                const std::function<RespuestaUrgencia()>& preguntaUrgencia)
{
    // The message is appended before the switch, so every outcome keeps it in observa; the audit
    // path below then replaces observa whole.
    linea.observa += mensaje;
    switch (respuesta) {
    case reglas::kAutorizada:
        return DestinoLinea::Escribir;
    case reglas::kDenegada:
    case reglas::kNoDecidida:
        // A decision that could not be made refused nothing: its box is titled as the failure it is.
        desktop::msgBox(vacio(mensaje) ? QStringLiteral("Practica No Autorizada") : mensaje, desktop::Buttons::OK,
                        desktop::Icon::Critical,
                        respuesta == reglas::kDenegada ? QStringLiteral("Autorización Denegada")
                                                       : QStringLiteral("Error al decidir la práctica"));
        // A refused line ends in state "0" whether it was denied or undecided.
        linea.estado = QStringLiteral("0");
        return DestinoLinea::Rechazada;
    case reglas::kVerificar:
        desktop::msgBox(mensaje, desktop::Buttons::OK, desktop::Icon::Critical,
                        QStringLiteral("Verifique Autorización"));
        return DestinoLinea::Escribir;
    case reglas::kCarencia:
        return DestinoLinea::Carencia;
    default:
        break;
    }
    // Any answer no case names is treated as an audit level one below the answer, so an answer of
    // 4 shows level 3.
    desktop::msgBox(mensaje + QStringLiteral("\r\n Esta Práctica necesita ser Auditada en Nivel ") +
                        QString::number(respuesta - 1),
                    desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Requiere de Auditoría"));
    RespuestaUrgencia urgencia;
    // Without a question callback, or when OnlineNoUrgen is not 0, the default answer stands:
    // tipoConsumo 1 and motivo "0", so the line ends in state "9".
    if (OnlineNoUrgen == 0 && preguntaUrgencia)
        urgencia = preguntaUrgencia();
    else
        urgencia.motivo = QStringLiteral("0");
    // The dialog takes no more than fits; a restriction message longer than the column is cut with it.
    linea.observa = (mensaje + QStringLiteral(" - ") + urgencia.observacion).left(kLargoObserva);
    linea.tipoConsumo = QString::number(urgencia.tipoConsumo);
    linea.motivo = urgencia.motivo;
    // An urgency is authorised at once; a programmed practice waits for the auditor.
    linea.estado = urgencia.tipoConsumo == 2 ? QStringLiteral("0") : QStringLiteral("9");
    return DestinoLinea::Escribir;
}

LeyendaCoseguro fncLeyendaCoseguro(const QString& coseguro, const QString& cantidad, int obraSocial, int tramos,
                                   int OnlineNOAuto)
{
    const reglas::Dinero monto = reglas::Dinero::desdeTexto(coseguro);
    // A co-payment of zero or less gives an empty caption and leaves the total box unset.
    if (monto <= reglas::Dinero())
        return {};
    if (obraSocial == 20 || tramos == 1) {
        const auto q = static_cast<std::int64_t>(vb::Val(cantidad));
        // The amount is multiplied by the quantity, and a quantity of 0 counts as 1: co-payment
        // 150.00 with quantity 3 shows the text of 450.00.
        return {QStringLiteral("Autoriza con un BONO TRAMO ") + (monto * (q == 0 ? 1 : q)).texto(), true};
    }
    // This branch shows the co-payment text as typed and shows the total unless OnlineNOAuto is 1.
    return {QStringLiteral("Corresponde Coseguro:  $") + coseguro, OnlineNOAuto != 1};
}

QString fncTextoTotal(reglas::Dinero total)
{
    // Ten-thousandths / 100 gives hundredths, truncated toward zero: 12.345 becomes 123450, then
    // 1234, then "12.34". The sign is written on its own so that -0.05 (which gives -5, so a = 5)
    // still reads "-0.05".
    const std::int64_t centavos = total.centavos().diezmilesimos() / 100;
    const std::int64_t a = std::llabs(centavos);
    return (centavos < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

MaximoOrden fncCantMaxPrac(const QStringList& codigos, int CantMaxPrac, const QString& Descartable)
{
    // A list shorter than the maximum cannot exceed it, so the count is skipped.
    if (codigos.size() < CantMaxPrac)
        return {};
    const QString descartable = Descartable.trimmed();
    const auto contadas =
        std::count_if(codigos.begin(), codigos.end(), [&](const QString& c) { return c.trimmed() != descartable; });
    if (contadas <= CantMaxPrac)
        return {};
    reglas::prdMensajeConfirma(QStringLiteral("REQUIERE AUTORIZACIÓN DE AUDITORIA MEDICA.\n"),
                               QStringLiteral("Rutina de Análisis- Excede cantidad"));
    return {9, true};
}

} // namespace q
