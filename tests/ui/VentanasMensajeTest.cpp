/*
 * Shows three message windows and checks their fixed sizes, colours, texts and how they close,
 * saving a picture of each to the build's test-output folder. frmMsj is closed by Escape or Enter,
 * and frmCtrlMax colours its message and remaining count by a state value and closes from
 * botonSale. frmMensaje reads and writes the shared q::estado() state, copies its body into
 * gTextoMensaje on closing, and blinks its two text areas only after setRecibeSN(true). The blink
 * tests call Timer_Timer directly, so they never wait on real time.
 */
#include "platform/desktop/Colour.h"
#include "startup/Estado.h"
#include "ui/frmCtrlMax.h"
#include "ui/frmMensaje.h"
#include "ui/frmMsj.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The windows as drawn, in the build's test-output folder, to be looked at.
void guardar(QWidget& w, const QString& nombre)
{
    // QT_TESTCASE_BUILDDIR is a compile-time string set by the build, so the folder is fixed when
    // the test is compiled; mkpath also succeeds when the folder already exists.
    const QString dir = QStringLiteral(QT_TESTCASE_BUILDDIR "/test-output");
    QDir().mkpath(dir);
    // Pending layout and paint events run first, so the grab shows the window as laid out.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + u'/' + nombre + QStringLiteral(".png")));
}

// Reads a role's colour from the widget's palette: the background by default, or the text colour
// when WindowText is asked for.
QColor fondo(const QWidget* w, QPalette::ColorRole rol = QPalette::Window)
{
    return w->palette().color(rol);
}

} // namespace

TEST(frmMsj, ShowsTheMessageAndClosesWithEscape)
{
    q::frmMsj f;
    f.setMensaje(QStringLiteral("EL PLAN DEL BENEFICIARIO VENCIO EL 31/12/2024. "
                                "DEBE PRESENTAR LA CREDENCIAL ACTUALIZADA ANTES DE AUTORIZAR PRACTICAS."));
    f.show();
    EXPECT_EQ(f.size(), QSize(550, 245));
    EXPECT_TRUE(f.LBLMSJ->text().startsWith(QStringLiteral("EL PLAN DEL BENEFICIARIO")));
    EXPECT_EQ(f.cmdSale->text(), QStringLiteral("ESC &Acepta"));
    EXPECT_EQ(fondo(f.LBLMSJ), QColor(Qt::white));
    EXPECT_EQ(fondo(f.LBLMSJ, QPalette::WindowText), QColor(0xC0, 0, 0));
    EXPECT_TRUE(f.LBLMSJ->font().bold());
    EXPECT_EQ(fondo(&f), QColor(0xEA, 0xE6, 0xD5));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    guardar(f, QStringLiteral("frmMsj"));

    QTest::keyClick(f.cmdSale, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    // Empty: an empty bordered label; Escape still closes.
    f.setMensaje({});
    f.show();
    EXPECT_EQ(f.LBLMSJ->text(), QString());
    // Escape goes to the label rather than the button, and the window still closes.
    QTest::keyClick(f.LBLMSJ, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    // Enter on the focused button accepts, as on any command button.
    f.show();
    QTest::keyClick(f.cmdSale, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
}

TEST(frmCtrlMax, TrafficLightByState)
{
    struct Caso {
        int color;
        QColor fondo;
        int imagen;
    };
    // State 0 is not one of the three lights and shows as 3, with a red background and image 3.
    const Caso casos[] = {{1, QColor(0x80, 0xFF, 0x80), 1},
                          {2, QColor(0xFF, 0xFF, 0x80), 2},
                          {3, QColor(0xFF, 0x80, 0x80), 3},
                          {0, QColor(0xFF, 0x80, 0x80), 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.color);
        q::frmCtrlMax f;
        f.setCantMax(10);
        // Green uses 4 of 10 with 6 left, and the other states use 9 with 1 left, so consumed plus
        // remaining equals the maximum of 10 in every case.
        f.setCantMes(c.color == 1 ? 4 : 9);
        f.setResta(c.color == 1 ? 6 : 1);
        f.setTitulo(QStringLiteral("RESONANCIA MAGNETICA"));
        f.setMensaje(QStringLiteral("Cantidad Restante"));
        f.setColor(quint8(c.color));
        f.show();
        EXPECT_EQ(f.size(), QSize(272, 173));
        EXPECT_EQ(f.pos(), QPoint(187, 273));
        EXPECT_EQ(f.LblCantMax->text(), QStringLiteral("10"));
        EXPECT_EQ(f.LblResta->text(), c.color == 1 ? QStringLiteral("6") : QStringLiteral("1"));
        EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("RESONANCIA MAGNETICA"));
        EXPECT_EQ(f.lblMensaje->text(), QStringLiteral("Cantidad Restante"));
        EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("Cant. Máx Acordada"));
        EXPECT_EQ(f.Label1[1]->text(), QStringLiteral("Cant.  Consumida"));
        EXPECT_EQ(f.LblCantMax->toolTip(), QStringLiteral("Cantidad Máxima Acordada en el Mes"));
        EXPECT_EQ(f.LblCantMes->toolTip(), QStringLiteral("Cantidad Consumida en el Mes"));
        EXPECT_EQ(fondo(f.lblMensaje), c.fondo);
        EXPECT_EQ(fondo(f.LblResta), c.fondo);
        EXPECT_EQ(fondo(f.lblTitulo, QPalette::WindowText), QColor(0, 0, 0xC0));
        EXPECT_EQ(f.imagenSemaforo(), c.imagen);
        EXPECT_EQ(f.botonSale->defaultAction()->text(), QStringLiteral("&Sale"));
        EXPECT_EQ(f.botonSale->toolTip(), QStringLiteral("Cierra Formulario"));
        // State 0 draws the same as 3, so its picture is not saved.
        if (c.color != 0)
            guardar(f, QStringLiteral("frmCtrlMax-%1").arg(c.color));
        f.botonSale->click();
        EXPECT_FALSE(f.isVisible());
    }
}

TEST(frmMensaje, ReturnsTheTextAndBlinksOnlyWhenAsked)
{
    // estado() is shared across tests, so it is reset before the connection names are set.
    q::estado().reset();
    q::estado().gConexion = QStringLiteral("base");
    q::estado().gConexionOS = QStringLiteral("obra social");
    q::frmMensaje f;
    f.setTitulo(QStringLiteral("Mensaje para el Auditor  "));
    f.setTit1(QStringLiteral("Ingrese Observaciones"));
    f.setMensaje({});
    // With setRecibeSN(false) the blink timer is not started, as checked below.
    f.setRecibeSN(false);
    f.show();
    EXPECT_EQ(f.size(), QSize(447, 265));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mensaje para el Auditor  "));
    // Showing the window replaces gConexion with the value of gConexionOS.
    EXPECT_EQ(q::estado().gConexion, QStringLiteral("obra social")); // works on the insurer's database
    EXPECT_EQ(f.RTTit->toPlainText(), QStringLiteral("Ingrese Observaciones"));
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.cmdSale->text(), QStringLiteral("&Acepta"));
    f.RT->setPlainText(QStringLiteral("Paciente con indicación de urgencia"));
    guardar(f, QStringLiteral("frmMensaje"));
    QTest::keyClick(f.RT, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // Closing by Escape copies the body's plain text into gTextoMensaje.
    EXPECT_EQ(q::estado().gTextoMensaje, QStringLiteral("Paciente con indicación de urgencia"));
}

TEST(frmMensaje, BlinkStopsOnAKeyOrTheMouseAfterFiveTicks)
{
    q::frmMensaje f;
    f.setMensaje(QStringLiteral("Revisar"));
    f.setRecibeSN(true);
    f.show();
    ASSERT_TRUE(f.Timer->isActive());
    const QColor amarillo(0xFF, 0xFF, 0xC0);
    const QColor gris(0xD0, 0xDE, 0xE5);
    // Calling the slot directly makes each tick predictable: the first paints RT yellow and RTTit
    // grey, and the second swaps them.
    f.Timer_Timer();
    EXPECT_EQ(fondo(f.RT, QPalette::Base), amarillo);
    EXPECT_EQ(fondo(f.RTTit, QPalette::Base), gris);
    f.Timer_Timer();
    EXPECT_EQ(fondo(f.RT, QPalette::Base), gris);
    EXPECT_EQ(fondo(f.RTTit, QPalette::Base), amarillo);

    auto moverSobreRT = [&] {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), f.RT->viewport()->mapToGlobal(QPointF(5, 5)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.RT->viewport(), &e);
    };
    // These are ticks three and four, so four have passed before the first mouse move.
    for (int i = 0; i < 2; ++i)
        f.Timer_Timer();
    moverSobreRT(); // 4 ticks: goes on blinking
    EXPECT_TRUE(f.Timer->isActive());
    f.Timer_Timer();
    moverSobreRT(); // after the fifth it stops
    EXPECT_FALSE(f.Timer->isActive());
    // Once stopped, RT takes the colour desktop::vbColor gives for 0x80000005, and RTTit stays
    // grey.
    EXPECT_EQ(fondo(f.RT, QPalette::Base), desktop::vbColor(0x80000005));
    EXPECT_EQ(fondo(f.RTTit, QPalette::Base), gris);

    // A key stops it as well and still reaches the body.
    f.close();
    // Showing the window again restarts the timer and sets its tick count back to 0.
    f.show();
    ASSERT_TRUE(f.Timer->isActive());
    EXPECT_EQ(f.ticks(), 0);
    f.RT->setFocus();
    f.RT->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.RT, QStringLiteral("!"));
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.RT->toPlainText(), QStringLiteral("Revisar!"));
    // Enter in the body is a new line; on the focused button it accepts.
    QTest::keyClick(f.RT, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(f.cmdSale, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    // The Return typed in the body became a line break, so the stored text ends in a newline.
    EXPECT_EQ(q::estado().gTextoMensaje, QStringLiteral("Revisar!\n"));
}
