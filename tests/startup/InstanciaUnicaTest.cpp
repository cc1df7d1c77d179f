// One running program per settings folder and user: a later start wakes the running one.
#include "startup/InstanciaUnica.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(InstanciaUnica, TheFirstHoldsTheNameAndIsWokenByALaterStart)
{
    testsupport::TempHome home;
    int despertares = 0;
    q::setAlActivarInstancia([&despertares] { ++despertares; });
    ASSERT_TRUE(q::fncTomaInstancia());
    EXPECT_TRUE(q::fncTomaInstancia()); // asking again from the same program is no second instance

    QLocalSocket otra;
    otra.connectToServer(q::fncNombreInstancia());
    ASSERT_TRUE(otra.waitForConnected(1000));
    EXPECT_TRUE(QTest::qWaitFor([&despertares] { return despertares == 1; }, 2000));

    q::prdLiberaInstancia();
    q::setAlActivarInstancia({});
}

TEST(InstanciaUnica, ANameLeftBehindIsTakenOver)
{
    testsupport::TempHome home;
    // What a program killed while running leaves: the socket's file, with nobody listening.
    const QString resto = QDir(QDir::tempPath()).filePath(q::fncNombreInstancia());
    {
        QFile f(resto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(q::fncTomaInstancia());
    QLocalSocket otra;
    otra.connectToServer(q::fncNombreInstancia());
    EXPECT_TRUE(otra.waitForConnected(1000));
    q::prdLiberaInstancia();
}

TEST(InstanciaUnica, NameDependsOnTheSettingsFolder)
{
    QString primero;
    {
        testsupport::TempHome home;
        primero = q::fncNombreInstancia();
    }
    testsupport::TempHome otro;
    EXPECT_NE(q::fncNombreInstancia(), primero);
}

} // namespace
