#pragma once
// What the follow-up lists open around them: the attachments window of an order, through a seam
// that tests replace, the progress of a long run and what an annulment run leaves to tell.
#include "orders/CambiosEstado.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace q::seguimiento {

// frmAdjuntos for the order, shown modally (nuevo: new attachments and an observation allowed).
using AbreAdjuntos = std::function<void(int nroOrden, bool nuevo)>;
AbreAdjuntos instalaAdjuntos(AbreAdjuntos abre); // returns the one replaced; empty restores the window
void abreAdjuntos(int nroOrden, bool nuevo);

// What a long run is doing, in the first panel of the main window's status bar (an empty text, at
// the run's end, puts the product line back); the pending events run so the windows repaint and
// stay responsive.
void avisaProgreso(const QString& texto);

// After annulling the ticked orders: the ones that could not be annulled (`fallas`, one line each),
// and the ones annulled here whose vouchers the insurer did not confirm as annulled, so that the
// operator can repeat that annulment at the insurer.
void avisaAnulacion(const QStringList& fallas, const std::vector<BonosSinAnular>& sinAnular);

} // namespace q::seguimiento
