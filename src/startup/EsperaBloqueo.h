#pragma once
// Waiting for a database that another workstation holds locked. Without this the wait runs inside
// the statement, in the windows' thread, and the program looks dead until the lock is let go or the
// command's time is up. With it, the wait goes on with the program painted: after a moment the wait
// window says what is awaited, events run between the tries, and Esc gives the wait up (the
// statement then fails, and the command that waited keeps what the operator entered). A give-up
// stands for the rest of the command: a later statement that meets the lock fails as soon as its wait
// would be shown instead of waiting anew, until control is back in the loop the command runs from.
// Other input is held back meanwhile, so that nothing else starts half-way through the waiting command.
#include <QString>

namespace q {

// The wait window's text while the lock is awaited.
inline const QString kTextoBloqueo = QStringLiteral("Base de datos ocupada por otro puesto. Esc: desistir");
// Shorter waits (another workstation committing) pass unseen.
inline constexpr qint64 kAvisoBloqueoMs = 300;

// Installs the wait for the program (the windows' thread; waits in other threads are left as they are).
void instalaEsperaBloqueo();

// Whether the command running now gave a wait for the lock up (Esc). It stands until control is back
// in the loop the command runs from: meanwhile a statement that meets the lock fails as soon as its
// wait would be shown, and a look-up does not start at all (it would answer for a command the
// operator gave up).
bool esperaAbandonada();
// Whether a wait for the lock that would be shown now is given up at once instead: the command gave
// one up, or waits are held off (SinEsperaBloqueo).
bool esperaSinVentana();
// Records a wait given up in this thread's command, for the rest of it: the reads of the look-ups,
// whose wait runs on another thread, call it once their wait is given up (with Esc or at once).
void abandonaEspera();
// Tells the operator that the wait was given up, in the words and the box of the follow-up lists'
// failures (critical, no error number): once a command, however many of its steps failed by it.
void avisaAbandono();

// While it lives, a wait for the lock that would be shown is given up at once, not shown and not told:
// a look-up tried again after the operator gave it up and was told so (the box he gave it up in,
// left), which must neither wait once more nor say it again.
class SinEsperaBloqueo {
public:
    SinEsperaBloqueo();
    ~SinEsperaBloqueo();
    SinEsperaBloqueo(const SinEsperaBloqueo&) = delete;
    SinEsperaBloqueo& operator=(const SinEsperaBloqueo&) = delete;
};

} // namespace q
