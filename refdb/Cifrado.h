#pragma once
// The inverse of the program's cipher, for the set-up and the tests only: the text to store so
// that the program's fncEncriptar turns it into `plano`. The program itself never enciphers.
#include <QString>

namespace refdb {

// Throws std::invalid_argument when `plano` cannot be produced: the cipher never yields a capital "I"
// (the 62nd character of its second alphabet), and texts beyond 32767 characters overflow it.
QString cifrar(const QString& plano);

} // namespace refdb
