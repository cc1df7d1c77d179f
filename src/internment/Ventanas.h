#pragma once
// The windows of the internment part, registered with the main window under their names.

namespace q {

void registraVentanasInternacion();

} // namespace q
