#pragma once
// Answers of status 200 that say nothing their caller reads, for the tables of the callers' tests:
// a SOAP fault, an empty document, a page of something else, the field the caller reads holding a
// value of another kind, and a failure said as an error page or as JSON. Each comes with a piece of the
// reason the operator must read.
#include "support/PeerFalso.h"

#include <string>
#include <vector>

namespace testsupport {

struct RespuestaSinDatos {
    const char* nombre;
    RespuestaGuion guion;
    const char* motivo;
};

inline const std::string kFaultSoap =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope "
    "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault>"
    "<faultcode>soapenv:Server</faultcode><faultstring>Afiliado inexistente en padron</faultstring>"
    "</soapenv:Fault></soapenv:Body></soapenv:Envelope>";

// The page a web server shows for its own failure, as the maker's pages answer with status 200.
inline const std::string kPaginaError500 =
    "<html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server Error</h1>"
    "<p>The server encountered an internal error and was unable to complete your request.</p></body></html>";

// For a JSON service whose caller reads `campo`; `vacio` is its empty document ("{}" or "[]").
inline std::vector<RespuestaSinDatos> respuestasSinDatos(const std::string& campo, const std::string& vacio = "{}")
{
    return {
        {"fault", {200, kFaultSoap, "text/xml; charset=utf-8"}, "Afiliado inexistente en padron"},
        {"vacia", {200, vacio, "application/json"}, "sin datos"},
        {"otra", {200, "<html><body>Bienvenido</body></html>", "text/html"}, "no se pudo leer"},
        {"tipo", {200, "{\"" + campo + "\":true}", "application/json"}, "no es un texto"},
        {"pagina de error", {200, kPaginaError500, "text/html"}, "«500 Internal Server Error»"},
        {"json de error",
         {200, R"({"error":1,"mensaje":"Servicio suspendido"})", "text/html"},
         "«Servicio suspendido»"},
    };
}

} // namespace testsupport
