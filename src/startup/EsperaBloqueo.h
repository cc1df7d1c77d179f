#pragma once
// Waiting for a database that another workstation holds locked. Without this the wait runs inside
// the statement, in the windows' thread, and the program looks dead until the lock is let go or the
// command's time is up. With it, the wait goes on with the program painted: after a moment the wait
// window says what is awaited, events run between the tries, and Esc gives the wait up (the
// statement then fails, and the command that waited keeps what the operator entered). A give-up
// stands for the rest of the command: a later statement that meets the lock fails as soon as its wait
// would be shown instead of waiting anew, until control is back in the loop the command runs from. Other input is held back meanwhile, so that
// nothing else starts half-way through the waiting command.
#include <QString>

namespace q {

// The wait window's text while the lock is awaited.
inline const QString kTextoBloqueo = QStringLiteral("Base de datos ocupada por otro puesto. Esc: desistir");
// Shorter waits (another workstation committing) pass unseen.
inline constexpr qint64 kAvisoBloqueoMs = 300;

// Installs the wait for the program (the windows' thread; waits in other threads are left as they are).
void instalaEsperaBloqueo();

} // namespace q
