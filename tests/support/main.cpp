// Shared test entry: a QApplication for widget tests, test paths for QStandardPaths.
#include "support/Hijo.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs outside CTest's environment: default to the offscreen platform there too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // A settings folder of the run's own: no test, helper or child process touches the user's.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("QUORVALINDO_HOME"))
        qputenv("QUORVALINDO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    if (const auto hijo = testsupport::hijoPedido())
        return hijo();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
