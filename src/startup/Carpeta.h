#pragma once
// The settings folder stands in for the Windows folder, which the program took for granted.
// Start-up checks it first, so that a folder it cannot read or write ends the program with a
// clear message instead of failing later in the middle of start-up.
#include <QString>

namespace q {

// Why the settings folder (created when missing; it must take new files, such as the lock that
// keeps a second instance out) or its files VUDIRAVO.INI and secretos.ini cannot be read; empty
// when they can.
QString fncProblemaCarpeta();

// Checks the settings folder; on a problem shows it (title "Error en la configuración", OK,
// critical icon) and ends the program.
void prdVerificaCarpeta();

} // namespace q
