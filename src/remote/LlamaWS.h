#pragma once
// fncLlamaWS: the maker's form-post services under /modulos/ws/. The whole program waits for the
// answer (web::post), so nothing is sent twice and nothing else acts meanwhile.
#include "remote/DatosRespuesta.h"

#include <QString>

namespace q {

// Pages by service index (0 to 6): afil_osceara, cargasol_osceara, consultasol_osceara,
// anulasol_osceara, afil_iapos, tramos_iaposnn, anultramos_iapos.
QString paginaWS(int servicio);
// The service as a failure names it: what it does and for which insurer, never its page.
QString nombreWS(int servicio);

// Posts `cuerpo` (build it with web::formulario, which encodes each value) to the service's page
// with the headers Content-Type, claveapi (gClaveApi) and cod_obsoc (`codObSoc`). Returns the
// answer text, as it came, on status 200. Any other status, a failed transport, the time-out, an
// index outside 0 to 6, an empty answer, or an answer that says in its own words that the call
// failed (web::fallaDicha: a SOAP fault, an HTML error page, a JSON failure, an error sentence)
// return the empty text, which callers show as "Error al conectar al Web Service"; ErrorProceso
// then says which service failed and why, quoting the server. It shows nothing itself. Which names
// the service gives the fields of any other answer is its reader's business (insurer 23's
// procedures).
QString fncLlamaWS(int servicio, const QString& cuerpo, const QString& codObSoc);

// The same for a caller that reads the JSON fields `leidos` of the answer itself: an answer of
// status 200 without them (a fault, an empty document, another document, a field of another kind;
// see web::faltaEnJson) is a failed call too: the empty text, with ErrorProceso naming the service
// and the reason.
QString fncLlamaWS(int servicio, const QString& cuerpo, const QString& codObSoc, const web::Campos& leidos);

} // namespace q
