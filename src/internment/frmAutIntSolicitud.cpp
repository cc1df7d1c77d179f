// frmAutInt: the beneficiary of the request and its submission.
#include "internment/frmAutInt.h"

namespace q {

void frmAutInt::cmdBusBenef_Click() { instalaObraSocial(); }

void frmAutInt::cmdAutoriza_Click() { instalaObraSocial(); }

} // namespace q
