// One running program per settings folder and user: a later start wakes the running one.
#include "startup/InstanciaUnica.h"
#include "support/Espera.h"
#include "support/Hijo.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr quint64 kVentana = 0x2a00017;

void diga(const char* linea)
{
    std::fputs(linea, stdout);
    std::fflush(stdout);
}

// The socket's places a test gives its children ("sistema|propia"), else the usual ones.
constexpr const char* kLugares = "INSTANCIA_LUGARES_DE_PRUEBA";

void tomaLugaresDePrueba()
{
    const QStringList lugares = qEnvironmentVariable(kLugares).split(u'|');
    if (lugares.size() == 2)
        q::setLugaresInstancia(q::LugaresInstancia{lugares[0], lugares[1]});
}

// A later start says on standard error, as "esperas:N", how many times it waited for the running
// one to listen.
struct CuentaEsperas {
    int esperas = 0;
    CuentaEsperas()
    {
        q::setAlEsperarInstancia([this] { ++esperas; });
    }
    ~CuentaEsperas()
    {
        q::setAlEsperarInstancia({});
        std::fprintf(stderr, "esperas:%d\n", esperas);
    }
    CuentaEsperas(const CuentaEsperas&) = delete;
    CuentaEsperas& operator=(const CuentaEsperas&) = delete;
};

// A start in a process of its own: says "1" when it took the instance and then holds it until its
// input closes, answering kVentana and saying "despertada" when woken; "0" when it was refused
// (and then wakes the running one and ends: 0 when it did, 3 when nobody answered).
const testsupport::RegistroHijo kArranque("instancia", [] {
    tomaLugaresDePrueba();
    const bool tomada = q::fncTomaInstancia() == q::Instancia::Unica;
    diga(tomada ? "1\n" : "0\n");
    if (!tomada) {
        const CuentaEsperas cuenta;
        return q::fncActivaOtraInstancia() ? 0 : 3;
    }
    q::setVentanaInstancia([] { return kVentana; });
    q::setAlActivarInstancia([] { diga("despertada\n"); });
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, [&entrada] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) { // the test closed our input
            entrada.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();
    q::prdLiberaInstancia();
    return 0;
});

// This process from now on acts as another user's program: its effective user (what the other end
// of a call sees) is "nobody", while its file accesses stay root's, so that it reaches the socket's
// folder as only a program of the operator's could.
bool comoOtroUsuario()
{
    const passwd* nadie = ::getpwnam("nobody");
    if (!nadie || ::seteuid(nadie->pw_uid) != 0)
        return false;
    ::setfsuid(0);
    return ::setfsuid(uid_t(-1)) == 0;
}

// Where the running program of this settings folder listens.
sockaddr_un direccionDeLaInstancia()
{
    const QByteArray ruta = QFile::encodeName(q::fncRutaInstancia());
    sockaddr_un d{};
    d.sun_family = AF_UNIX;
    std::memcpy(d.sun_path, ruta.constData(), size_t(ruta.size()));
    return d;
}

// Another user's program listening under the running program's name: says "listo", answers every
// call with a window id, and once its input closes says what it was sent.
const testsupport::RegistroHijo kOyenteAjeno("instancia-oyente-ajeno", [] {
    const sockaddr_un d = direccionDeLaInstancia();
    if (!comoOtroUsuario())
        return 2;
    ::unlink(d.sun_path);
    const int oyente = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(oyente, reinterpret_cast<const sockaddr*>(&d), sizeof d) != 0 || ::listen(oyente, 8) != 0)
        return 4;
    diga("listo\n");
    QByteArray recibido;
    std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}, {oyente, POLLIN, 0}};
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        char trozo[256];
        if (fds[0].revents && ::read(STDIN_FILENO, trozo, sizeof trozo) <= 0)
            break;
        if (fds[1].revents) {
            const int c = ::accept(oyente, nullptr, nullptr);
            ::send(c, "4242\n", 5, MSG_NOSIGNAL);
            fds.push_back({c, POLLIN, 0});
        }
        for (size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents) {
                const ssize_t n = ::read(fds[i].fd, trozo, sizeof trozo);
                if (n > 0)
                    recibido.append(trozo, n);
                else
                    fds[i].events = 0;
            }
    }
    std::printf("recibido:%s\n", recibido.replace('\n', '|').constData());
    return 0;
});

// Another user's program calling the running one: asks for its window and to come forward, and
// says what came back before the call ended (2 when it could not call).
const testsupport::RegistroHijo kLlamadaAjena("instancia-llamada-ajena", [] {
    const sockaddr_un d = direccionDeLaInstancia();
    if (!comoOtroUsuario())
        return 4;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&d), sizeof d) != 0)
        return 2;
    ::send(fd, "ventana\nactivar\n", 16, MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    QByteArray respuesta;
    char trozo[64];
    for (ssize_t n; (n = ::read(fd, trozo, sizeof trozo)) > 0;)
        respuesta.append(trozo, n);
    std::printf("respuesta:%s\n", respuesta.trimmed().constData());
    return 0;
});

void ponEntorno(QProcess& p, const char* variable, const QString& valor)
{
    QProcessEnvironment e = p.processEnvironment();
    if (valor.isNull())
        e.remove(QString::fromLatin1(variable));
    else
        e.insert(QString::fromLatin1(variable), valor);
    p.setProcessEnvironment(e);
}

// Runs the child to its end; its standard output, trimmed.
QByteArray corre(QProcess& p)
{
    p.start();
    EXPECT_TRUE(p.waitForStarted(testsupport::tope(testsupport::kTopeHijo)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; },
                                testsupport::tope(testsupport::kTopeHijo)));
    return p.readAllStandardOutput().trimmed();
}

// A refused start that asks for the running one's main window: prints the id it was told.
const testsupport::RegistroHijo kPideVentana("instancia-ventana", [] {
    tomaLugaresDePrueba();
    const CuentaEsperas cuenta;
    std::printf("%llu\n", static_cast<unsigned long long>(q::fncVentanaOtraInstancia()));
    std::fflush(stdout);
    return 0;
});

TEST(InstanciaUnica, ALaterStartIsToldTheMainWindowWithoutWakingTheRunningOne)
{
    testsupport::TempHome home;
    int despertares = 0;
    q::setAlActivarInstancia([&despertares] { ++despertares; });
    q::setVentanaInstancia([] { return kVentana; });
    ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);

    QProcess refusada;
    testsupport::prepararHijo(refusada, "instancia-ventana", home.path());
    refusada.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusada.state() == QProcess::NotRunning; },
                                testsupport::tope(testsupport::kTopeHijo)));
    EXPECT_EQ(refusada.readAllStandardOutput().trimmed(), QByteArray::number(kVentana));
    QTest::qWait(100);
    EXPECT_EQ(despertares, 0);

    // Its later wake still brings the running one to the front.
    EXPECT_TRUE(q::fncActivaOtraInstancia());
    EXPECT_TRUE(QTest::qWaitFor([&despertares] { return despertares == 1; }, testsupport::tope(20000)));
    q::prdLiberaInstancia();
    q::setVentanaInstancia({});
    q::setAlActivarInstancia({});
}

// A start that took the instance and then started another program, which outlives it: says "1"
// and that program's process id, then holds the instance until its input closes.
const testsupport::RegistroHijo kArranqueQueLanza("instancia-lanza", [] {
    if (q::fncTomaInstancia() != q::Instancia::Unica)
        return 3;
    qint64 lanzado = 0;
    if (!QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, {}, &lanzado))
        return 4;
    std::printf("1 %lld\n", static_cast<long long>(lanzado));
    std::fflush(stdout);
    QFile entrada;
    if (entrada.open(stdin, QIODevice::ReadOnly))
        entrada.readAll();
    return 0;
});

TEST(InstanciaUnica, TheFirstHoldsTheLockAndIsWokenByALaterStart)
{
    testsupport::TempHome home;
    int despertares = 0;
    q::setAlActivarInstancia([&despertares] { ++despertares; });
    ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
    // Asking again from the same program is no second instance.
    EXPECT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
    EXPECT_TRUE(q::CandadoArchivo(q::fncArchivoInstancia()).ocupado());
    // Other users cannot call it.
    EXPECT_EQ(QFileInfo(q::fncRutaInstancia()).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions());

    EXPECT_TRUE(q::fncActivaOtraInstancia());
    EXPECT_TRUE(QTest::qWaitFor([&despertares] { return despertares == 1; }, testsupport::tope(20000)));

    q::prdLiberaInstancia();
    EXPECT_TRUE(q::CandadoArchivo(q::fncArchivoInstancia()).tomado()); // released at the end
    q::setAlActivarInstancia({});
}

// A program killed while running leaves its lock file and its socket's file behind, and may leave
// a program it started still running: the lock dies with the program that took it alone.
TEST(InstanciaUnica, WhatAProgramKilledLeftBehindIsTakenOver)
{
    testsupport::TempHome home;
    QProcess muerta;
    testsupport::prepararHijo(muerta, "instancia-lanza", home.path());
    muerta.start();
    ASSERT_TRUE(muerta.waitForReadyRead(20000));
    const QList<QByteArray> linea = muerta.readLine().trimmed().split(' ');
    ASSERT_EQ(linea.size(), 2);
    ASSERT_EQ(linea[0], "1");
    const auto lanzado = pid_t(linea[1].toLongLong());
    muerta.kill();
    ASSERT_TRUE(muerta.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
    ASSERT_TRUE(QFile::exists(q::fncArchivoInstancia()));
    ASSERT_EQ(::kill(lanzado, 0), 0); // still running

    EXPECT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
    QLocalSocket otra;
    otra.connectToServer(q::fncRutaInstancia());
    EXPECT_TRUE(otra.waitForConnected(1000));
    q::prdLiberaInstancia();
    ::kill(lanzado, SIGKILL);
}

TEST(InstanciaUnica, NoneRunningIsNoneWoken)
{
    testsupport::TempHome home;
    EXPECT_FALSE(q::fncActivaOtraInstancia());
    // A program that ended leaves its lock file behind: nobody holds it.
    ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
    q::prdLiberaInstancia();
    ASSERT_TRUE(QFile::exists(q::fncArchivoInstancia()));
    EXPECT_FALSE(q::fncActivaOtraInstancia());
}

// Starts at the same moment (a double click): exactly one runs, every other one is refused.
TEST(InstanciaUnica, OfStartsAtTheSameMomentExactlyOneRuns)
{
    constexpr int kRondas = 4;
    constexpr int kArranques = 6;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE(ronda);
        testsupport::TempHome home;
        std::vector<std::unique_ptr<QProcess>> procesos;
        for (int i = 0; i < kArranques; ++i) {
            procesos.push_back(std::make_unique<QProcess>());
            testsupport::prepararHijo(*procesos.back(), "instancia", home.path());
        }
        for (auto& p : procesos)
            p->start();
        QProcess* corriendo = nullptr;
        int tomadas = 0;
        for (auto& p : procesos) {
            ASSERT_TRUE(p->waitForStarted(testsupport::tope(testsupport::kTopeHijo)));
            ASSERT_TRUE(p->canReadLine() || p->waitForReadyRead(20000));
            if (p->readLine().trimmed() == "1") {
                ++tomadas;
                corriendo = p.get();
            }
        }
        ASSERT_EQ(tomadas, 1);
        // The refused ones wake the running one and end on their own; it runs until told to end.
        for (auto& p : procesos) {
            if (p.get() == corriendo)
                continue;
            EXPECT_TRUE(p->waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
            EXPECT_EQ(p->exitCode(), 0); // woke the running one
        }
        corriendo->closeWriteChannel();
        EXPECT_TRUE(corriendo->waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
    }
}

// The same settings folder however a later start names it (through a link, or with another USER)
// and wherever it was started from: a desktop launcher gives XDG_RUNTIME_DIR, a terminal or an ssh
// session may give none, or another TMPDIR. The refusal is told the running program's window at
// once and brings it forward.
TEST(InstanciaUnica, ALaterStartReachesTheRunningProgramByAnyPathToItsFolderFromAnySession)
{
    // The environment of a start: with XDG_RUNTIME_DIR (a runtime folder of that session's own) or
    // without; TMPDIR as the test's or another one.
    struct Entorno {
        bool runtime;
        bool otraTemporal;
    };
    struct Caso {
        std::string nombre;
        bool porEnlace;
        const char* usuario; // USER of the later start; null: the same
        Entorno primero;
        Entorno segundo;
    };
    std::vector<Caso> casos = {
        {"la misma ruta", false, nullptr, {false, false}, {false, false}},
        {"un enlace a la carpeta", true, nullptr, {false, false}, {false, false}},
        {"otro USER", false, "otro-operador", {false, false}, {false, false}},
    };
    for (const bool runtime1 : {true, false})
        for (const bool otraTemporal1 : {false, true})
            for (const bool runtime2 : {true, false})
                casos.push_back({std::string("primero ") + (runtime1 ? "con" : "sin") + " XDG_RUNTIME_DIR" +
                                     (otraTemporal1 ? " y otra TMPDIR" : "") + ", segundo " +
                                     (runtime2 ? "con" : "sin") + " XDG_RUNTIME_DIR",
                                 false, nullptr, {runtime1, otraTemporal1}, {runtime2, !otraTemporal1}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::TempHome home;
        QTemporaryDir sesiones;
        // Each start's session folders: a private runtime folder, and a temporary folder of its own.
        const auto carpeta = [&](const QString& nombre, bool privada) {
            const QString ruta = sesiones.filePath(nombre);
            QDir().mkpath(ruta);
            if (privada)
                QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
            return ruta;
        };
        const QString runtime[] = {carpeta(QStringLiteral("runtime1"), true),
                                   carpeta(QStringLiteral("runtime2"), true)};
        const QString otraTemporal = carpeta(QStringLiteral("tmp"), false);

        // The running program, in the first start's environment.
        QTemporaryDir enlaces;
        QString ajustes = home.path();
        if (c.porEnlace) {
            ajustes = enlaces.filePath(QStringLiteral("configuracion"));
            ASSERT_TRUE(QFile::link(home.path(), ajustes));
        }
        const auto prepara = [&](QProcess& p, const char* hijo, const QString& carpetaAjustes, const Entorno& e,
                                 const QString& runtime) {
            testsupport::prepararHijo(p, hijo, carpetaAjustes);
            ponEntorno(p, "XDG_RUNTIME_DIR", e.runtime ? runtime : QString());
            if (e.otraTemporal)
                ponEntorno(p, "TMPDIR", otraTemporal);
        };
        QProcess corriendo;
        prepara(corriendo, "instancia", home.path(), c.primero, runtime[0]);
        corriendo.start();
        ASSERT_TRUE(corriendo.waitForReadyRead(20000));
        ASSERT_EQ(corriendo.readLine().trimmed(), "1");

        const auto segundo = [&](QProcess& p, const char* hijo) {
            prepara(p, hijo, ajustes, c.segundo, runtime[1]);
            if (c.usuario)
                ponEntorno(p, "USER", QString::fromLatin1(c.usuario));
        };
        QProcess ventana;
        segundo(ventana, "instancia-ventana");
        EXPECT_EQ(corre(ventana), QByteArray::number(kVentana)); // the refusal stands above this window
        QProcess refusada;
        segundo(refusada, "instancia");
        EXPECT_EQ(corre(refusada), "0");
        EXPECT_EQ(refusada.exitCode(), 0); // it woke the running one
        EXPECT_TRUE(QTest::qWaitFor([&] { return corriendo.canReadLine(); },
                                    testsupport::tope(testsupport::kTopeHijo)));
        EXPECT_EQ(corriendo.readLine().trimmed(), "despertada");

        corriendo.closeWriteChannel();
        EXPECT_TRUE(corriendo.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
    }
}

// How many times the later start waited for the running one to listen (its "esperas:N").
int esperasDe(QProcess& p)
{
    for (const QByteArray& l : p.readAllStandardError().split('\n'))
        if (l.startsWith("esperas:"))
            return l.mid(8).toInt();
    return -1;
}

// Where the socket lives: only in a folder of the user's alone, the system's runtime folder of his
// when it is one, else a folder of his own, else the folder `instancia` of the settings folder (when
// another local user made the own one first, or planted a link there). A program that has none runs
// on, notes it in its lock file and says so once on standard error; a later start then is refused,
// calls nobody and never waits for a socket that cannot come. Wherever it lives, a later start
// finds it at once and wakes the running program.
TEST(InstanciaUnica, TheSocketLivesOnlyInAFolderOfTheUsersOwnAndALaterStartNeverWaitsForNone)
{
    const passwd* otro = ::getpwnam("nobody");
    enum class Donde { Sistema, Propia, Ajustes, Ninguna };
    // Given the test's folder and the settings folder, makes the places as the case has them.
    using Prepara =
        std::function<void(const QString& dir, const QString& ajustes, QString& sistema, QString& propia)>;
    struct Caso {
        const char* nombre;
        Prepara prepara;
        Donde donde;
        bool deRoot = false; // only root can give a folder to another user
    };
    const auto privada = [](const QString& c) {
        QDir().mkpath(c);
        QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const auto abierta = [](const QString& c) {
        QDir().mkpath(c);
        ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 01777), 0); // as the shared temporary folder
    };
    const auto deOtro = [&](const QString& c) {
        const QByteArray n = QFile::encodeName(c);
        ASSERT_EQ(::mkdir(n.constData(), 0700), 0);
        ASSERT_TRUE(otro);
        ASSERT_EQ(::chown(n.constData(), otro->pw_uid, otro->pw_gid), 0);
    };
    // Another user was first at the own folder: a link to a folder open to all.
    const auto propiaEnlazada = [&](const QString& dir, QString& propia) {
        abierta(dir + QStringLiteral("/de-todos"));
        ASSERT_TRUE(QFile::link(dir + QStringLiteral("/de-todos"), propia));
    };
    const std::vector<Caso> casos = {
        {"la carpeta del sistema, privada",
         [&](const QString&, const QString&, QString& sistema, QString&) { privada(sistema); },
         Donde::Sistema},
        {"sin carpeta del sistema: una propia, hecha entonces",
         [](const QString&, const QString&, QString&, QString&) {}, Donde::Propia},
        {"la carpeta del sistema abierta a otros",
         [&](const QString&, const QString&, QString& sistema, QString&) { abierta(sistema); },
         Donde::Propia},
        {"la carpeta del sistema, un enlace a una privada",
         [&](const QString& dir, const QString&, QString& sistema, QString&) {
             privada(dir + QStringLiteral("/destino"));
             ASSERT_TRUE(QFile::link(dir + QStringLiteral("/destino"), sistema));
         },
         Donde::Propia},
        {"la carpeta propia hecha antes por otro usuario",
         [&](const QString&, const QString&, QString&, QString& propia) { deOtro(propia); }, Donde::Ajustes,
         true},
        {"la carpeta propia, un enlace puesto por otro",
         [&](const QString& dir, const QString&, QString&, QString& propia) { propiaEnlazada(dir, propia); },
         Donde::Ajustes},
        {"la carpeta propia, un enlace que no lleva a nada",
         [&](const QString& dir, const QString&, QString&, QString& propia) {
             ASSERT_TRUE(QFile::link(dir + QStringLiteral("/nada"), propia));
         },
         Donde::Ajustes},
        {"la carpeta propia abierta a otros",
         [&](const QString&, const QString&, QString&, QString& propia) { abierta(propia); }, Donde::Ajustes},
        {"la carpeta propia no se puede hacer",
         [](const QString& dir, const QString&, QString&, QString& propia) {
             QFile f(dir + QStringLiteral("/archivo"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             propia = dir + QStringLiteral("/archivo/quorvalindo"); // nothing can be made in a file
         },
         Donde::Ajustes},
        {"la propia y la de la configuración, enlaces",
         [&](const QString& dir, const QString& ajustes, QString&, QString& propia) {
             propiaEnlazada(dir, propia);
             privada(dir + QStringLiteral("/destino"));
             ASSERT_TRUE(
                 QFile::link(dir + QStringLiteral("/destino"), ajustes + QStringLiteral("/instancia")));
         },
         Donde::Ninguna},
        {"la propia de otro usuario y la configuración abierta a otros",
         [&](const QString&, const QString& ajustes, QString&, QString& propia) {
             deOtro(propia);
             ASSERT_EQ(::chmod(QFile::encodeName(ajustes).constData(), 0777), 0);
         },
         Donde::Ninguna, true},
        {"la propia abierta y la de la configuración, de otro usuario",
         [&](const QString&, const QString& ajustes, QString&, QString& propia) {
             abierta(propia);
             deOtro(ajustes + QStringLiteral("/instancia"));
         },
         Donde::Ninguna, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.deRoot && ::geteuid() != 0)
            continue;
        testsupport::TempHome home;
        QTemporaryDir dir;
        QString sistema = dir.filePath(QStringLiteral("run-user"));
        QString propia = dir.filePath(QStringLiteral("quorvalindo-usuario"));
        ASSERT_NO_FATAL_FAILURE(c.prepara(dir.path(), home.path(), sistema, propia));
        const auto prepara = [&](QProcess& p, const char* hijo) {
            testsupport::prepararHijo(p, hijo, home.path());
            ponEntorno(p, kLugares, sistema + u'|' + propia);
        };
        QProcess corriendo;
        prepara(corriendo, "instancia");
        corriendo.start();
        ASSERT_TRUE(corriendo.waitForReadyRead(20000));
        ASSERT_EQ(corriendo.readLine().trimmed(), "1");

        // The refusal is told the running one's window, or at once that there is none to tell.
        QProcess ventana;
        prepara(ventana, "instancia-ventana");
        EXPECT_EQ(corre(ventana), c.donde == Donde::Ninguna ? QByteArray("0") : QByteArray::number(kVentana));
        EXPECT_EQ(esperasDe(ventana), 0);
        QProcess refusada;
        prepara(refusada, "instancia");
        EXPECT_EQ(corre(refusada), "0");
        EXPECT_EQ(refusada.exitCode(), c.donde == Donde::Ninguna ? 3 : 0);
        EXPECT_EQ(esperasDe(refusada), 0);
        if (c.donde != Donde::Ninguna) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return corriendo.canReadLine(); },
                                        testsupport::tope(testsupport::kTopeHijo)));
            EXPECT_EQ(corriendo.readLine().trimmed(), "despertada");
            const QString carpeta = c.donde == Donde::Sistema  ? sistema
                                    : c.donde == Donde::Propia ? propia
                                                               : home.path() + QStringLiteral("/instancia");
            const QString socket = QDir(carpeta).filePath(q::fncNombreInstancia());
            EXPECT_TRUE(QFileInfo(socket).exists()) << socket.toStdString();
            EXPECT_EQ(QFileInfo(socket).permissions() &
                          (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                           QFileDevice::WriteOther),
                      QFileDevice::Permissions());
            EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                          QFileDevice::ExeOther | QFileDevice::WriteGroup),
                      QFileDevice::Permissions());
        }
        // Nothing was made or left where a link of another's led.
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("de-todos"))).isEmpty());
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("destino"))).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nada"))));
        corriendo.closeWriteChannel();
        ASSERT_TRUE(corriendo.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
        EXPECT_EQ(corriendo.readAllStandardOutput().trimmed(), "");
        const QList<QByteArray> dicho = corriendo.readAllStandardError().split('\n');
        const auto avisos = std::count_if(dicho.begin(), dicho.end(),
                                          [](const QByteArray& l) { return l.startsWith("quorvalindo:"); });
        EXPECT_EQ(avisos, c.donde == Donde::Ninguna ? 1 : 0) << dicho.join('\n').toStdString();
    }
}

// Another user's program is neither called nor answered: one listening under the running program's
// name is told nothing and names no window for the refusal; one calling the running program gets
// no answer and does not bring it forward.
TEST(InstanciaUnica, AnotherUsersProgramIsNeitherCalledNorAnswered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    testsupport::TempHome home;
    {
        SCOPED_TRACE("otro usuario escucha bajo el nombre");
        const q::CandadoArchivo candado(q::fncArchivoInstancia()); // a running program, not yet listening
        ASSERT_TRUE(candado.tomado());
        QProcess ajeno;
        testsupport::prepararHijo(ajeno, "instancia-oyente-ajeno", home.path());
        ajeno.start();
        ASSERT_TRUE(ajeno.waitForReadyRead(20000)) << ajeno.exitCode();
        ASSERT_EQ(ajeno.readLine().trimmed(), "listo");

        QProcess ventana;
        testsupport::prepararHijo(ventana, "instancia-ventana", home.path());
        EXPECT_EQ(corre(ventana), "0");
        QProcess refusada;
        testsupport::prepararHijo(refusada, "instancia", home.path());
        EXPECT_EQ(corre(refusada), "0");
        EXPECT_EQ(refusada.exitCode(), 3); // nobody of ours answered
        ajeno.closeWriteChannel();
        ASSERT_TRUE(ajeno.waitForFinished(testsupport::tope(testsupport::kTopeHijo)));
        EXPECT_EQ(ajeno.readAllStandardOutput().trimmed(), "recibido:");
    }
    {
        SCOPED_TRACE("otro usuario llama");
        int despertares = 0;
        q::setAlActivarInstancia([&despertares] { ++despertares; });
        q::setVentanaInstancia([] { return kVentana; });
        ASSERT_EQ(q::fncTomaInstancia(), q::Instancia::Unica);
        QProcess ajeno;
        testsupport::prepararHijo(ajeno, "instancia-llamada-ajena", home.path());
        EXPECT_EQ(corre(ajeno), "respuesta:"); // the call ended unanswered
        EXPECT_EQ(ajeno.exitCode(), 0);
        // A call of ours after it is answered: the foreign one was handled before.
        EXPECT_TRUE(q::fncActivaOtraInstancia());
        EXPECT_TRUE(QTest::qWaitFor([&despertares] { return despertares >= 1; }, testsupport::tope(20000)));
        EXPECT_EQ(despertares, 1);
        q::prdLiberaInstancia();
        q::setVentanaInstancia({});
        q::setAlActivarInstancia({});
    }
}

} // namespace
