/*
 * Decides a request's order state from its lines and handles the on-line request.
 * cuerpoSolicitudOnLine builds the form from fncTipoProfesional and fncDetallePracticas.
 * fncEnviaSolicitudOnLine posts it, runs the caller's reinstala, and hands the raw answer with the
 * caller's values to the evaluating procedure. It then reads the outcome from the row that
 * procedure leaves, through error and found flags shared in Estado.
 */
#include "ambulatory/Solicitud.h"

#include "binding/Campos.h"
#include "orders/Orden.h"
#include "remote/LlamaWS.h"
#include "remote/Servicios.h"
#include "search/Busqueda.h"
#include "startup/Estado.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace q {

namespace {

constexpr int kServicioSolicitud = 1;
const QString kCodObSocWS = QStringLiteral("13");

// toHtmlEscaped also turns double quotes into &quot;, and they are put back, so only &, < and >
// become entities: a "B" & C gives a "B" &amp; C.
QString textoXml(const QString& t)
{
    return t.toHtmlEscaped().replace(QLatin1String("&quot;"), QLatin1String("\""));
}

} // namespace

// Example: line states {0, 3, 1, 2} give 2, the last one above 1, and cantMaxPrac is not called.
// States {0, 1} give the authorised state, which then goes to cantMaxPrac when one is given.
int fncEstadoOrden(const std::vector<int>& estadosLineas, bool modifica, const std::function<int()>& cantMaxPrac)
{
    if (modifica)
        return estado_orden::kPendienteAuditoria;
    int estadoOrden = estado_orden::kAutorizada;
    for (int e : estadosLineas)
        if (e > 1)
            estadoOrden = e;
    if (estadoOrden <= 1 && cantMaxPrac)
        estadoOrden = cantMaxPrac();
    return estadoOrden;
}

// The registration is trimmed, and six characters or fewer pass unchanged with an empty type. A
// longer one maps its first character through kPrimeros to the type at the same index in kTipos;
// an unlisted first character keeps the whole text with type "2". Example: "3001234" has '3' at
// index 1, giving type "4" and number "1234".
MatriculaProfesional fncTipoProfesional(const QString& registro)
{
    const QString r = vb::Trim(registro);
    if (r.size() <= 6)
        return {r, QString()};
    static const QString kPrimeros = QStringLiteral("632975");
    static const char* const kTipos[] = {"2", "4", "5", "6", "7", "8"};
    const qsizetype i = kPrimeros.indexOf(r.at(0));
    if (i < 0)
        return {r, QStringLiteral("2")};
    // The rest read as a number: leading zeros go, as the service keys registrations without them.
    const double resto = vb::Val(r.mid(1));
    // Below 1e15 the number is written as an integer with any fraction cut; larger values use 15
    // significant digits.
    const QString numero = std::abs(resto) < 1e15 ? QString::number(static_cast<qint64>(resto))
                                                  : QString::number(resto, 'g', 15);
    return {numero, QString::fromLatin1(kTipos[i])};
}

QString fncDetallePracticas(const std::vector<PracticaSolicitada>& lineas, const QDate& fecha)
{
    const QString dia = fecha.toString(QStringLiteral("yyyyMMdd"));
    QString s;
    // An empty list gives an empty fragment; every line carries the same date.
    for (const PracticaSolicitada& l : lineas)
        s += QStringLiteral("<PR1><PR1.1>1</PR1.1><PR1.2/><PR1.3><PR1.3.1>") + textoXml(l.codigoObraSocial) +
             QStringLiteral("</PR1.3.1><PR1.3.2>") + textoXml(vb::Trim(l.descripcion)) +
             QStringLiteral("</PR1.3.2><PR1.3.3>1</PR1.3.3><PR1.3.4/></PR1.3><PR1.4/><PR1.5>") + dia +
             QStringLiteral("</PR1.5></PR1><AUT><AUT.1/><AUT.2/><AUT.3/><AUT.4/><AUT.5/><AUT.6/><AUT.7/><AUT.8>") +
             textoXml(vb::Trim(l.cantidad)) + QStringLiteral("</AUT.8></AUT>");
    return s;
}

QString cuerpoSolicitudOnLine(const SolicitudOnLine& s)
{
    // The same date goes to fecha_pres and to every practice line.
    const MatriculaProfesional prof = fncTipoProfesional(s.matricula);
    return web::formulario({{QStringLiteral("fecha_pres"), s.fecha.toString(QStringLiteral("yyyyMMdd"))},
                            {QStringLiteral("cuil_prestador"), s.cuitPrestador},
                            {QStringLiteral("matri_prof"), prof.matri_prof},
                            {QStringLiteral("tipo_prof"), prof.tipo_prof},
                            {QStringLiteral("apeyom_prof"), s.apeyomProf},
                            {QStringLiteral("nro_afil"), vb::Trim(s.nroAfil)},
                            {QStringLiteral("det_practicas"), fncDetallePracticas(s.practicas, s.fecha)}});
}

// Uses the default evaluating procedure, with the JSON as its only value after the answer.
RespuestaOnLine fncEnviaSolicitudOnLine(const SolicitudOnLine& s, const QString& json,
                                        const std::function<void()>& reinstala)
{
    return fncEnviaSolicitudOnLine(s, QStringLiteral("norq.OL_JSSolOscera"), {json}, reinstala);
}

RespuestaOnLine fncEnviaSolicitudOnLine(const SolicitudOnLine& s, const QString& procedimiento,
                                        const db::Params& valores, const std::function<void()>& reinstala)
{
    RespuestaOnLine r;
    // The answer goes to the insurer's procedure as it came: its names are that procedure's business.
    const QString respuesta = fncLlamaWS(kServicioSolicitud, cuerpoSolicitudOnLine(s), kCodObSocWS);
    // Runs even when the answer is empty, before anything else is judged.
    if (reinstala)
        reinstala();
    // A blank answer leaves the default SinRespuesta outcome.
    if (vb::Trim(respuesta).isEmpty())
        return r;

    Estado& e = estado();
    // Cleared so that a found flag or error left by an earlier search cannot pass for this
    // evaluation's.
    e.gEncontroSN = false;
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    // The answer is the first parameter, followed by the caller's values in their order.
    db::Params parametros{respuesta};
    parametros.insert(parametros.end(), valores.begin(), valores.end());
    prdBuscaSPParam(procedimiento, parametros, QStringLiteral("Valida Prácticas"));
    // No row: the failure is recorded under the service's name together with the raw answer.
    if (!e.gEncontroSN) {
        web::fijaFallaEvaluacion(nombreWS(kServicioSolicitud), respuesta);
        r.desenlace = DesenlaceOnLine::SinEvaluacion;
        return r;
    }
    LectorCampos fila;
    fila.prdArmaCampos();
    // The verdict, and what it goes with: an accepted request's order number; the request number,
    // which tells pending from refused, and the reason of one that is not (its order number, when it
    // has none, reads as 0). The reason may be blank: the verdict is given without it.
    const bool aceptada = vb::UCase(vb::Trim(fila.fncValorCampo(QStringLiteral("CODESTADO")))) == u"B000";
    using web::Lectura;
    // An accepted verdict requires an order number; any other verdict requires the request number
    // and a reason.
    const std::vector<web::DatoLeido> leidos =
        aceptada ? std::vector<web::DatoLeido>{{QStringLiteral("CODESTADO")},
                                               {QStringLiteral("nroorden"), Lectura::NroOrden}}
                 : std::vector<web::DatoLeido>{{QStringLiteral("CODESTADO")},
                                               {QStringLiteral("nroop")},
                                               {QStringLiteral("DESESTADO"), Lectura::Palabras}};
    if (!web::fncFilaEvaluada(fila, nombreWS(kServicioSolicitud), leidos)) {
        r.desenlace = DesenlaceOnLine::SinEvaluacion;
        return r;
    }
    r.nroOrden = static_cast<int>(vb::Val(fila.fncValorCampo(QStringLiteral("nroorden"))));
    r.nroSolicitud = static_cast<int>(vb::Val(fila.fncValorCampo(QStringLiteral("nroop"))));
    r.motivo = fila.fncValorCampo(QStringLiteral("DESESTADO"));
    // Example: a refusal with nroop "4512" is pending, and with "0" or no number it is refused.
    if (aceptada)
        r.desenlace = DesenlaceOnLine::Aceptada;
    else if (r.nroSolicitud != 0)
        r.desenlace = DesenlaceOnLine::Pendiente;
    else
        r.desenlace = DesenlaceOnLine::Rechazada;
    return r;
}

} // namespace q
