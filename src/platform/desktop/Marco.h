#pragma once
// The frame of a work window. A window's width and height are those of its frame, title bar and
// borders included: inside the main window's MDI area that is the sub-window around the widget,
// which gets what the title bar and borders leave. The window asks for its title-bar buttons with
// its own flags; the main window gives them to the frame it adds.
#include <QSize>
#include <QWidget>

namespace desktop {

// The sub-window around `ventana`, or `ventana` itself when it stands alone.
QWidget* marco(QWidget* ventana);

// Sizes the frame of `ventana` (twips); a window not yet in its frame keeps the size for it.
void dimensionaMarco(QWidget* ventana, int anchoTwips, int altoTwips);
// The frame's size the window asked for last (invalid when it asked for none).
QSize tamanoMarco(const QWidget* ventana);
// A window with a fixed border: the operator does not resize its frame (call before sizing it).
void fijaBorde(QWidget* ventana);
// Gives the frame `marco` the size `ventana` asked for, fixed where its border is.
void aplicaTamano(QWidget* ventana, QWidget* marco);

// The flags of the sub-window that holds a window with the flags `ventana`: the title bar and
// buttons it asked for (all of them when it asked for nothing in particular).
Qt::WindowFlags flagsMarco(Qt::WindowFlags ventana);

// The flags of a window without control box: a title bar with no button.
constexpr Qt::WindowFlags sinCajaDeControl = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

} // namespace desktop
