// frmAutPrac: the practice entry — look-ups, the grid lines and their rules, the totals.
#include "ambulatory/frmAutPrac.h"

namespace q {

void frmAutPrac::cmdBusPractica_Click() { instalaObraSocial(); }

void frmAutPrac::cmdBusDiag_Click() { instalaObraSocial(); }

void frmAutPrac::cmdControl_Click(int) { instalaObraSocial(); }

void frmAutPrac::ltwAutorizacion_ItemClick(int) { instalaObraSocial(); }

} // namespace q
