#pragma once
// Start-up's error trap. Start-up is written as a list of small actions; when one raises a
// run-time error, the start-up error handler shows it and answers: 4 runs the action again,
// 5 goes on with the next one (after a failed test, with the first action of its "then" branch),
// anything else stops start-up and ends the program.
#include "platform/vb/Error.h"

#include <functional>
#include <vector>

namespace q {

class Pasos {
public:
    using Accion = std::function<void()>;
    using Prueba = std::function<bool()>;
    using Rama = std::function<void(Pasos&)>;
    // The handler's answer code, and whether the error's class fixed it (3316 and 3421 answer
    // "again" without asking) rather than the operator choosing it with a button.
    struct Respuesta {
        Respuesta(int codigo, bool fija = true) : codigo(codigo), fija(fija) {}
        int codigo;
        bool fija;
    };
    using Manejador = std::function<Respuesta(const vb::Error&)>;

    // A fixed "again" would repeat an action that keeps failing for ever: it runs again at most
    // this many times in a row, then start-up stops. The operator's Retry is not bounded: Abort
    // is always on the same box.
    static constexpr int kReintentosMaximos = 3;

    enum class Fin { Completo, Detenido };

    void accion(Accion accion);
    // A test: the actions `entonces` adds run when it holds, those `sino` adds otherwise.
    void si(Prueba prueba, const Rama& entonces, const Rama& sino = {});

    // Runs the actions under the trap with `manejador` as the handler.
    Fin correr(const Manejador& manejador) const;
    // Runs them with fncManejaError; when start-up stops, the program ends (desktop::terminate).
    void ejecutar() const;

private:
    struct Nodo {
        Accion accion;              // an action, or
        Prueba prueba;              // a test, which goes to `destino` when it does not hold, or
        std::ptrdiff_t destino = 0; // a plain jump (the end of a "then" branch) when both are empty
    };
    std::vector<Nodo> nodos_;
};

} // namespace q
