// quorvalindo-setup --home DIR [--recreate-demo] [--generate N] [--beneficiaries N] [--catalog NAME]:
// creates the settings folder, its secrets file (the keys missing from it) and, when DIR/datos holds
// none of its files, the demo databases there. A demo already there is never overwritten on its own
// (an embedded catalog may hold real work): a damaged one is reported with the command that makes it
// again, --recreate-demo; a sound one gets the plain indexes its schema gained since it was made.
// --generate adds N order lines and their beneficiaries to one insurer
// catalog, --beneficiaries N beneficiaries alone (for benchmarks).
// quorvalindo-setup --encipher: reads one line from the standard input and prints the form the
// secrets file stores it in (a password or a server list of an installation).
#include "refdb/Cifrado.h"
#include "refdb/RefDb.h"
#include "refdb/Secretos.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <utility>

namespace {

// `palabra` as one word of a shell command: as it is when it holds only plain characters, else
// between single quotes.
QString paraLaConsola(const QString& palabra)
{
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_./+:=@%,-]+$"));
    if (simple.match(palabra).hasMatch())
        return palabra;
    QString citada = palabra;
    citada.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + citada + QLatin1Char('\'');
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates the Quorvalindo demo databases."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("home"), QStringLiteral("Settings folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("recreate-demo"),
                      QStringLiteral("Erase the demo databases in DIR/datos and create them again.")});
    // Kept for scripts written before: leaving a demo that is there is what the set-up always does.
    QCommandLineOption siFalta(QStringLiteral("if-missing"));
    siFalta.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(siFalta);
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
            // UTF-8, as the settings files are read: the stored form may hold "ñ" or "Ñ".
            std::printf("%s\n", refdb::cifrar(plano).toUtf8().constData());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quorvalindo-setup: %s\n", e.what());
            return 1;
        }
        return 0;
    }

    if (parser.value(QStringLiteral("home")).isEmpty()) {
        std::fprintf(stderr, "--home is required\n");
        return 2;
    }
    // A relative folder is the working folder's, as the operator means it: the settings files'
    // own routines would take a relative name against the settings folder instead.
    const QString home = QDir(parser.value(QStringLiteral("home"))).absolutePath();
    try {
        refdb::escribirSecretos(home);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvalindo-setup: %s\n", e.what());
        return 1;
    }
    const QString datos = QDir(home).filePath(QStringLiteral("datos"));
    try {
        const bool rehacer = parser.isSet(QStringLiteral("recreate-demo"));
        if (rehacer || !refdb::hayDemo(datos)) {
            // The insurer databases are named relative to the settings folder, so that a copy of the
            // folder (a backup restored elsewhere, a second installation) works on its own files.
            refdb::crearDemo(datos, QStringLiteral("file:datos"));
            std::printf("Demo database %s in %s\n", rehacer ? "re-created" : "created", qPrintable(datos));
        } else if (const QString problema = refdb::problemaDemo(datos); !problema.isEmpty()) {
            // The command as it runs from any folder: this program's own path (it is seldom on the
            // PATH), each word quoted for the shell when it needs it.
            std::fprintf(stderr,
                         "quorvalindo-setup: the demo database in %s cannot be used: %s.\n"
                         "To make it again (everything stored in it is lost):\n"
                         "  %s --home %s --recreate-demo\n",
                         qPrintable(datos), qPrintable(problema),
                         qPrintable(paraLaConsola(QCoreApplication::applicationFilePath())),
                         qPrintable(paraLaConsola(home)));
            return 1;
        } else {
            // A demo made before its schema gained an index gets it (its rows stay as they are).
            int indices = 0;
            for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo())
                if (os.conBase)
                    indices += refdb::completarIndices(refdb::archivoCatalogo(datos, os.catalogo),
                                                       refdb::TipoCatalogo::ObraSocial);
            indices += refdb::completarIndices(refdb::archivoCatalogo(datos, refdb::kCatalogoPrincipal),
                                               refdb::TipoCatalogo::Principal);
            if (indices > 0)
                std::printf("%d indexes added to the demo database in %s\n", indices, qPrintable(datos));
        }
        // A count of rows to generate: -1 when the option is absent, -2 when its value is not one.
        const auto cuantas = [&parser](const char* opcion) {
            if (!parser.isSet(QString::fromLatin1(opcion)))
                return -1;
            bool ok = false;
            const int n = parser.value(QString::fromLatin1(opcion)).toInt(&ok);
            return ok && n >= 0 ? n : -2;
        };
        const int lineas = cuantas("generate");
        const int beneficiarios = cuantas("beneficiaries");
        for (const auto& [n, opcion] : {std::pair{lineas, "--generate"}, {beneficiarios, "--beneficiaries"}})
            if (n == -2) {
                std::fprintf(stderr, "%s needs a number of rows\n", opcion);
                return 2;
            }
        const QString catalogo = parser.value(QStringLiteral("catalog"));
        if (lineas >= 0)
            std::printf("%d order lines added to %s\n", refdb::generar(datos, catalogo, lineas),
                        qPrintable(catalogo));
        if (beneficiarios >= 0)
            std::printf("%d beneficiaries added to %s\n",
                        refdb::generarBeneficiarios(datos, catalogo, beneficiarios), qPrintable(catalogo));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvalindo-setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
