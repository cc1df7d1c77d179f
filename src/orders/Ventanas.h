#pragma once
// The windows of the orders part, registered with the main window under their names.

namespace q {

void registraVentanasOrdenes();

} // namespace q
