#pragma once
// The look the order windows share: sizes given in twips, the window's colours and the entry
// boxes' background.
#include <QPalette>
#include <QRect>

class QWidget;

namespace q {

// A rectangle given in twips (15 to the pixel).
constexpr QRect twips(int x, int y, int w, int h)
{
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

// Paints the window's background and text in the order windows' colours.
void pintaVentanaOrden(QWidget* ventana);
// The window's palette with the entry boxes' background.
QPalette paletaEntrada(const QWidget* ventana);

} // namespace q
