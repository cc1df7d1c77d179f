// The program's one wait for a call, offscreen: a short call shows no box and drops what was typed
// meanwhile; a long one waits under an application-modal box; either way the caller's insurer is
// installed again afterwards.
#include "startup/EsperaLlamada.h"
#include "startup/Estado.h"
#include "startup/frmEsperando.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A call that lasts `ms`, each step sleeping as a socket wait would.
std::function<bool(int)> llamadaDe(int ms, const std::function<void()>& alEmpezar = {})
{
    auto reloj = std::make_shared<QElapsedTimer>();
    return [=](int paso) {
        if (!reloj->isValid()) {
            reloj->start();
            if (alEmpezar)
                alEmpezar();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(paso, 5)));
        return reloj->elapsed() >= ms;
    };
}

TEST(EsperaLlamada, AShortCallShowsNoBoxAndWhatWasTypedMeanwhileGoesNowhere)
{
    QLineEdit caja;
    caja.show();
    caja.setFocus();
    bool modal = false;
    q::esperaLlamada(llamadaDe(30, [&] {
        QCoreApplication::postEvent(&caja, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        modal = QApplication::activeModalWidget() != nullptr;
    }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(modal);
    EXPECT_EQ(caja.text(), QString());
    // Typed after the call, it arrives.
    QCoreApplication::postEvent(&caja, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
    QCoreApplication::processEvents();
    EXPECT_EQ(caja.text(), QStringLiteral("b"));
}

TEST(EsperaLlamada, ALongCallWaitsUnderAModalBoxAndTheCallersInsurerComesBack)
{
    q::estado().gConexion = QStringLiteral("propia");
    q::estado().gWSBonosIAPOS = 1;
    QString texto;
    // Polled, not timed: on a loaded machine the box may come up late in the call.
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        const auto* caja = qobject_cast<q::frmEsperando*>(QApplication::activeModalWidget());
        if (!caja)
            return;
        reloj.stop();
        texto = caja->textoMostrado();
        // A timer of another window installs its insurer meanwhile.
        q::estado().gConexion = QStringLiteral("otra");
        q::estado().gWSBonosIAPOS = 0;
    });
    reloj.start(20);
    // The call lasts until the box has been seen, however late a busy machine shows it (a call of
    // fixed length could end first); a box that never shows ends it after a minute, and fails.
    QElapsedTimer tope;
    tope.start();
    q::esperaLlamada([&](int paso) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(paso, 5)));
        return !texto.isEmpty() || tope.elapsed() > 60000;
    });
    EXPECT_EQ(texto, QStringLiteral("Procesando espere..."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(q::estado().gConexion, QStringLiteral("propia"));
    EXPECT_EQ(q::estado().gWSBonosIAPOS, 1);
    q::estado().reset();
}

} // namespace
