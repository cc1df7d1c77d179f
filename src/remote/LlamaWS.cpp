#include "remote/LlamaWS.h"

#include "remote/Servicios.h"
#include "startup/Estado.h"

#include <array>

namespace q {

namespace {
constexpr std::array<const char*, 7> kPaginas = {
    "/modulos/ws/afil_osceara.php",     "/modulos/ws/cargasol_osceara.php",
    "/modulos/ws/consultasol_osceara.php", "/modulos/ws/anulasol_osceara.php",
    "/modulos/ws/afil_iapos.php",       "/modulos/ws/tramos_iaposnn.php",
    "/modulos/ws/anultramos_iapos.php",
};
} // namespace

QString paginaWS(int servicio)
{
    if (servicio < 0 || servicio >= int(kPaginas.size()))
        return {};
    return QString::fromLatin1(kPaginas[std::size_t(servicio)]);
}

QString nombreWS(int servicio)
{
    return QStringLiteral("Web Service ") + paginaWS(servicio);
}

QString fncLlamaWS(int servicio, const QString& cuerpo, const QString& codObSoc)
{
    const QString pagina = paginaWS(servicio);
    const QString nombre = nombreWS(servicio);
    if (pagina.isEmpty()) {
        web::fijaErrorWeb(QStringLiteral("Web Service"),
                          QStringLiteral("no existe el servicio número %1").arg(servicio));
        return {};
    }
    const web::Configuracion config = web::configuracion();
    const web::Respuesta r =
        web::post(web::direccion(config.hostFabricante, pagina),
                  web::encabezadosFormulario(estado().gClaveApi, codObSoc), cuerpo.toUtf8(), config);
    if (r.ok() && !r.texto().trimmed().isEmpty())
        return r.texto();
    // Callers take an empty text for a failure: it says why too.
    if (r.ok())
        web::fijaErrorWeb(nombre, QStringLiteral("el servidor respondió sin contenido"));
    else
        web::fijaErrorWeb(nombre, r);
    return {};
}

QString fncLlamaWS(int servicio, const QString& cuerpo, const QString& codObSoc, const web::Campos& leidos)
{
    const QString respuesta = fncLlamaWS(servicio, cuerpo, codObSoc);
    if (respuesta.isEmpty())
        return respuesta;
    if (const QString falta = web::faltaEnJson(respuesta, leidos); !falta.isEmpty()) {
        web::fijaErrorWeb(nombreWS(servicio), falta);
        return {};
    }
    return respuesta;
}

} // namespace q
