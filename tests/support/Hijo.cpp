/*
 * Maps child names to bodies filled by static registrars, looks up the one QUORVALINDO_TEST_HIJO
 * names, and sets that variable when preparing this executable as a child.
 */
#include "support/Hijo.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <map>
#include <string>

namespace testsupport {

namespace {
std::map<std::string, std::function<int()>>& registro()
{
    // A function-local static, so registrars running in other files' static initializers find it
    // already built.
    static std::map<std::string, std::function<int()>> r;
    return r;
}
constexpr const char* kVariable = "QUORVALINDO_TEST_HIJO";
} // namespace

RegistroHijo::RegistroHijo(const char* nombre, std::function<int()> cuerpo)
{
    registro()[nombre] = std::move(cuerpo);
}

std::function<int()> hijoPedido()
{
    const QByteArray nombre = qgetenv(kVariable);
    if (nombre.isEmpty())
        return {};
    const auto it = registro().find(nombre.toStdString());
    // An unknown name gives an empty function, as an unset variable does.
    return it == registro().end() ? std::function<int()>() : it->second;
}

void prepararHijo(QProcess& proceso, const char* nombre, const QString& home)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kVariable), QString::fromLatin1(nombre));
    entorno.insert(QStringLiteral("QUORVALINDO_HOME"), home);
    proceso.setProcessEnvironment(entorno);
    proceso.setProgram(QCoreApplication::applicationFilePath());
}

} // namespace testsupport
