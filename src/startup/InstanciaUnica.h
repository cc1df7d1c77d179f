#pragma once
// One running program per settings folder and user. The first start listens on a local socket
// named after both; a later start finds it, asks it to come to the front and is refused.
#include <QString>
#include <functional>

namespace q {

// The socket name for the settings folder and user of this process.
QString fncNombreInstancia();

// True when this process is (now) the only instance; false when another one holds the name, which
// has then been asked to come to the front.
bool fncTomaInstancia();

// What the running instance does when a later start asks it to come to the front.
void setAlActivarInstancia(std::function<void()> alActivar);

// Lets the name go (tests, and the end of the program).
void prdLiberaInstancia();

} // namespace q
