#pragma once
// The record browser as the look-up tests play it: the operator picks the row at `fila` (counted
// from 0) of the offered set, or closes the browser without a pick when there is none.
#include "search/Protocolo.h"
#include "search/Seleccion.h"

#include <optional>

namespace testsupport {

inline void eligeFila(const q::PedidoBuscador& p, std::optional<int> fila)
{
    if (!fila)
        return;
    p.rst->moveFirst();
    for (int i = 0; i < *fila; ++i)
        p.rst->moveNext();
    q::prdSeleccionaRegistro(p.rst);
}

} // namespace testsupport
