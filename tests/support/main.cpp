// Shared test entry: a QApplication for widget tests, test paths for QStandardPaths.
#include "startup/Aplicacion.h"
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
    // A child is a run of the program: it gets the program's application, with its error guard.
    if (const auto hijo = testsupport::hijoPedido()) {
        q::Aplicacion app(argc, argv);
        return hijo();
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
