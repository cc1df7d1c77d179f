/*
 * Posts a form to one of the maker's /modulos/ws/ pages chosen by index and passes on the answer
 * text. kServicios gives each index its page and the name a failure shows. The checks run in
 * order: an unknown index sends nothing, then the status, a blank body and a body that says it
 * failed each set ErrorProceso under the service's name and return the empty text. The
 * four-argument overload adds a check of the JSON fields its caller reads.
 */
#include "remote/LlamaWS.h"

#include "remote/Servicios.h"
#include "startup/Estado.h"

#include <array>

namespace q {

namespace {
struct Servicio {
    const char* pagina;
    const char* nombre; // as the operator knows it
};
// An entry's position is its service index, so reordering the entries changes which page each
// caller's index reaches.
constexpr std::array<Servicio, 7> kServicios = {{
    {"/modulos/ws/afil_osceara.php", "Consulta de afiliado (obra social 23)"},
    {"/modulos/ws/cargasol_osceara.php", "Solicitud de autorización (obra social 23)"},
    {"/modulos/ws/consultasol_osceara.php", "Consulta de la solicitud (obra social 23)"},
    {"/modulos/ws/anulasol_osceara.php", "Anulación de la solicitud (obra social 23)"},
    {"/modulos/ws/afil_iapos.php", "Consulta de afiliado (IAPOS)"},
    {"/modulos/ws/tramos_iaposnn.php", "Validación de bonos (IAPOS)"},
    {"/modulos/ws/anultramos_iapos.php", "Anulación de bonos (IAPOS)"},
}};

bool existe(int servicio)
{
    // Negative indices and indices of 7 or more are rejected before the table is read.
    return servicio >= 0 && servicio < int(kServicios.size());
}
} // namespace

QString paginaWS(int servicio)
{
    return existe(servicio) ? QString::fromLatin1(kServicios[std::size_t(servicio)].pagina) : QString();
}

QString nombreWS(int servicio)
{
    // An unknown index still gets a name, so its failure message says something.
    return existe(servicio) ? QString::fromUtf8(kServicios[std::size_t(servicio)].nombre)
                            : QStringLiteral("Servicio web");
}

QString fncLlamaWS(int servicio, const QString& cuerpo, const QString& codObSoc)
{
    const QString pagina = paginaWS(servicio);
    const QString nombre = nombreWS(servicio);
    if (pagina.isEmpty()) {
        web::fijaErrorWeb(nombre, QStringLiteral("no existe el servicio número %1").arg(servicio));
        return {};
    }
    const web::Configuracion config = web::configuracion();
    const web::Respuesta r =
        web::post(web::direccion(config.hostFabricante, pagina),
                  web::encabezadosFormulario(estado().gClaveApi, codObSoc), cuerpo.toUtf8(), config);
    // Callers take an empty text for a failure: it says why too.
    if (!r.ok()) {
        web::fijaErrorWeb(nombre, r);
        return {};
    }
    // Checked before fallaDicha, which lets an empty body through as no failure.
    if (r.texto().trimmed().isEmpty()) {
        web::fijaErrorWeb(nombre, QStringLiteral("el servidor respondió sin contenido"));
        return {};
    }
    if (const QString falla = web::fallaDicha(r); !falla.isEmpty()) {
        web::fijaErrorWeb(nombre, falla);
        return {};
    }
    // Returned untrimmed, exactly as received.
    return r.texto();
}

QString fncLlamaWS(int servicio, const QString& cuerpo, const QString& codObSoc, const web::Campos& leidos)
{
    const QString respuesta = fncLlamaWS(servicio, cuerpo, codObSoc);
    // The first overload has already set ErrorProceso; it is left as is.
    if (respuesta.isEmpty())
        return respuesta;
    if (const QString falta = web::faltaEnJson(respuesta, leidos); !falta.isEmpty()) {
        web::fijaErrorWeb(nombreWS(servicio), falta);
        return {};
    }
    return respuesta;
}

} // namespace q
