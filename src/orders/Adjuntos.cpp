/*
 * Keeps the web-service data the order writers need up to date and handles the pending attachment
 * list around a store. refrescaDatosWeb reads the API key and the insurer's web number, and
 * subeAdjuntos uploads the listed files for a stored order. avisaAdjuntosNoEnviados tells the
 * operator the files were dropped. Both paths empty gArchivosAdj, the semicolon-separated list.
 */
#include "orders/Adjuntos.h"

#include "orders/Orden.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "remote/Adjuntos.h"
#include "remote/EnviaAdjuntos.h"
#include "remote/Web.h"
#include "startup/Cifrado.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"

namespace q {

void refrescaClaveApi()
{
    try {
        // A vb::Error from reading or encrypting the token is swallowed, so gClaveApi keeps its
        // earlier value.
        estado().gClaveApi = fncEncriptar(leerSecretos().claveApiCifrada);
    } catch (const vb::Error&) {
    }
}

void refrescaDatosWeb(db::Connection& cnn)
{
    refrescaClaveApi();
    // On the writer's own connection: a second one per store would double what opening costs.
    try {
        const db::RecordsetPtr r = cnn.query(QStringLiteral("SELECT ValorCpo FROM NORQ.TParamEspecial WHERE "
                                                            "NombreCpo = 'NroObSocWeb'"));
        estado().gNroObSocWeb =
            r->recordCount() > 0 && !r->value(0).isNull() ? vb::Trim(r->value(0).toString()) : QString();
    } catch (const vb::Error&) {
    }
}

void subeAdjuntos(int numero)
{
    Estado& e = estado();
    // A list holding only blanks counts as empty, so nothing is sent.
    if (!vb::Trim(e.gArchivosAdj).isEmpty()) {
        e.gQueryAdj = web::formulario({{QStringLiteral("nroorden"), QString::number(numero)}});
        // fncEnviaAdjuntos tells the operator itself which files did not go and why.
        fncEnviaAdjuntos(e.gQueryAdj, e.gClaveApi, e.gNroObSocWeb, e.gArchivosAdj, true);
    }
    vaciaListaAdjuntos();
    orden::limpiaError();
}

void avisaAdjuntosNoEnviados()
{
    // Empty pieces are skipped: "a.pdf;;b.pdf;" names two files, each on its own line in the
    // message.
    const QStringList archivos = estado().gArchivosAdj.split(u';', Qt::SkipEmptyParts);
    if (archivos.isEmpty())
        return;
    desktop::msgBox(QStringLiteral("No se enviaron los adjuntos: la solicitud en línea va sin ellos.\n\n") +
                        archivos.join(u'\n') + QStringLiteral("\n\nSe quitan de la solicitud."),
                    desktop::Buttons::OK, desktop::Icon::Exclamation, QStringLiteral("Adjuntos"));
    vaciaListaAdjuntos();
}

} // namespace q
