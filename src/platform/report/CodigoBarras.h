#pragma once
// Interleaved 2 of 5 from zint, drawn as filled rectangles (vectors) into a box.
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace q::report {

// The bars of the digits as rectangles in zint's units (the height of the symbol is 1 unit per
// module row); empty when the text holds anything but digits or is empty. An odd count of digits
// gets a leading zero, as the symbology needs pairs.
struct Barras {
    std::vector<QRectF> barras;
    double ancho = 0;
    double alto = 0;
};
Barras barrasI2de5(const QString& digitos);

// Fills the box with the bars, stretched to its width and height; nothing when there are none.
void dibujarBarras(QPainter& painter, const QRectF& caja, const Barras& barras);

} // namespace q::report
