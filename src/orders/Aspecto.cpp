/*
 * Gives the order windows their shared colours: a background and text colour for the window, and a
 * palette for the entry boxes.
 */
#include "orders/Aspecto.h"

#include "platform/desktop/Colour.h"

#include <QWidget>

namespace q {

void pintaVentanaOrden(QWidget* ventana)
{
    // Without autoFillBackground, a child widget would not paint the Window colour set below.
    ventana->setAutoFillBackground(true);
    QPalette fondo = ventana->palette();
    fondo.setColor(QPalette::Window, desktop::vbColor(0x00D5E6EA));
    fondo.setColor(QPalette::WindowText, desktop::vbColor(0x00800000));
    ventana->setPalette(fondo);
}

QPalette paletaEntrada(const QWidget* ventana)
{
    QPalette entrada = ventana->palette();
    entrada.setColor(QPalette::Base, desktop::vbColor(0x00CAF2ED));
    return entrada;
}

} // namespace q
