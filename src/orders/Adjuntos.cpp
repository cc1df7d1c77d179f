#include "orders/Adjuntos.h"

#include "orders/Orden.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "remote/EnviaAdjuntos.h"
#include "remote/Web.h"
#include "startup/Cifrado.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"

namespace q {

void refrescaClaveApi()
{
    try {
        estado().gClaveApi = fncEncriptar(leerSecretos().claveApiCifrada);
    } catch (const vb::Error&) {
    }
}

void refrescaDatosWeb()
{
    Estado& e = estado();
    refrescaClaveApi();
    bool fallo = false;
    const QVariant nro = fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                       QStringLiteral(" (NombreCpo = 'NroObSocWeb')"), {}, {}, fallo);
    if (!fallo)
        e.gNroObSocWeb = vb::Trim(nro.toString());
}

void subeAdjuntos(int numero)
{
    Estado& e = estado();
    if (!vb::Trim(e.gArchivosAdj).isEmpty()) {
        e.gQueryAdj = web::formulario({{QStringLiteral("nroorden"), QString::number(numero)}});
        // fncEnviaAdjuntos tells the operator itself which files did not go and why.
        fncEnviaAdjuntos(e.gQueryAdj, e.gClaveApi, e.gNroObSocWeb, e.gArchivosAdj, true);
    }
    e.gArchivosAdj.clear();
    orden::limpiaError();
}

} // namespace q
