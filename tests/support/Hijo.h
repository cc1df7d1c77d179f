#pragma once
// Child processes for tests that need several programs at once (two starts at the same moment):
// a test executable started with QUORVALINDO_TEST_HIJO=<name> runs the child registered under
// that name instead of its tests, and exits with its result.
#include <QProcess>
#include <QString>
#include <functional>

namespace testsupport {

struct RegistroHijo {
    RegistroHijo(const char* nombre, std::function<int()> cuerpo);
};

// The registered child for the environment of this process, or null (called by the test main).
std::function<int()> hijoPedido();

// Prepares (not starts) a child process of this same executable running the child `nombre`,
// with QUORVALINDO_HOME set to `home`.
void prepararHijo(QProcess& proceso, const char* nombre, const QString& home);

} // namespace testsupport
