// One running program per settings folder and user: a later start wakes the running one.
#include "startup/InstanciaUnica.h"
#include "support/Hijo.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A start in a process of its own: says "1" when it took the instance and then holds it until its
// input closes, "0" when it was refused (and then wakes the running one and ends).
const testsupport::RegistroHijo kArranque("instancia", [] {
    const bool tomada = q::fncTomaInstancia();
    std::fputs(tomada ? "1\n" : "0\n", stdout);
    std::fflush(stdout);
    if (!tomada)
        return q::fncActivaOtraInstancia() ? 0 : 3;
    QFile entrada;
    if (entrada.open(stdin, QIODevice::ReadOnly))
        entrada.readAll(); // until the test closes our input
    q::prdLiberaInstancia();
    return 0;
});

// A refused start that asks for the running one's main window: prints the id it was told.
const testsupport::RegistroHijo kPideVentana("instancia-ventana", [] {
    std::printf("%llu\n", static_cast<unsigned long long>(q::fncVentanaOtraInstancia()));
    std::fflush(stdout);
    return 0;
});

TEST(InstanciaUnica, ALaterStartIsToldTheMainWindowWithoutWakingTheRunningOne)
{
    testsupport::TempHome home;
    int despertares = 0;
    q::setAlActivarInstancia([&despertares] { ++despertares; });
    q::setVentanaInstancia([] { return quint64(0x2a00017); });
    ASSERT_TRUE(q::fncTomaInstancia());

    QProcess refusada;
    testsupport::prepararHijo(refusada, "instancia-ventana", home.path());
    refusada.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusada.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(refusada.readAllStandardOutput().trimmed(), QByteArray::number(0x2a00017));
    QTest::qWait(100);
    EXPECT_EQ(despertares, 0);

    // Its later wake still brings the running one to the front.
    EXPECT_TRUE(q::fncActivaOtraInstancia());
    EXPECT_TRUE(QTest::qWaitFor([&despertares] { return despertares == 1; }, 2000));
    q::prdLiberaInstancia();
    q::setVentanaInstancia({});
    q::setAlActivarInstancia({});
}

// A start that took the instance and then started another program, which outlives it: says "1"
// and that program's process id, then holds the instance until its input closes.
const testsupport::RegistroHijo kArranqueQueLanza("instancia-lanza", [] {
    if (!q::fncTomaInstancia())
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
    ASSERT_TRUE(q::fncTomaInstancia());
    EXPECT_TRUE(q::fncTomaInstancia()); // asking again from the same program is no second instance
    EXPECT_TRUE(q::CandadoArchivo(q::fncArchivoInstancia()).ocupado());
    // Other users cannot call it.
    EXPECT_EQ(QFileInfo(QDir::temp().filePath(q::fncNombreInstancia())).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions());

    EXPECT_TRUE(q::fncActivaOtraInstancia());
    EXPECT_TRUE(QTest::qWaitFor([&despertares] { return despertares == 1; }, 2000));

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
    ASSERT_TRUE(muerta.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(q::fncArchivoInstancia()));
    ASSERT_EQ(::kill(lanzado, 0), 0); // still running

    EXPECT_TRUE(q::fncTomaInstancia());
    QLocalSocket otra;
    otra.connectToServer(q::fncNombreInstancia());
    EXPECT_TRUE(otra.waitForConnected(1000));
    q::prdLiberaInstancia();
    ::kill(lanzado, SIGKILL);
}

TEST(InstanciaUnica, NoneRunningIsNoneWoken)
{
    testsupport::TempHome home;
    EXPECT_FALSE(q::fncActivaOtraInstancia());
    // A program that ended leaves its lock file behind: nobody holds it.
    ASSERT_TRUE(q::fncTomaInstancia());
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
            ASSERT_TRUE(p->waitForStarted(10000));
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
            EXPECT_TRUE(p->waitForFinished(30000));
            EXPECT_EQ(p->exitCode(), 0); // woke the running one
        }
        corriendo->closeWriteChannel();
        EXPECT_TRUE(corriendo->waitForFinished(20000));
    }
}

} // namespace
