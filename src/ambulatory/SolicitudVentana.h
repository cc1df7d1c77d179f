#pragma once
// Plugs the submission of the request (cmdAutoriza) into frmAutPrac.
namespace q {

class frmAutPrac;

void instalaPasoAutoriza();

// The submission on the window, its insurer installed: confirmation, order state, the store or the
// on-line request of insurer 23, the version stamp, the voucher step and the print; then the window
// is cleared, or kept with its request after a failure. While it runs the commands that would send,
// store or change the request are disabled and the window does not close: a second click does nothing.
void autorizaSolicitud(frmAutPrac& w);

} // namespace q
