/*
 * Turns start-up into a flat list of nodes walked by index: an action runs and moves on, a test
 * moves on when it holds or else jumps to its stored index, and an empty node always jumps. Errors
 * go to the handler, whose answer reruns the node, skips it or stops.
 */
#include "startup/Pasos.h"

#include "platform/desktop/Desktop.h"
#include "startup/ManejaError.h"

#include <exception>
#include <new>

namespace q {

void Pasos::accion(Accion accion)
{
    nodos_.push_back({std::move(accion), {}, 0});
}

void Pasos::si(Prueba prueba, const Rama& entonces, const Rama& sino)
{
    const std::size_t test = nodos_.size();
    nodos_.push_back({{}, std::move(prueba), 0});
    if (entonces)
        entonces(*this);
    if (sino) {
        // With both branches, the test is at 0, then-actions at 1 and 2, and the jump at 3; a
        // failed test goes to 4 (the else branch), and the jump goes to the end after it.
        const std::size_t salto = nodos_.size();
        nodos_.push_back({});
        nodos_[test].destino = std::ptrdiff_t(nodos_.size());
        sino(*this);
        nodos_[salto].destino = std::ptrdiff_t(nodos_.size());
    } else {
        nodos_[test].destino = std::ptrdiff_t(nodos_.size());
    }
}

Pasos::Fin Pasos::correr(const Manejador& manejador) const
{
    const auto fin = std::ptrdiff_t(nodos_.size());
    std::ptrdiff_t i = 0;
    std::ptrdiff_t ultimoFallido = -1;
    int reintentos = 0;
    while (i < fin) {
        const Nodo& nodo = nodos_[std::size_t(i)];
        Respuesta respuesta = 0;
        try {
            if (nodo.accion) {
                nodo.accion();
                ++i;
            } else if (nodo.prueba) {
                i = nodo.prueba() ? i + 1 : nodo.destino;
            } else {
                i = nodo.destino;
            }
            continue;
        } catch (const vb::Error& e) {
            respuesta = manejador(e);
        } catch (const std::bad_alloc&) {
            respuesta = manejador(vb::Error(7, QStringLiteral("Out of memory")));
        } catch (const std::exception& e) {
            // A failure of a library below the runtime is still a run-time error of the action.
            respuesta = manejador(vb::Error(51, QString::fromLocal8Bit(e.what())));
        }
        // The count is of consecutive failures of one node; a failure of another node starts it
        // over.
        if (i != ultimoFallido) {
            ultimoFallido = i;
            reintentos = 0;
        }
        if (respuesta.codigo == 4) {
            // Only fixed answers count: the fourth failure in a row of the same node stops, after
            // three reruns.
            if (respuesta.fija && ++reintentos > kReintentosMaximos)
                return Fin::Detenido;
        } else if (respuesta.codigo == 5) {
            // Skipping a failed test lands on i + 1, the first node of its then branch.
            ++i;
        } else {
            return Fin::Detenido;
        }
    }
    return Fin::Completo;
}

void Pasos::ejecutar() const
{
    const auto manejador = [](const vb::Error& e) {
        return Respuesta(fncManejaError(e), fncRespuestaFija(e.number()));
    };
    if (correr(manejador) == Fin::Detenido)
        desktop::terminate(1);
}

} // namespace q
