#pragma once
// The start-up error handler: one titled message per class of run-time error, and the answer
// that tells start-up what to do next (3 stop, 4 run the failed action again, 5 go on).
#include "platform/vb/Error.h"

#include <QString>

namespace q {

// Shows exactly one message box for the error and returns the answer code. Before anything else
// the mouse pointer goes back to the default.
int fncManejaError(int numero, const QString& descripcion);
int fncManejaError(const vb::Error& error);

// Whether the class of that error number answers by itself (true) or by the button the operator
// presses (false: the file, disk-full and device classes).
bool fncRespuestaFija(int numero);

} // namespace q
