#pragma once
// The server's date and time, from the view FechaServidor of the active database.
#include <QDateTime>

namespace q {

// The server's date and time; an invalid date when the view gives nothing that reads as a date.
QDateTime fncFechaServidor();

} // namespace q
