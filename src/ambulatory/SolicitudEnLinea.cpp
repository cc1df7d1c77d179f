/*
 * Builds the form body of an on-line practice request, posts it to a web service and turns the
 * answer into a RespuestaSolicitud by running a database procedure on it. fncTipoProfesional and
 * fncGrupoPractica build pieces that fncCuerpoSolicitud packs into one form body.
 * fncEnviaSolicitud sends that body and reads the row the procedure leaves. prdInformaSolicitud
 * then shows pending and refused outcomes. The procedure reports through the shared Estado fields
 * gEncontroSN, gErrNro2 and gErrTexto2, which are reset before the call and cleared after a
 * failure.
 */
#include "ambulatory/SolicitudEnLinea.h"

#include "binding/Campos.h"
#include "remote/LlamaWS.h"
#include "remote/Web.h"
#include "search/Busqueda.h"
#include "startup/Estado.h"
#include "startup/Login.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace q {

namespace {

using desktop::Buttons;
using desktop::Icon;

} // namespace

Profesional fncTipoProfesional(const QString& registro)
{
    const QString r = vb::Trim(registro);
    // Short registrations go out trimmed with an empty type. For example, "612345" returns
    // ("612345", "").
    if (r.size() <= 6)
        return {r, QString()};
    static const std::pair<QChar, const char*> tipos[] = {{u'6', "2"}, {u'3', "4"}, {u'2', "5"},
                                                         {u'9', "6"}, {u'7', "7"}, {u'5', "8"}};
    // A longer registration whose first character is in the table loses that character and is sent
    // as a number. For example, "6001234" becomes ("1234", "2"). Any other first character keeps
    // the whole text, with type "2".
    for (const auto& [primero, tipo] : tipos)
        if (r.front() == primero)
            return {QString::number(static_cast<qlonglong>(vb::Val(r.mid(1)))), QString::fromLatin1(tipo)};
    return {r, QStringLiteral("2")};
}

QString fncGrupoPractica(const QString& codigo, const QString& descripcion, const QString& cantidad,
                         const QString& fecha)
{
    // With codigo "420101", cantidad "2" and fecha "20240105", the result is one PR1 element
    // carrying the code, the description and the date, followed by an AUT element whose AUT.8
    // holds "2".
    return QStringLiteral("<PR1><PR1.1>1</PR1.1><PR1.2/><PR1.3><PR1.3.1>") + codigo +
           QStringLiteral("</PR1.3.1><PR1.3.2>") + descripcion +
           QStringLiteral("</PR1.3.2><PR1.3.3>1</PR1.3.3><PR1.3.4/></PR1.3><PR1.4/><PR1.5>") + fecha +
           QStringLiteral("</PR1.5></PR1><AUT><AUT.1/><AUT.2/><AUT.3/><AUT.4/><AUT.5/><AUT.6/><AUT.7/><AUT.8>") +
           cantidad + QStringLiteral("</AUT.8></AUT>");
}

QString fncCuerpoSolicitud(const QString& fecha, const QString& cuitPrestador, const Profesional& profesional,
                           const QString& apellidos, const QString& nroAfiliado, const QString& practicas)
{
    return web::formulario({{QStringLiteral("fecha_pres"), fecha},
                            {QStringLiteral("cuil_prestador"), cuitPrestador},
                            {QStringLiteral("matri_prof"), profesional.matricula},
                            {QStringLiteral("tipo_prof"), profesional.tipo},
                            {QStringLiteral("apeyom_prof"), apellidos},
                            {QStringLiteral("nro_afil"), nroAfiliado},
                            {QStringLiteral("det_practicas"), practicas}});
}

RespuestaSolicitud fncEnviaSolicitud(const QString& cuerpo, const QString& procedimiento, const db::Params& valores,
                                     const QString& caption)
{
    RespuestaSolicitud r;
    Estado& e = estado();
    const QString sinWS = QStringLiteral("Error al conectar al Web Service");
    const QString respuesta = fncLlamaWS(1, cuerpo, QStringLiteral("13"));
    if (vb::Trim(respuesta).isEmpty()) {
        desktop::msgBox(sinWS, Buttons::OK, Icon::Critical);
        return r;
    }
    // The procedure receives the service's answer as its first parameter, followed by the caller's
    // values in their order.
    db::Params parametros{respuesta};
    parametros.insert(parametros.end(), valores.begin(), valores.end());
    // These fields are reset here because the procedure signals through them, so values left by an
    // earlier search would be read as this one's result.
    e.gEncontroSN = false;
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    prdBuscaSPParam(procedimiento, parametros, caption);
    if (!e.gEncontroSN) {
        // An answer the procedure could not read is a failure too: its reason, when it gave one.
        desktop::msgBox(e.gErrNro2 != 0 ? sinWS + QStringLiteral("\r\n") + e.gErrTexto2 : sinWS, Buttons::OK,
                        Icon::Critical);
        // The error is cleared so it does not carry over to the next search.
        e.gErrNro2 = 0;
        e.gErrTexto2.clear();
        return r;
    }
    LectorCampos fila;
    // The field list has to be built before fncValorCampo can read the row the procedure found.
    fila.prdArmaCampos();
    r.nroOrden = fncValEntero(vb::Trim(fila.fncValorCampo(QStringLiteral("nroorden"))));
    r.nroSolicitud = static_cast<int>(vb::Val(fila.fncValorCampo(QStringLiteral("nroop"))));
    r.texto = fila.fncValorCampo(QStringLiteral("DESESTADO"));
    // "B000" is checked first, so the request counts as accepted even when nroop is not 0.
    // Otherwise a nonzero nroop means pending, and 0 means refused.
    if (vb::UCase(vb::Trim(fila.fncValorCampo(QStringLiteral("CODESTADO")))) == u"B000")
        r.estado = EstadoSolicitud::Aceptada;
    else if (r.nroSolicitud != 0)
        r.estado = EstadoSolicitud::Pendiente;
    else
        r.estado = EstadoSolicitud::Rechazada;
    return r;
}

// Aceptada and SinRespuesta show nothing here; a missing answer was already shown by
// fncEnviaSolicitud.
void prdInformaSolicitud(const RespuestaSolicitud& r)
{
    if (r.estado == EstadoSolicitud::Pendiente)
        desktop::msgBox(r.texto + QStringLiteral("\r\nNro de Orden : ") + QString::number(r.nroOrden) +
                            QStringLiteral("\r\nNro de Solicitud : ") + QString::number(r.nroSolicitud),
                        Buttons::OK, Icon::Critical, QStringLiteral("PENDIENTE"));
    else if (r.estado == EstadoSolicitud::Rechazada)
        desktop::msgBox(r.texto, Buttons::OK, Icon::Critical, QStringLiteral("SOLICITUD RECHAZADA"));
}

} // namespace q
