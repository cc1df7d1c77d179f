// quorvalindo-setup --home DIR [--if-missing]: creates the settings folder, its secrets file
// (when missing) and the demo databases.
#include "refdb/RefDb.h"
#include "refdb/Secretos.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates the Quorvalindo demo databases."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("home"), QStringLiteral("Settings folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("if-missing"), QStringLiteral("Do nothing when the demo exists.")});
    parser.process(app);

    const QString home = parser.value(QStringLiteral("home"));
    if (home.isEmpty()) {
        std::fprintf(stderr, "--home is required\n");
        return 2;
    }
    try {
        refdb::escribirSecretos(home);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvalindo-setup: %s\n", e.what());
        return 1;
    }
    const QString datos = QDir(home).filePath(QStringLiteral("datos"));
    if (parser.isSet(QStringLiteral("if-missing")) && QDir(datos).exists())
        return 0;
    try {
        refdb::crearDemo(datos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvalindo-setup: %s\n", e.what());
        return 1;
    }
    std::printf("Demo database created in %s\n", qPrintable(datos));
    return 0;
}
