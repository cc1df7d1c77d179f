// Shared test entry: a QApplication for widget tests, test paths for QStandardPaths.
#include "startup/Aplicacion.h"
#include "support/Hijo.h"
#include "support/ServidorX.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <ctime>
#include <memory>

// Leaks are not checked: the leak checker's stop-the-world tracer crashes at exit now and then on a
// busy machine with worker threads alive, failing tests whose every check passed.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    // A fixed zone and language, whoever runs the tests.
    qputenv("TZ", "America/Argentina/Buenos_Aires");
    tzset();
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    // The window test mode: this process's own X server and window manager, before Qt connects.
    std::unique_ptr<testsupport::ServidorX> servidorX;
    if (testsupport::ServidorX::pedido(argc, argv))
        servidorX = std::make_unique<testsupport::ServidorX>();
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
    // A window test measures text: under another font than its set's it would test another machine.
    if (servidorX)
        if (const QString ajena = testsupport::ServidorX::letraAjena(); !ajena.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(ajena));
            return 1;
        }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
