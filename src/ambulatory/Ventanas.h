#pragma once
// The windows of the ambulatory part, registered with the main window under their names.

namespace q {

void registraVentanasAmbulatorio();

} // namespace q
