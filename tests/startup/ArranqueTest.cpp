// Start-up end to end on the reference database: server search, refusals, login and main window.
#include "support/Espera.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/vb/Error.h"
#include "refdb/Cifrado.h"
#include "refdb/RefDb.h"
#include "refdb/Secretos.h"
#include "startup/Configuracion.h"
#include "startup/Estado.h"
#include "startup/InstanciaUnica.h"
#include "startup/Main.h"
#include "startup/Secretos.h"
#include "startup/frmEsperando.h"
#include "startup/frmLogin.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/SoloLectura.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using desktop::Buttons;
using desktop::Icon;

// A folder that names no database: the embedded engine cannot reach it.
const QString kSinServidor = QStringLiteral("/nonexistent/quorvalindo/datos");

// Fixture for running start-up in-process. Each test gets a temporary home, the demo database, a
// scripted desktop that records every message box instead of showing it, and an optional timer
// that watches for the login window. SetUp leaves exactly one reachable server in the enciphered
// list. TearDown clears the main window, the instance lock, the overridden instance places and the
// wait window, so the next start meets none of them.
class Arranque : public ::testing::Test {
protected:
    testsupport::TempHome home;
    testsupport::BaseDemo base;
    desktop::ScriptedDesktop desk;
    // Login watcher, held by pointer: each alLogin call replaces it, and TearDown stops it by
    // resetting it.
    std::unique_ptr<QTimer> vigia;

    void SetUp() override
    {
        // The secrets go into the temporary home before the server list is written into the
        // secrets file.
        refdb::escribirSecretos(home.path());
        // The default list names only the demo database. Tests that need other servers call
        // servidores again, which overwrites this key.
        servidores({base.carpeta()});
    }

    void TearDown() override
    {
        // The timer is reset first because destroying it stops it, so its lambda, which captures
        // this, cannot fire again.
        vigia.reset();
        // Deleting a null pointer does nothing, so this is harmless for tests that never reached
        // the main window.
        delete q::mmain00::instancia();
        q::prdLiberaInstancia();
        q::setLugaresInstancia(std::nullopt);
        q::frmEsperando::cerrar();
    }

    // The servers are joined with ';' before being enciphered; for example {A, B} is stored as the
    // cipher of "A;B". Because this is a void helper, a failing ASSERT_TRUE here returns only from
    // this function, not from the test that called it.
    static void servidores(const QStringList& lista)
    {
        ASSERT_TRUE(ini::writeString(q::kArchivoSecretos, q::secreto::kBaseDatos,
                                     q::secreto::kServidoresCifrados, refdb::cifrar(lista.join(u';'))));
    }

    // Acts on the login window as soon as it is shown.
    void alLogin(std::function<void(q::frmLogin&)> accion)
    {
        // Polls every 5 ms for a visible frmLogin. Replacing an earlier watcher destroys it, which
        // also stops it.
        vigia = std::make_unique<QTimer>();
        vigia->setInterval(5);
        // accion is captured by copy because the lambda runs long after alLogin has returned.
        QObject::connect(vigia.get(), &QTimer::timeout, [this, accion] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* login = qobject_cast<q::frmLogin*>(w); login && login->isVisible()) {
                    // Stopped before the action runs, so the action runs at most once for each
                    // alLogin call.
                    vigia->stop();
                    accion(*login);
                    // A login that stays open would hold the test: give up on it.
                    QPointer<q::frmLogin> abierta(login);
                    // Fallback after 3 s: if the window is still visible, record a failure and
                    // press Cancel so that q::Main can return.
                    QTimer::singleShot(3000, [abierta] {
                        if (abierta && abierta->isVisible()) {
                            ADD_FAILURE() << "the login window stayed open";
                            abierta->CmdCancel->click();
                        }
                    });
                    // Stops at the first visible login window; any other top-level widgets are not
                    // looked at.
                    return;
                }
            }
        });
        vigia->start();
    }

    void ingresa(const QString& numero, const QString& clave)
    {
        // The number and password are copied into the lambda, because the login window only
        // appears once arranca is already running q::Main.
        alLogin([numero, clave](q::frmLogin& login) {
            login.txtNroIngreso->setText(numero);
            login.txtPassword->setText(clave);
            login.CmdOk->click();
        });
    }

    // Runs start-up: the exit code when it ended the program, -1 when the main window is up.
    static int arranca(const QStringList& argumentos = {})
    {
        // Start-up ends the program by throwing desktop::Terminated, which carries the exit code.
        // A normal return means the main window stayed up. Any other exception propagates into the
        // test.
        try {
            q::Main(argumentos);
            return -1;
        } catch (const desktop::Terminated& fin) {
            return fin.code();
        }
    }
};

TEST_F(Arranque, DemoOperatorReachesTheMainWindow)
{
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    // On failure, the recorded message texts joined with '|' show why start-up stopped.
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    const auto& e = q::estado();
    EXPECT_TRUE(desk.messages().empty()) << desk.texts().join(u'|').toStdString();
    EXPECT_FALSE(e.gConArgumento);
    // With no branch argument, the base connection and the working connection are the same string.
    EXPECT_EQ(e.gConexionBase, e.gConexion);
    EXPECT_EQ(e.gFechaServidor, testsupport::BaseDemo::fechaServidor());
    EXPECT_EQ(e.gVersion, QStringLiteral("Versión 006.000.000"));
    EXPECT_EQ(e.OperadorSesion.gOperadoresID, 1);
    // The wait window's text is back to its default and the window itself is closed.
    EXPECT_EQ(q::frmEsperando::Texto, QStringLiteral("Procesando espere..."));
    EXPECT_EQ(q::frmEsperando::actual(), nullptr);
    ASSERT_TRUE(e.gRstObrasSociales);
    // The recordset holds every row of refdb::obrasSocialesDemo(), because this operator is not
    // barred from any of them.
    EXPECT_EQ(e.gRstObrasSociales->recordCount(), static_cast<int>(refdb::obrasSocialesDemo().size()));
    q::mmain00* m = q::mmain00::instancia();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    // Panel 3 of the main window shows the logged-in operator's name.
    EXPECT_EQ(m->panel(3)->text(), QStringLiteral("OPERADOR DEMO"));
    // Settings completed on the way.
    EXPECT_EQ(ini::readString(q::kArchivoIni, QStringLiteral("CaminoBdSQL"), QStringLiteral("Default")),
              QStringLiteral("c:\\"));
}

TEST_F(Arranque, UnreachableFirstServerMovesToTheNext)
{
    // The first server cannot be reached; the demo database comes second.
    servidores({kSinServidor, base.carpeta()});
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    // What the wait window shows each time it lets events run.
    QStringList vistos;
    // An interval of 0 makes the timer fire each time the event loop runs. A text is added only
    // when it differs from the last one recorded, so vistos lists the distinct texts in the order
    // they were shown.
    QTimer mira;
    mira.setInterval(0);
    QObject::connect(&mira, &QTimer::timeout, [&vistos] {
        if (const q::frmEsperando* w = q::frmEsperando::actual();
            w && (vistos.isEmpty() || vistos.last() != w->textoMostrado()))
            vistos << w->textoMostrado();
    });
    mira.start();
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(desk.messages().empty());
    EXPECT_TRUE(q::estado().gConexion.contains(base.carpeta()));
    // The wait window first shows the search text, then the retry text for the second server.
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("Buscando Servidor"), QStringLiteral("Reintentando Conexion")}));
}

TEST_F(Arranque, NoServerLeftEndsTheProgram)
{
    // Both entries are unreachable; the second differs only by the trailing "2", so the list holds
    // no duplicate.
    servidores({kSinServidor, kSinServidor + QStringLiteral("2")});
    // Exit code 1, with a single critical message and the wait window closed.
    EXPECT_EQ(arranca(), 1);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("No encuentra Conexion disponible"));
    EXPECT_EQ(desk.messages()[0].icon, Icon::Critical);
    EXPECT_EQ(q::frmEsperando::actual(), nullptr);
}

TEST_F(Arranque, AnotherProbeErrorEndsAtOnce)
{
    // A reachable catalog without the parameter table; a good server after it is never tried.
    // The folder goes into the enciphered server list.
    const std::unique_ptr<QTemporaryDir> dir = testsupport::carpetaSinI();
    const QTemporaryDir& vacia = *dir;
    // A catalog that can be reached is created, then its parameter table is dropped, so probing it
    // fails with an error other than being unreachable.
    refdb::crearCatalogo(refdb::archivoCatalogo(vacia.path(), refdb::kCatalogoPrincipal),
                         refdb::TipoCatalogo::ObraSocial);
    refdb::ejecutarScript(refdb::archivoCatalogo(vacia.path(), refdb::kCatalogoPrincipal),
                          QStringLiteral("DROP TABLE IF EXISTS Tparam"));
    servidores({vacia.path(), base.carpeta()});
    // EXPECT_GE only checks that start-up ended the program; the exit code itself is not checked.
    EXPECT_GE(arranca(), 0);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0],
              (desktop::Message{QStringLiteral("CONTROLE SI NO TIENE QUE BAJAR UNA NUEVA VERSION"),
                                Buttons::OK, Icon::Critical, QStringLiteral("Error en la conexión")}));
}

TEST_F(Arranque, BranchArgumentTakesTheServersFromDirIP)
{
    // DirIP lists servers separated by spaces, unreachable one first; a branch argument makes
    // start-up read the servers from here.
    ASSERT_TRUE(ini::writeString(q::kArchivoIni, QStringLiteral("INTERNET"), QStringLiteral("DirIP"),
                                 kSinServidor + u' ' + base.carpeta()));
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    ASSERT_EQ(arranca({QStringLiteral("3")}), -1) << desk.texts().join(u'|').toStdString();
    // The connection string built for the branch begins with this provider prefix.
    EXPECT_TRUE(q::estado().gConexion.startsWith(QStringLiteral("Provider=SQLOLEDB.1;Password=")));
    EXPECT_FALSE(q::estado().gConArgumento);
    // With argument "3" the completed key is "Sucursal Nro3" rather than "Default", in the same
    // CaminoBdSQL section.
    EXPECT_EQ(ini::readString(q::kArchivoIni, QStringLiteral("CaminoBdSQL"), QStringLiteral("Sucursal Nro3")),
              QStringLiteral("c:\\"));
}

TEST_F(Arranque, AnArgumentThatIsNotABranchNumberIsRefusedWritingNothing)
{
    // Refused arguments: embedded line breaks that would inject an ini section, a bracket with
    // CR/LF, a word, a negative number, two arguments, and a six-digit number.
    const QStringList casos[] = {
        {QStringLiteral("3\n[INTERNET]\nDirIP=otro-servidor")}, // would add a section and a key
        {QStringLiteral("3]\r\n[Camino BD")},
        {QStringLiteral("tres")},
        {QStringLiteral("-3")},
        {QStringLiteral("3"), QStringLiteral("4")},
        {QStringLiteral("123456")},
    };
    // The settings path is computed once; no refused start may create this file.
    const QString ini = ini::settingsPath(q::kArchivoIni);
    for (const QStringList& argumentos : casos) {
        SCOPED_TRACE(argumentos.join(u'|').toStdString());
        // Cleared for each case, so messages()[0] belongs to this case's start.
        desk.clear();
        EXPECT_GE(arranca(argumentos), 0);
        ASSERT_EQ(desk.messages().size(), 1u);
        EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Error en el argumento"));
        EXPECT_EQ(desk.messages()[0].icon, Icon::Critical);
        EXPECT_FALSE(QFileInfo::exists(ini));
    }
}

// The first start writes every missing setting, so the second start finds a complete file.
TEST_F(Arranque, ACompleteSettingsFileThatCannotBeWrittenRunsOn)
{
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString(); // completes the file
    // The main window and the instance lock are released, as TearDown does, so the second start is
    // not refused as a second instance.
    delete q::mmain00::instancia();
    q::prdLiberaInstancia();

    const testsupport::SoloLectura soloLectura(ini::settingsPath(q::kArchivoIni));
    // vigente() must hold; otherwise the second start would not really face a file it cannot
    // write.
    ASSERT_TRUE(soloLectura.vigente());
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(desk.messages().empty());
    // The value is read from the file the first start completed.
    EXPECT_EQ(q::estado().gCaminoRar, QStringLiteral("c:\\WINRAR"));
}

TEST_F(Arranque, OutdatedClientIsRefusedWithoutTheUpdateFolder)
{
    // The online version is newer than the client's "Versión 006.000.000", and this test makes no
    // update folder.
    base.ejecutar(refdb::kCatalogoPrincipal,
                  QStringLiteral("UPDATE Tentidad SET VersionOnLine = 'Versión 010.000.000'"));
    EXPECT_GE(arranca(), 0);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(
        desk.messages()[0].text.startsWith(QStringLiteral("**ATENCION** DEBE BAJAR UNA NUEVA VERSION\r")));
    EXPECT_TRUE(desk.messages()[0].text.endsWith(QStringLiteral(" \rBrenolia")));
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Error en la conexión"));
}

TEST_F(Arranque, OutdatedClientWithTheUpdateFolderIsWarnedByTheMainWindow)
{
    // Only the last field is newer than the client's, and the update folder created below exists,
    // so start-up goes on and only the main window warns.
    base.ejecutar(refdb::kCatalogoPrincipal,
                  QStringLiteral("UPDATE Tentidad SET VersionOnLine = 'Versión 006.000.010'"));
    ASSERT_TRUE(QDir().mkpath(q::fncCarpetaActualizacion()));
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    EXPECT_TRUE(desk.messages().empty());
    // The warning comes from the main window's 10 ms timer: wait for it, however slow the machine.
    ASSERT_TRUE(testsupport::esperaQue([&] { return !desk.messages().empty(); }));
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0], (desktop::Message{QStringLiteral("DEBE ACTUALIZAR LA VERSION"), Buttons::OK,
                                                    Icon::Critical, QStringLiteral("Control de Versiones")}));
}

TEST_F(Arranque, SecondInstanceIsRefusedFirstAndThenWakesTheRunningOne)
{
    // The running program: the lock of the settings folder and the socket it listens on.
    const q::CandadoArchivo candado(q::fncArchivoInstancia());
    ASSERT_TRUE(candado.tomado());
    QLocalServer primera;
    ASSERT_TRUE(primera.listen(q::fncRutaInstancia()));
    // What the running one was asked: a start asks for its main window before the refusal and
    // wakes it after.
    std::vector<std::unique_ptr<QLocalSocket>> conexiones;
    // Accepts every pending connection without blocking and returns everything read so far from
    // all of them. Because earlier connections keep being read, each call returns the requests so
    // far, not just new ones.
    const auto pedidos = [&] {
        while (primera.hasPendingConnections() || primera.waitForNewConnection(0))
            conexiones.emplace_back(primera.nextPendingConnection());
        QByteArray todo;
        for (auto& c : conexiones) {
            // A zero timeout only lets data that has already arrived be read; it never blocks.
            c->waitForReadyRead(0);
            todo += c->readAll();
        }
        return todo;
    };
    // Whether the running one had been woken when the refusal showed.
    struct Mira : desktop::ScriptedDesktop {
        std::function<void()> alMostrar;
        desktop::Answer messageBox(const desktop::Message& m) override
        {
            alMostrar();
            return ScriptedDesktop::messageBox(m);
        }
    } mira;
    // Starts as "?" so that a callback which never ran cannot match the expected request text.
    QByteArray pedidosAntes = "?";
    // Starts as true, so that if the callback never runs, the EXPECT_FALSE below fails.
    bool esperaALaVista = true; // the wait window, which stays on top, covering the refusal
    mira.alMostrar = [&] {
        pedidosAntes = pedidos();
        esperaALaVista = q::frmEsperando::actual() && q::frmEsperando::actual()->isVisible();
    };

    EXPECT_GE(arranca(), 0);
    ASSERT_EQ(mira.messages().size(), 1u);
    EXPECT_EQ(mira.messages()[0],
              (desktop::Message{QStringLiteral("La aplicación ya está activa. Pulse OK para continuar"),
                                Buttons::OK, Icon::None, QStringLiteral("Error")}));
    // Asked for its main window (which this stand-in does not answer: the refusal shows without it).
    EXPECT_EQ(pedidosAntes, "ventana\n");
    EXPECT_FALSE(esperaALaVista);
    // "activar\n" arrives after the refusal. endsWith is used because pedidos returns every
    // request received so far.
    EXPECT_TRUE(testsupport::esperaQue([&] { return pedidos().endsWith("activar\n"); }));
    // The server key was completed before the refusal; the later keys were not.
    EXPECT_EQ(ini::readString(q::kArchivoIni, QStringLiteral("CaminoBdSQL"), QStringLiteral("Default")),
              QStringLiteral("c:\\"));
    // The Backup key is one of the later keys; it must still be empty, showing start-up stopped
    // before writing it.
    EXPECT_TRUE(ini::readString(q::kArchivoIni, QStringLiteral("Backup"), QStringLiteral("DisqueteraBackup"))
                    .isEmpty());
}

// A lock file that cannot be taken, or that is not a plain file of this user's: no second program
// may run on the folder unchecked, and nothing another user put in its place is followed, made or
// locked. The start ends at once with a message that names the file.
TEST_F(Arranque, ALockFileThatCannotBeTakenOrIsALinkOrAnothersEndsTheStartNamingIt)
{
    // getpwnam may return null; the only case that uses otro asserts it before use.
    const passwd* otro = ::getpwnam("nobody");
    // One way of spoiling the lock file: a name for the trace, the preparation step, the reason
    // the message must give, and whether the case needs root.
    struct Caso {
        const char* nombre;
        std::function<void(const QString& archivo, const QString& dir)> prepara;
        const char* motivo;
        bool deRoot = false;
    };
    const std::vector<Caso> casos = {
        {"una carpeta", [](const QString& a, const QString&) { ASSERT_TRUE(QDir().mkpath(a)); },
         "es una carpeta"},
        {"un enlace que no lleva a nada",
         [](const QString& a, const QString& dir) {
             // A link to a path inside the temporary directory that is never created.
             ASSERT_TRUE(QFile::link(dir + QStringLiteral("/nada"), a));
         },
         "es un enlace simbólico"},
        {"un enlace a un archivo",
         [](const QString& a, const QString& dir) {
             QFile f(dir + QStringLiteral("/archivo"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(QFile::link(f.fileName(), a));
         },
         "es un enlace simbólico"},
        {"un archivo que otros pueden escribir",
         [](const QString& a, const QString&) {
             QFile f(a);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Mode 0666 makes the file writable by group and others.
             ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0666), 0);
         },
         "otros usuarios pueden escribirlo"},
        {"una tubería",
         [](const QString& a, const QString&) {
             // A named pipe with mode 0600: owned by this user, but not a regular file.
             ASSERT_EQ(::mkfifo(QFile::encodeName(a).constData(), 0600), 0);
         },
         "no es un archivo común"},
        {"un archivo de otro usuario",
         [&](const QString& a, const QString&) {
             QFile f(a);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(otro);
             // Only root may hand a file to another user, which is why this case is marked deRoot.
             ASSERT_EQ(::chown(QFile::encodeName(a).constData(), otro->pw_uid, otro->pw_gid), 0);
         },
         "es de otro usuario", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Root-only cases are skipped when the test is not running as root.
        if (c.deRoot && ::geteuid() != 0)
            continue;
        QTemporaryDir dir;
        // Any leftover lock file is removed first, so each case prepares from nothing.
        const QString archivo = q::fncArchivoInstancia();
        QFile::remove(archivo);
        // If preparation fails fatally, the test stops here instead of starting on a half-prepared
        // file.
        ASSERT_NO_FATAL_FAILURE(c.prepara(archivo, dir.path()));
        desk.clear();
        // A start that went on past the lock is given up at its login.
        alLogin([](q::frmLogin& login) { login.CmdCancel->click(); });
        EXPECT_GE(arranca(), 0);
        ASSERT_EQ(desk.messages().size(), 1u) << desk.texts().join(u'|').toStdString();
        // The message is built from the path and the reason; for example, for the folder case it
        // reads "No se puede tomar el archivo de bloqueo <archivo>:\nes una carpeta.".
        EXPECT_EQ(
            desk.messages()[0],
            (desktop::Message{QStringLiteral("No se puede tomar el archivo de bloqueo %1:\n%2.")
                                  .arg(archivo, QString::fromUtf8(c.motivo)),
                              Buttons::OK, Icon::Critical, QStringLiteral("Error en la configuración")}));
        EXPECT_EQ(q::frmEsperando::actual(), nullptr);
        EXPECT_EQ(q::mmain00::instancia(), nullptr);
        // What a link led to was neither made nor locked.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nada"))));
        if (QFileInfo::exists(dir.filePath(QStringLiteral("archivo")))) {
            // Taking the lock here must succeed, which shows start-up did not leave the linked
            // file locked.
            EXPECT_TRUE(q::CandadoArchivo(dir.filePath(QStringLiteral("archivo"))).tomado());
        }
        // removeRecursively removes the folder case; QFile::remove removes links, pipes and plain
        // files.
        QDir(archivo).removeRecursively();
        QFile::remove(archivo);
    }
}

// Where no folder of the user's own serves for the socket (another local user made the usual one
// first, a link stands in the settings folder's), the program runs; once its main window is up it
// tells the operator once that a later start cannot bring it back, and a later start learns from the
// lock file that there is nobody to call, without waiting.
TEST_F(Arranque, WithNoPlaceForItsSocketTheMainWindowTellsOnceThatALaterStartCannotBringItBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("de-todos"))));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("de-todos")), dir.filePath(QStringLiteral("propia"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("de-todos")), q::fncCarpetaInstanciaAjustes()));
    // Overrides where the instance socket may live: a run-user path that is never created, and the
    // propia link.
    q::setLugaresInstancia(q::LugaresInstancia{dir.filePath(QStringLiteral("run-user")),
                                               dir.filePath(QStringLiteral("propia"))});
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    // No message may appear before the main window is up.
    EXPECT_TRUE(desk.messages().empty()) << "before the main window";
    ASSERT_TRUE(testsupport::esperaQue([&] { return !desk.messages().empty(); }));
    ASSERT_EQ(desk.messages().size(), 1u);
    const desktop::Message& aviso = desk.messages()[0];
    EXPECT_TRUE(aviso.text.startsWith(
        QStringLiteral("Un segundo arranque del programa no podrá traer esta ventana al frente: ")))
        << aviso.text.toStdString();
    // The warning names each place that was rejected and gives the reason for each.
    EXPECT_TRUE(aviso.text.contains(dir.filePath(QStringLiteral("propia")) +
                                    QStringLiteral(" es un enlace simbólico")))
        << aviso.text.toStdString();
    EXPECT_TRUE(
        aviso.text.contains(q::fncCarpetaInstanciaAjustes() + QStringLiteral(" es un enlace simbólico")))
        << aviso.text.toStdString();
    EXPECT_EQ(aviso.icon, Icon::Exclamation);

    int esperas = 0;
    // Counts every wait. Learning from the lock file that nobody listens must need none.
    q::setAlEsperarInstancia([&esperas] { ++esperas; });
    EXPECT_FALSE(q::fncActivaOtraInstancia());
    EXPECT_EQ(q::fncVentanaOtraInstancia(), 0u);
    // The hook is cleared so that later code in the test does not count waits.
    q::setAlEsperarInstancia({});
    EXPECT_EQ(esperas, 0);
    // Told once.
    q::prdAvisaSinLlamadas();
    EXPECT_EQ(desk.messages().size(), 1u);
    // Nothing was created in the folder the links lead to.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("de-todos"))).isEmpty());
}

TEST_F(Arranque, CancelAtLoginEnds)
{
    alLogin([](q::frmLogin& login) { login.CmdCancel->click(); });
    EXPECT_GE(arranca(), 0);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("LO SIENTO, NO HAY ACCESO AL SISTEMA"));
    EXPECT_EQ(desk.messages()[0].icon, Icon::Critical);
    EXPECT_EQ(q::mmain00::instancia(), nullptr);
}

TEST_F(Arranque, ALoginClosedWithoutAcceptingIsNoAccess)
{
    // The dialog is closed as rejected without pressing Cancel, yet the result is the same
    // refusal.
    alLogin([](q::frmLogin& login) { login.done(QDialog::Rejected); });
    EXPECT_GE(arranca(), 0);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("LO SIENTO, NO HAY ACCESO AL SISTEMA"));
    EXPECT_EQ(q::mmain00::instancia(), nullptr);
}

TEST_F(Arranque, ALaterStartBringsTheMinimisedMainWindowBackMaximised)
{
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    q::mmain00* m = q::mmain00::instancia();
    ASSERT_NE(m, nullptr);
    m->showMinimized();
    ASSERT_TRUE(m->isMinimized());
    QLocalSocket otra;
    // Acts like a later start: it connects to the running program's socket and sends "activar\n".
    otra.connectToServer(q::fncRutaInstancia());
    ASSERT_TRUE(otra.waitForConnected(1000));
    otra.write("activar\n");
    // Waits for the window to be restored; it must come back maximised, not just un-minimised.
    EXPECT_TRUE(testsupport::esperaQue([m] { return !m->isMinimized(); }));
    EXPECT_TRUE(m->isMaximized());
}

TEST_F(Arranque, OperatorBarredFrom20)
{
    // Operator 1002 is barred from social insurance code 20.
    ingresa(QStringLiteral("1002"), QStringLiteral("demo"));
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    const auto& e = q::estado();
    EXPECT_FALSE(e.OperadorSesion.gAccesoObSoc20);
    ASSERT_TRUE(e.gRstObrasSociales);
    // Filtering on code 20 finds nothing, and clearing the filter gives the demo count minus that
    // one row.
    e.gRstObrasSociales->setFilter(QStringLiteral("Codigo = 20"));
    EXPECT_EQ(e.gRstObrasSociales->recordCount(), 0);
    e.gRstObrasSociales->setFilter(QString());
    EXPECT_EQ(e.gRstObrasSociales->recordCount(), static_cast<int>(refdb::obrasSocialesDemo().size()) - 1);
    q::mmain00* m = q::mmain00::instancia();
    ASSERT_NE(m, nullptr);
    // The menu entries and buttons for that access are hidden, while those of other entries stay
    // visible.
    EXPECT_FALSE(m->accion(QStringLiteral("mnuAutoriza(2)"))->isVisible());
    EXPECT_FALSE(m->accion(QStringLiteral("mnuAutoriza(3)"))->isVisible());
    EXPECT_FALSE(m->boton(QStringLiteral("NoConvenidas"))->isVisible());
    EXPECT_FALSE(m->boton(QStringLiteral("Bonos"))->isVisible());
    EXPECT_TRUE(m->accion(QStringLiteral("mnuAutoriza(0)"))->isVisible());
    EXPECT_TRUE(m->boton(QStringLiteral("Ambulatorio"))->isVisible());
}

TEST_F(Arranque, ASettingThatIsNotANumberStopsThroughTheErrorHandler)
{
    // A non-numeric value under PtoVta/Facturas makes start-up fail inside the program's error
    // handler.
    ASSERT_TRUE(ini::writeString(q::kArchivoIni, QStringLiteral("PtoVta"), QStringLiteral("Facturas"),
                                 QStringLiteral("letras")));
    EXPECT_GE(arranca(), 0);
    ASSERT_EQ(desk.messages().size(), 1u);
    // The error handler's title confirms the error handler showed the message; the wait window is
    // closed as well.
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Error de Programa!!!"));
    EXPECT_EQ(q::frmEsperando::actual(), nullptr);
}

TEST_F(Arranque, ServerDateMissingGivesTodayWithoutTime)
{
    // The view is recreated so that it returns NULL as the server date.
    base.ejecutar(refdb::kCatalogoPrincipal,
                  QStringLiteral("DROP VIEW FechaServidor; CREATE VIEW FechaServidor AS "
                                 "SELECT NULL AS FechaServidor"));
    ingresa(QStringLiteral("1001"), QStringLiteral("demo"));
    ASSERT_EQ(arranca(), -1) << desk.texts().join(u'|').toStdString();
    // A missing server date falls back to today's date at 00:00.
    EXPECT_EQ(q::estado().gFechaServidor, QDateTime(QDate::currentDate(), QTime(0, 0)));
}

} // namespace
