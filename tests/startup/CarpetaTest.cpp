/*
 * Checks the start-up test of the configuration folder. q::fncProblemaCarpeta returns an empty
 * string when the folder can be used. Otherwise it returns a message that names the folder, the
 * reason and, when set-up can mend it, the command to run. Every test works inside the temporary
 * home that home_ provides and points QUORVALINDO_HOME at the folder under test through usar, so
 * the check reads whichever folder was named last. q::prdVerificaCarpeta turns a problem into one
 * critical message and ends the program; the ScriptedDesktop records that message instead of
 * showing it.
 */
#include "startup/Carpeta.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/Secretos.h"
#include "support/Espera.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Creates an empty regular file, which gives a path holding a file where a folder is expected. A
// failed ASSERT returns from this helper only, not from the calling test.
void crearArchivo(const QString& ruta)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class Carpeta : public ::testing::Test {
protected:
    // Overrides the folder that the check reads. The variable stays set, so within one test each
    // call replaces the one before.
    void usar(const QString& carpeta) { qputenv("QUORVALINDO_HOME", carpeta.toUtf8()); }
    testsupport::TempHome home_;
};

} // namespace

TEST_F(Carpeta, AnInstalledFolderPasses)
{
    // No override has been made yet, so the check reads the temporary home itself, and it must
    // pass once its secrets file is written.
    refdb::escribirSecretos(home_.path());
    EXPECT_EQ(q::fncProblemaCarpeta(), QString());
    // A folder two levels down must also pass once secrets are written into it.
    const QString nueva = home_.path() + QStringLiteral("/a/b");
    refdb::escribirSecretos(nueva);
    usar(nueva);
    EXPECT_EQ(q::fncProblemaCarpeta(), QString());
}

TEST_F(Carpeta, EachProblemIsNamed)
{
    // Techniques that hold for root too: a file where a folder should be and the reverse.
    crearArchivo(home_.path() + QStringLiteral("/archivo"));
    // One row per failure: the folder to check, what to build before checking, and the text the
    // reason must contain.
    struct Caso {
        QString carpeta;
        std::function<void()> preparar;
        QString motivo;
    };
    const QString h = home_.path();
    const Caso casos[] = {
        {h + "/archivo", [] {}, "no es una carpeta"},
        {h + "/archivo/sub", [] {}, "no se puede crear"},
        // A folder that no one can create files in, root included.
        {"/proc", [] {}, "no se puede escribir en ella"},
        {h + "/ini",
         [h] {
             // mkpath makes VUDIRAVO.INI a directory, so the folder exists and holds secrets but
             // its settings file cannot be read as a file.
             QDir(h).mkpath("ini/VUDIRAVO.INI");
             refdb::escribirSecretos(h + "/ini");
         },
         "no se puede leer el archivo VUDIRAVO.INI"},
        {h + "/sinclaves", [h] { QDir(h).mkpath("sinclaves"); }, "falta el archivo secretos.ini"},
        {h + "/claves", [h] { QDir(h).mkpath("claves/secretos.ini"); },
         "no se puede leer el archivo secretos.ini"},
    };
    // The cases run in order in the same home, and each preparation leaves its files behind. Every
    // message must open with the fixed heading, the folder and a line break, and then contain the
    // case's reason.
    for (const Caso& c : casos) {
        c.preparar();
        usar(c.carpeta);
        const QString problema = q::fncProblemaCarpeta();
        EXPECT_TRUE(problema.startsWith("No se puede usar la carpeta de configuración " + c.carpeta + ":\n"))
            << problema.toStdString();
        EXPECT_TRUE(problema.contains(c.motivo)) << problema.toStdString();
    }
}

// The command is the set-up where the build put it (it is not on the PATH), and it mends the folder
// when run as it stands from another folder.
TEST_F(Carpeta, TheSetUpCommandStandsAloneOnTheLastLineAndRuns)
{
    // This folder does not exist. The message is expected as three lines: the heading, the reason
    // with its hint, and the set-up command.
    const QString h = home_.path() + QStringLiteral("/sinclaves");
    usar(h);
    const QStringList lineas = q::fncProblemaCarpeta().split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[1], QStringLiteral("falta el archivo secretos.ini (ejecute la instalación)."));
    // The command is the canonical path of the set-up program that the build names in
    // QUORVALINDO_SETUP, followed by --home and the folder, so it can be run as it stands.
    EXPECT_EQ(lineas[2], QFileInfo(QStringLiteral(QUORVALINDO_SETUP)).canonicalFilePath() + " --home " + h);

    QProcess consola;
    // Running it through the shell from the root folder shows that the command depends neither on
    // the test's working folder nor on the PATH.
    consola.setWorkingDirectory(QDir::rootPath());
    consola.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), lineas[2]});
    // The wait is bounded, so a child that never finishes fails the test instead of hanging it.
    ASSERT_TRUE(consola.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
    EXPECT_EQ(consola.exitCode(), 0) << consola.readAllStandardError().toStdString();
    // Once set-up has run, the same folder passes.
    EXPECT_EQ(q::fncProblemaCarpeta(), QString());
}

TEST_F(Carpeta, AFolderWithoutWritePermissionIsNamed)
{
    // Permission bits do not stop root from writing, so this case is skipped when running as root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through permission bits; EachProblemIsNamed covers it with /proc";
    const QString carpeta = home_.path() + QStringLiteral("/solo-lectura");
    refdb::escribirSecretos(carpeta);
    // The owner keeps read and search rights only, so the folder can be listed but nothing can be
    // written in it.
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner);
    usar(carpeta);
    EXPECT_TRUE(q::fncProblemaCarpeta().endsWith(QStringLiteral("no se puede escribir en ella.")));
    // Gives the owner write permission back after the check. EXPECT does not abort, so this line
    // runs whether or not the check above passed.
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Carpeta, AProblemIsShownAndTheProgramEnds)
{
    // A file given as the folder makes the check fail with the reason "no es una carpeta".
    crearArchivo(home_.path() + QStringLiteral("/archivo"));
    usar(home_.path() + QStringLiteral("/archivo"));
    desktop::ScriptedDesktop desk;
    // The program's end reaches the test as desktop::Terminated, after exactly one critical
    // message under the fixed title whose text ends with the reason.
    EXPECT_THROW(q::prdVerificaCarpeta(), desktop::Terminated);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages().front().title, QStringLiteral("Error en la configuración"));
    EXPECT_EQ(desk.messages().front().icon, desktop::Icon::Critical);
    EXPECT_TRUE(desk.messages().front().text.endsWith(QStringLiteral("no es una carpeta.")));
}
