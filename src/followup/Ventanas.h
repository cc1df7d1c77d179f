#pragma once
// The follow-up list windows, registered with the main window under their names.

namespace q {

void registraVentanasSeguimiento();

} // namespace q
