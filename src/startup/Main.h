#pragma once
// Start-up: finds a database server, completes the settings file, refuses a second instance and an
// outdated client, logs the operator in, loads the insurers the operator may use and shows the main
// window. Every failure ends the program through desktop::terminate (main() catches it).
#include <QStringList>
#include <QtGlobal>

namespace q {

// `argumentos`: the command line after the program's name (an optional branch number).
void Main(const QStringList& argumentos);

// The path that stands in for the folder "C:\Controles Norq6": while it exists, an outdated client
// is let through and the main window warns instead.
QString fncCarpetaActualizacion();

// The X window a later, refused start stands its message above: the main window, or the login
// before it (0 while neither is shown).
quint64 fncVentanaPrincipal();

// What a later, refused start asks of this program: the window the operator was in (its login while
// open, a box, a preview, else its main window) comes to the front with the keyboard, out of the
// task bar.
void prdTraeAlFrente();

// What this program answers a later start (prdTraeAlFrente, fncVentanaPrincipal), and that it
// tells the operator, once its main window is up, when no later start can call it.
void prdAtiendeInstancia();

// Tells the operator, once per run, that a later start cannot bring this program back (it found
// no folder of the user's own for its socket); nothing while one can.
void prdAvisaSinLlamadas();

} // namespace q
