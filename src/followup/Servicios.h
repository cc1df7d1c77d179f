#pragma once
// What the follow-up lists open around them: the attachments window of an order, through a seam
// that tests replace, and the progress of a long run.
#include <QString>
#include <functional>

namespace q::seguimiento {

// frmAdjuntos for the order, shown modally (nuevo: new attachments and an observation allowed).
using AbreAdjuntos = std::function<void(int nroOrden, bool nuevo)>;
AbreAdjuntos instalaAdjuntos(AbreAdjuntos abre); // returns the one replaced; empty restores the window
void abreAdjuntos(int nroOrden, bool nuevo);

// What a long run is doing, in the first panel of the main window's status bar (an empty text, at
// the run's end, puts the product line back); the pending events run so the windows repaint and
// stay responsive.
void avisaProgreso(const QString& texto);

} // namespace q::seguimiento
