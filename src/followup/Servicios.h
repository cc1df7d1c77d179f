#pragma once
// What the follow-up lists open around them: the attachments window of an order, the authorisation
// windows that reopen an order, and the voucher validation. Each goes through a seam that tests
// replace; the waits yield to events until the awaited window is closed.
#include "startup/mmain00.h"

#include <QString>
#include <functional>

class QWidget;

namespace q::seguimiento {

// frmAdjuntos for the order, shown modally (nuevo: new attachments and an observation allowed).
using AbreAdjuntos = std::function<void(int nroOrden, bool nuevo)>;
AbreAdjuntos instalaAdjuntos(AbreAdjuntos abre); // returns the one replaced; empty restores the window
void abreAdjuntos(int nroOrden, bool nuevo);

// A work window of the main window by name, with its members set (null when it is not registered or
// there is no main window).
using AbreVentana = std::function<QWidget*(const QString& nombre, const MiembrosVentana& miembros)>;
AbreVentana instalaAbreVentana(AbreVentana abre);
QWidget* abreVentana(const QString& nombre, const MiembrosVentana& miembros);

// Yields to events, bringing the window to the front now and then, until it is closed or gone.
void esperaCierre(QWidget* ventana);

// What a long run is doing, in the first panel of the main window's status bar (an empty text
// clears it); the pending events run so the windows repaint and stay responsive.
void avisaProgreso(const QString& texto);

// fncValidaBonos: the voucher validation window for the order, waited for; its answer, "S" or "N".
// Where the window is not available the operator is told and the answer is "N": nothing is
// printed on a validation that did not run.
QString fncValidaBonos(int nroOrden, int claseConsumo);

} // namespace q::seguimiento
