#pragma once
// A window of the program made the active one as the program's answer to what the operator just did
// (a window closed, and the keyboard handed to the one left on top).
//
// Asked with the time of the last event the program heard, the request can come too late for the
// window manager: an operator's key it took for itself (Alt+F4 closing a window) is newer, and a
// manager that prevents focus stealing (metacity) refuses it, leaving the keyboard where it put it.
// So the request carries the X server's time as it is sent.
class QWidget;

namespace desktop {

// Raises `ventana` and asks the window manager to make it active; off X11, Qt's own request. An
// operator's click in another window of the program wins over a request the window manager had
// after it, or that the program had not sent yet: that window is asked for instead.
void activa(QWidget* ventana);

// Whether `ventana` is the window the program last asked to make active (activa), and forgets the
// request: an activation that comes without one is the window manager's own choice.
bool tomaPedido(const QWidget* ventana);

// The window of this program the window manager holds active now (on X11 as it says on the root
// window, which Qt may not have heard yet; elsewhere as Qt knows it); null when none is.
QWidget* ventanaActiva();

// Whether the window manager holds a window of this program active now (on X11 as it says on the
// root window, which Qt may not have heard yet; elsewhere as Qt knows it).
bool programaActivo();

} // namespace desktop
