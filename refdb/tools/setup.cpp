// quorvalindo-setup --home DIR [--if-missing] [--generate N] [--beneficiaries N] [--catalog NAME]: creates the settings
// folder, its secrets file (the keys missing from it) and the demo databases in DIR/datos; --generate
// adds N order lines and their beneficiaries to one insurer catalog, --beneficiaries N beneficiaries
// alone (for benchmarks).
// quorvalindo-setup --encipher: reads one line from the standard input and prints the form the
// secrets file stores it in (a password or a server list of an installation).
#include "refdb/Cifrado.h"
#include "refdb/RefDb.h"
#include "refdb/Secretos.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates the Quorvalindo demo databases."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("home"), QStringLiteral("Settings folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("if-missing"), QStringLiteral("Leave a complete demo as it is.")});
    parser.addOption({QStringLiteral("generate"), QStringLiteral("Add N order lines and beneficiaries."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("beneficiaries"),
                      QStringLiteral("Add N beneficiaries (for the look-up benchmarks)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("catalog"),
                      QStringLiteral("Insurer catalog the generated rows go to (default bdOS20)."),
                      QStringLiteral("name"), QStringLiteral("bdOS20")});
    parser.addOption(
        {QStringLiteral("encipher"),
         QStringLiteral("Print the stored (enciphered) form of one line read from the standard input.")});
    parser.process(app);

    if (parser.isSet(QStringLiteral("encipher"))) {
        // From the standard input, so that a password never shows in the process list.
        QTextStream entrada(stdin);
        const QString plano = entrada.readLine();
        try {
            std::printf("%s\n", qPrintable(refdb::cifrar(plano)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quorvalindo-setup: %s\n", e.what());
            return 1;
        }
        return 0;
    }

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
    try {
        // A demo with any catalog file missing is made again whole: its files name one another.
        if (!(parser.isSet(QStringLiteral("if-missing")) && refdb::demoCompleta(datos))) {
            // A path the cipher cannot carry is named relative to the settings folder instead.
            const bool relativa = QDir(datos).absolutePath().contains(u'I');
            refdb::crearDemo(datos, relativa ? QStringLiteral("file:datos") : QString());
            std::printf("Demo database created in %s\n", qPrintable(datos));
        }
        if (parser.isSet(QStringLiteral("generate"))) {
            bool ok = false;
            const int n = parser.value(QStringLiteral("generate")).toInt(&ok);
            if (!ok || n < 0) {
                std::fprintf(stderr, "--generate needs a number of rows\n");
                return 2;
            }
            const QString catalogo = parser.value(QStringLiteral("catalog"));
            const int hechas = refdb::generar(datos, catalogo, n);
            std::printf("%d order lines added to %s\n", hechas, qPrintable(catalogo));
        }
        if (parser.isSet(QStringLiteral("beneficiaries"))) {
            bool ok = false;
            const int n = parser.value(QStringLiteral("beneficiaries")).toInt(&ok);
            if (!ok || n < 0) {
                std::fprintf(stderr, "--beneficiaries needs a number of rows\n");
                return 2;
            }
            const QString catalogo = parser.value(QStringLiteral("catalog"));
            const int hechos = refdb::generarBeneficiarios(datos, catalogo, n);
            std::printf("%d beneficiaries added to %s\n", hechos, qPrintable(catalogo));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvalindo-setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
