// The window test mode itself: real windows, real input through the X server, what is painted.
#include "app/Programa.h"
#include "support/Pantalla.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Passes only if real server input moves focus between the two boxes, types into the focused one,
// and fires the button by its access key.
TEST(Pantalla, KeysAndClicksReachTheFocusedBoxThroughTheServer)
{
    // Everything here needs the window test mode; without it the rest would run against no server.
    ASSERT_TRUE(pantalla::activa());
    QWidget ventana;
    auto* a = new QLineEdit(&ventana);
    auto* b = new QLineEdit(&ventana);
    auto* boton = new QPushButton(QStringLiteral("&Salir"), &ventana);
    int pulsado = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(a);
    capa->addWidget(b);
    capa->addWidget(boton);
    // The layout must be set before the window is shown so the window manager frames it at its
    // laid-out size.
    ASSERT_TRUE(pantalla::activaVentana(&ventana));
    // The window manager framed it: its frame is larger than its inside.
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::marco(&ventana).height() > ventana.height(); }));

    // Waiting for the focus first keeps the typed text from going to whichever box held it before
    // the click.
    pantalla::clic(b);
    ASSERT_TRUE(pantalla::espera([&] { return QApplication::focusWidget() == b; }));
    pantalla::escribe(QStringLiteral("20999888"));
    EXPECT_TRUE(pantalla::espera([&] { return b->text() == QStringLiteral("20999888"); }))
        << b->text().toStdString();
    // shift+Tab goes back from b to a, the box added to the layout before it.
    pantalla::teclas(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(pantalla::espera([&] { return QApplication::focusWidget() == a; }));
    // The '&' in "&Salir" makes S the button's access key, so alt+s presses it while a still holds
    // the focus.
    pantalla::teclas(QStringLiteral("alt+s"));
    EXPECT_TRUE(pantalla::espera([&] { return pulsado == 1; }));
}

TEST(Pantalla, ReadsWhatIsPainted)
{
    QWidget ventana;
    ventana.resize(200, 100);
    ventana.setAutoFillBackground(true);
    QPalette p = ventana.palette();
    p.setColor(QPalette::Window, QColor(0xED, 0xF2, 0xCA));
    ventana.setPalette(p);
    ASSERT_TRUE(pantalla::activaVentana(&ventana));
    // (100, 50) is the centre of the 200 by 100 window, far from any frame.
    ASSERT_TRUE(pantalla::espera([&] { return pantalla::captura(&ventana).pixelColor(100, 50) == QColor(0xED, 0xF2, 0xCA); }));
}

TEST(Pantalla, TheSessionsMainWindowIsActiveWithItsWorkArea)
{
    SesionEnPantalla sesion(1001, q::preparaPrograma);
    EXPECT_TRUE(sesion.principal->isActiveWindow());
    // Checks the main window's frame width, not its inside.
    EXPECT_GT(pantalla::marco(sesion.principal.get()).width(), 1000);
    EXPECT_NE(sesion.principal->findChild<QMdiArea*>(), nullptr);
}

} // namespace
