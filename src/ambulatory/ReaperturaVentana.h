#pragma once
// Plugs the reload of a reopened order into frmAutPrac's deferred start.
namespace q {

void instalaPasoReapertura();

} // namespace q
