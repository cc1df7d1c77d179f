#pragma once
// One running program per settings folder and user. The first start takes a lock on a file in the
// settings folder, held for the life of the program (two starts at the same moment cannot both
// take it; the system lets it go when the program ends, however it ends), and then listens on a
// local socket named after the folder (however it is reached) and the user, in a folder only that
// user can write; a later start fails to take the lock, is refused and, after its message, wakes
// the running one through the socket so that it comes to the front. Each side talks only to a
// program of its own user. A program that finds no such folder notes in the lock file that nobody
// can call it, so that a later start does not wait for a socket that will never come.
#include <QString>
#include <functional>
#include <optional>

namespace q {

// A lock on a file, tried once when made and held while the object lives. It belongs to this
// open file, not to the process, and the system drops it when the process ends: a killed program
// leaves no stale lock behind, and the programs it started do not inherit it.
class CandadoArchivo {
public:
    explicit CandadoArchivo(const QString& archivo);
    ~CandadoArchivo();
    CandadoArchivo(const CandadoArchivo&) = delete;
    CandadoArchivo& operator=(const CandadoArchivo&) = delete;

    // Held by this object.
    bool tomado() const { return m_tomado; }
    // Replaces the file's text (held only): what a later start reads of the holder.
    bool anota(const QByteArray& nota);
    // Held by someone else (false when the file could not be opened or locked at all).
    bool ocupado() const { return m_ocupado; }
    const QString& archivo() const { return m_archivo; }
    // Why it could not be opened or locked, when it is neither taken nor held by someone else.
    QString problema() const;

    // Whether someone holds the lock on the file now, without taking it; `nota` receives the
    // holder's text. A file that is a link, or not this user's, is held by nobody of his.
    static bool retenido(const QString& archivo, QByteArray* nota = nullptr);

private:
    QString m_archivo;
    int m_fd = -1;
    bool m_tomado = false;
    bool m_ocupado = false;
    QString m_problema;
};

// The lock file of the settings folder.
QString fncArchivoInstancia();
// The socket name for the settings folder (its canonical path) and the real user of this process.
QString fncNombreInstancia();
// Where the socket may live. Both come from the user alone, never from the start's environment
// (XDG_RUNTIME_DIR, TMPDIR), which differs between a desktop launcher, a terminal and an ssh
// session: any start of the user's finds the running one, wherever each was started from. When
// neither serves (another local user made the own one first, say), the folder `instancia` of the
// settings folder does, when both are the user's alone: every start that meets the lock has it.
struct LugaresInstancia {
    QString sistema; // the runtime folder the system gives the user, used when it is his alone
    QString propia;  // else a folder of his own (mode 0700), made when missing
};
// /run/user/<uid> and /tmp/quorvalindo-<uid>.
LugaresInstancia fncLugaresInstancia();
// Other places (tests); none: the usual ones again.
void setLugaresInstancia(std::optional<LugaresInstancia> lugares);

// The last place, in the settings folder (its canonical path).
QString fncCarpetaInstanciaAjustes();

// The socket's path, in the first of the places that serves (made when missing). Empty when none
// does; `problema` then says why.
QString fncRutaInstancia(QString* problema = nullptr);

enum class Instancia {
    Unica,      // this process is (now) the only instance
    OtraActiva, // another program holds the lock
    SinCandado, // the lock could not be taken for another reason: no start may run unchecked
};

// Takes the lock of the settings folder. `escuchaAlVolver` leaves the socket for when events next
// run (start-up: once the login shows); a later start waits for it as for any instance that has
// just taken the lock. A program that cannot make its socket notes it in the lock file, says so
// once on standard error, runs `alFaltarLlamadas` and runs on. With SinCandado, `problema`
// receives the message that names the lock file and why.
Instancia fncTomaInstancia(bool escuchaAlVolver = false, QString* problema = nullptr);

// Why no later start can call this program (it holds the lock without a socket), the first time it
// is asked after this was found; empty afterwards, and while the program can be called.
QString fncAvisoSinLlamadas();

// What the program does once it finds that no later start can call it.
void setAlFaltarLlamadas(std::function<void()> alFaltar);

// Runs each time a later start waits for the running one to listen (tests).
void setAlEsperarInstancia(std::function<void()> alEsperar);

// Asks the running instance to come to the front (waiting a moment for it to listen, as it may
// have just taken the lock); false when none answers, or what answers is not this user's program.
bool fncActivaOtraInstancia();

// The X window id of the running instance's main window, which a refused start's message stands
// above; 0 when none answers within a few seconds (no running instance, or one that does not say).
quint64 fncVentanaOtraInstancia();

// What the running instance answers a later start that asks for its main window (0 for none).
void setVentanaInstancia(std::function<quint64()> ventana);

// What the running instance does when a later start asks it to come to the front.
void setAlActivarInstancia(std::function<void()> alActivar);

// Lets the lock and the name go (tests, and the end of the program).
void prdLiberaInstancia();

} // namespace q
