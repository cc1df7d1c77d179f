// The program's application: an error thrown by an event handler is shown and the program goes
// on; End thrown inside the event loop ends it with its code; a button takes no press of the
// operator's while it handles one. Each case runs as a child process,
// which runs under the program's own application class; one leaves with its connections still open.
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"
#include "support/Espera.h"
#include "support/Hijo.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Prints each box shown (text and icon) once the loop has gone on past the failing handlers.
int cicloConFallas(const std::function<void()>& falla)
{
    desktop::ScriptedDesktop desk;
    QTimer::singleShot(0, falla);
    QTimer::singleShot(0, [] { throw std::runtime_error("sin espacio"); });
    QTimer::singleShot(20, [&desk] {
        for (const desktop::Message& m : desk.messages())
            std::printf("%s|%d\n", qPrintable(m.text), static_cast<int>(m.icon));
        QCoreApplication::exit(7);
    });
    return QCoreApplication::exec();
}

const testsupport::RegistroHijo kErrorVb("errorEnManejador", [] {
    return cicloConFallas([] { throw vb::Error(13, QStringLiteral("Type mismatch")); });
});

const testsupport::RegistroHijo kFin("finEnManejador", [] {
    return cicloConFallas([] { desktop::terminate(3); });
});

struct Salida {
    int codigo = -1;
    QString texto;
};

Salida corre(const char* hijo)
{
    testsupport::TempHome home;
    QProcess p;
    testsupport::prepararHijo(p, hijo, home.path());
    p.start();
    if (!p.waitForFinished(testsupport::tope(testsupport::kTopeHijo)))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace

TEST(Aplicacion, AnErrorInAHandlerIsShownAndTheProgramGoesOn)
{
    const Salida s = corre("errorEnManejador");
    EXPECT_EQ(s.codigo, 7); // the loop ran on to its normal end
    EXPECT_EQ(s.texto, QStringLiteral("13 - Type mismatch|16\n-1 - sin espacio|16\n"));
}

TEST(Aplicacion, EndInAHandlerEndsTheProgramWithItsCode)
{
    const Salida s = corre("finEnManejador");
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.texto.isEmpty()) << s.texto.toStdString();
}

namespace {

// A program that ends with connections still kept (no closing by hand before it leaves).
const testsupport::RegistroHijo kConexionesAbiertas("conexionesAbiertasAlSalir", [] {
    static testsupport::BaseDemo base;
    q::estado().gConexion = base.conexion(QStringLiteral("bdOS20"));
    if (!q::fncAbreRst(QStringLiteral("SELECT * FROM NORQ.Consumo")))
        return 2;
    q::estado().gCnnOS = q::fncAbreConexion();
    if (!q::estado().gCnnOS || q::estado().conexiones.openCount() == 0)
        return 3;
    return 0;
});

} // namespace

TEST(Aplicacion, AProgramLeavingWithOpenConnectionsEndsCleanly)
{
    const Salida s = corre("conexionesAbiertasAlSalir");
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
}

namespace {

// A button whose click lets events run (a store's or a send's work does): the Space, Return and
// click that reach that same button meanwhile are used up, not clicked inside the first; the next
// press after it is clicked. Prints the clicks after the first press, and after the next.
const testsupport::RegistroHijo kPulsacionEnCurso("pulsacionEnCurso", [] {
    QPushButton boton(QStringLiteral("&Graba"));
    boton.setAutoDefault(true); // Return presses it, as in every window of the program
    boton.show();
    int clics = 0;
    QObject::connect(&boton, &QPushButton::clicked, [&] {
        if (++clics > 1)
            return;
        QTest::keyClick(&boton, Qt::Key_Space);
        QTest::keyClick(&boton, Qt::Key_Return);
        QTest::mouseClick(&boton, Qt::LeftButton);
    });
    QTest::keyClick(&boton, Qt::Key_Space);
    const int primera = clics;
    QTest::mouseClick(&boton, Qt::LeftButton);
    std::printf("%d %d\n", primera, clics);
    return 0;
});

// A check box whose toggle lets events run: a Space meanwhile is the operator's toggling it back.
// Prints its clicks and whether it is left checked.
const testsupport::RegistroHijo kMarcableEnCurso("marcableEnCurso", [] {
    QCheckBox caja(QStringLiteral("&Urgente"));
    caja.show();
    int clics = 0;
    QObject::connect(&caja, &QCheckBox::clicked, [&] {
        if (++clics == 1)
            QTest::keyClick(&caja, Qt::Key_Space);
    });
    QTest::keyClick(&caja, Qt::Key_Space);
    std::printf("%d %d\n", clics, caja.isChecked() ? 1 : 0);
    return 0;
});

} // namespace

TEST(Aplicacion, AButtonTakesNoPressWhileItHandlesOne)
{
    const Salida s = corre("pulsacionEnCurso");
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_EQ(s.texto, QStringLiteral("1 2\n"));
}

TEST(Aplicacion, ACheckBoxTakesASecondPressWhileItHandlesOne)
{
    const Salida s = corre("marcableEnCurso");
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_EQ(s.texto, QStringLiteral("2 0\n"));
}
