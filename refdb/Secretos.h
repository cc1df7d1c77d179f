#pragma once
// The demo installation's secrets file (secretos.ini in the settings folder): the values the program
// needs to reach its database and peers. Every value here is made up for the demo.
#include <QString>

namespace refdb {

// Writes the keys missing from `home`/secretos.ini (existing values are kept) and leaves the file
// readable and writable by its owner only. Throws std::runtime_error when it cannot.
void escribirSecretos(const QString& home);

} // namespace refdb
