#pragma once
// Driving windows as an operator does, in the window test mode (tests/ventanas): the windows are
// shown on a real X server with a window manager, input goes through the X server (xdotool's XTest
// events, so focus changes, mnemonics, menus and validation run as on a desktop), and what is read
// back is the real focus, the active window and the painted pixels.
//
//   testsupport::SesionEnPantalla s(1001, q::preparaPrograma);
//   pantalla::clic(boton);                // press and release at the button's centre
//   pantalla::teclas("alt+s");            // xdotool key names: Tab shift+Tab Return Escape F6 alt+s
//   ASSERT_TRUE(pantalla::espera([&] { return QApplication::focusWidget() == caja; }));
#include "support/Sesion.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QWidget;

namespace testsupport::pantalla {

// Whether this process runs in the window test mode.
bool activa();

// Mouse at a point of the widget (its centre by default), in the widget's coordinates. A click that
// falls on a window of the program returns once it has reached the program, however late a busy
// desktop brings it: the keys typed next come after it, as an operator's do.
void clic(QWidget* w, QPoint en = QPoint(-1, -1), Qt::MouseButton boton = Qt::LeftButton);
void dobleClic(QWidget* w, QPoint en = QPoint(-1, -1));
void mueve(QWidget* w, QPoint en = QPoint(-1, -1));
// The same click, sent without handling any event here: from inside a modal window's loop (a step
// run by a timer there), the click is handled by that loop once the step returns, as an operator's
// would be, and nothing the closing of the window queues runs before its caller goes on.
void clicSinEsperar(QWidget* w, QPoint en = QPoint(-1, -1));
// Keys, as xdotool names them, pressed one after the other: "Tab", "alt+s", "Return Return", "F6".
// A box on the screen is read first: they go out once it takes keys as its answer.
void teclas(const QString& secuencia);
// The same keys, sent without handling any event here: what the program does with them comes after
// whatever it was in the middle of (a box the program has shown is read first all the same).
void teclasSinEsperar(const QString& secuencia);
// One key (an X keysym: 0xff0d is Return) pressed and released right now, without starting xdotool
// and handling no event: for a key that must reach the server within milliseconds. The server has
// made it when this returns.
void teclaYa(quint32 keysym);
// Keys at the X server's own times, as teclaYa: `acorde` pressed in its order and released the other
// way round (Alt_L, 0xffe9, then a letter: its access key), then, `ms` later by the server's clock
// however slow this process runs, `luego` pressed and released (none when 0). Through that wait the
// program handles what arrives, as it would while an operator types.
void teclasYa(std::initializer_list<quint32> acorde, int ms = 0, quint32 luego = 0);
// Text typed into whatever has the keyboard focus.
void escribe(const QString& texto);

// Lets the X server deliver what was sent and the program handle it (events are processed meanwhile):
// what the input reached once it returns is handled; what the window manager does in answer is
// waited for with `espera`.
void asienta(int ms = 60);
// Processes events until the condition holds or the cap runs out (stretched as support/Espera.h
// says); says whether it held.
bool espera(const std::function<bool()>& condicion, int ms = 20000);

// The close box's request for the window of `w`, as the window manager takes it from its frame's
// button or a task bar (_NET_CLOSE_WINDOW).
void pideCierre(QWidget* w);

// Shows a top-level window, has the window manager activate it and waits until Qt sees it active.
bool activaVentana(QWidget* ventana);

// While it lives the window manager handles nothing: what the windows do meanwhile reaches it all at
// once when it goes on, as on a busy desktop (the order it then handles them in is the point).
class GestorDemorado {
public:
    GestorDemorado();
    ~GestorDemorado();
    GestorDemorado(const GestorDemorado&) = delete;
    GestorDemorado& operator=(const GestorDemorado&) = delete;
    // Lets it go on before the object goes.
    void sigue();

private:
    bool detenido_ = true;
};

// Whether no program holds the pointer (a window manager moving a window, a drop-down list open):
// a click now reaches the window under it.
bool punteroLibre();

// The windows the window manager stacks, bottom to top, and the one it holds active (X window ids, of
// any program on the display).
QList<quint64> pila();
quint64 activaX();
// The window the X window is declared on behalf of (WM_TRANSIENT_FOR); 0 when none.
quint64 duenoX(quint64 ventana);
// The process that shows the X window (0 when it does not say).
qint64 procesoDe(quint64 ventana);
// Whether the top-level window of `w` is the one active for Qt and for the window manager alike.
bool activaEnX(QWidget* w);
// Whether the top-level window of `w` is the topmost of the display and the one active there.
bool encimaYActiva(QWidget* w);
// Whether the window manager stacks the top-level window of `arriba` above that of `abajo`.
bool encima(QWidget* arriba, QWidget* abajo);

// What the screen shows now, for a failure's message: the windows the window manager stacks, top
// first, each with its process, title and place, the one it holds active, and the file a picture of
// the whole screen was saved to (a folder "quorvalindo-escenas" of the temporary folder).
std::string escena();

// Where the X server has the window's client area on the screen, whatever Qt has heard of it yet.
std::optional<QPoint> origenX(QWidget* ventana);

// The pixels the screen shows where the widget is (anything covering it included).
QImage captura(QWidget* w);
// The frame of the window the widget lives in, on the screen (where the X server has it): a work
// window's QMdiSubWindow (title bar and borders included), else the top-level window's frame as
// the window manager says it drew it (QWidget::frameGeometry() may keep what Qt read before the
// manager framed the window).
QRect marco(QWidget* w);

} // namespace testsupport::pantalla

namespace testsupport {

// A logged-in session whose main window is shown and active on the real screen, after `registra`
// has registered the windows its menus open (q::preparaPrograma registers them all).
class SesionEnPantalla : public SesionPrincipal {
public:
    explicit SesionEnPantalla(
        int nroIngreso = 1001, void (*registra)() = [] {});
};

} // namespace testsupport
