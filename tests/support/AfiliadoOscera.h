#pragma once
// Insurer 23's beneficiary look-up, for the tables of both request windows: the service's answer,
// the row the insurer's procedure makes of it, and what the window must do. Which names the answer
// carries is the procedure's business; no answer at all never reaches it, and a row without what
// the look-up reads is no evaluation.
#include "support/PeerFalso.h"
#include "support/ProcedimientoGuion.h"
#include "support/RespuestasSinDatos.h"

#include <optional>
#include <vector>

namespace testsupport {

struct CasoAfiliadoOscera {
    const char* nombre;
    RespuestaGuion respuesta;
    std::optional<ProcedimientoGuion::Fila> fila; // of the procedure; none: no row
    bool llega;                                   // the answer reaches the procedure
    const char* identificado;                     // the name shown; nullptr: nobody identified
    const char* rechazo;                          // the "NO AUTORIZA" text; nullptr: none
    const char* motivo;                           // under "Error al conectar al Web Service"; nullptr: none
};

inline std::vector<CasoAfiliadoOscera> casosAfiliadoOscera()
{
    using Fila = ProcedimientoGuion::Fila;
    const auto fila = [](const char* estado, const char* texto, const char* nombre) {
        Fila f;
        if (estado)
            f.emplace_back(QStringLiteral("CODESTADO"), QString::fromUtf8(estado));
        if (texto)
            f.emplace_back(QStringLiteral("DESESTADO"), QString::fromUtf8(texto));
        if (nombre)
            f.emplace_back(QStringLiteral("ApeyNom"), QString::fromUtf8(nombre));
        return f;
    };
    const std::string otros = R"({"estado":"B000","apeynom":"LOPEZ MARIA"})";
    return {
        {"otros nombres", {200, otros, "application/json"}, fila("B000", "", "LOPEZ MARIA"), true, "LOPEZ MARIA",
         nullptr, nullptr},
        {"mayusculas", {200, R"({"CODESTADO":"B010","DESESTADO":"AFILIADO INEXISTENTE"})"},
         fila("B010", "AFILIADO INEXISTENTE", nullptr), true, nullptr, "AFILIADO INEXISTENTE", nullptr},
        {"vacia", {200, ""}, fila("B000", "", "LOPEZ MARIA"), false, nullptr, nullptr,
         "el servidor respondió sin contenido"},
        {"fault", {200, kFaultSoap, "text/xml; charset=utf-8"}, fila("B000", "", "LOPEZ MARIA"), false, nullptr,
         nullptr, "el servicio respondió con una falla: Afiliado inexistente en padron"},
        {"sin CODESTADO", {200, otros}, fila(nullptr, "", "LOPEZ MARIA"), true, nullptr, nullptr,
         "la evaluación de la respuesta no trajo el dato «CODESTADO»"},
        {"aceptado sin nombre", {200, otros}, fila("B000", "", nullptr), true, nullptr, nullptr,
         "no trajo el dato «ApeyNom»"},
        {"rechazado sin motivo", {200, otros}, fila("B010", nullptr, "LOPEZ MARIA"), true, nullptr, nullptr,
         "no trajo el dato «DESESTADO»"},
        // The refusal is CODESTADO's: without its words it is still told as one.
        {"rechazado con motivo en blanco", {200, otros}, fila("B010", " ", "LOPEZ MARIA"), true, nullptr, " ",
         nullptr},
        {"sin fila", {200, otros}, std::nullopt, true, nullptr, nullptr, "no trajo ningún resultado"},
        // A failure said as a page or as JSON never reaches the procedure; a plain text does, and when
        // the procedure can make nothing of it the server's words are quoted.
        {"pagina de error", {200, kPaginaError500, "text/html"}, fila("B000", "", "LOPEZ MARIA"), false, nullptr,
         nullptr, "el servidor respondió con un error: «500 Internal Server Error»"},
        {"json de error", {200, R"({"error":1,"mensaje":"Servicio suspendido"})", "application/json"},
         fila("B000", "", "LOPEZ MARIA"), false, nullptr, nullptr,
         "el servidor respondió con un error: «Servicio suspendido»"},
        {"texto", {200, "Servicio en mantenimiento", "text/plain; charset=utf-8"}, std::nullopt, true, nullptr,
         nullptr, "(no tiene el formato de datos del servicio): Servicio en mantenimiento"},
    };
}

} // namespace testsupport
