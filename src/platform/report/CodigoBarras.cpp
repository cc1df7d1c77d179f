/*
 * Turns a digit string into the rectangles of an Interleaved 2 of 5 symbol from zint's vector
 * output, then fills them into a box on a QPainter. barrasI2de5 gives the rectangles in zint's
 * units together with the symbol's width and height; dibujarBarras maps those units onto the box.
 */
#include "platform/report/CodigoBarras.h"

#include <QPainter>
#include <memory>
#include <zint.h>

namespace q::report {

Barras barrasI2de5(const QString& digitos)
{
    // An empty Barras, which dibujarBarras draws as nothing.
    if (digitos.isEmpty() || digitos.size() > 90)
        return {};
    for (const QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    const QByteArray datos = digitos.toLatin1();

    // ZBarcode_Delete frees the symbol on every return below.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> simbolo(ZBarcode_Create(), &ZBarcode_Delete);
    if (!simbolo)
        return {};
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->show_hrt = 0;
    // Without quiet zones the bars reach the symbol's edges, so they fill the box from side to
    // side.
    simbolo->output_options |= BARCODE_NO_QUIET_ZONES;
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(datos.constData()),
                        static_cast<int>(datos.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        return {};

    Barras barras;
    barras.ancho = simbolo->vector->width;
    barras.alto = simbolo->vector->height;
    for (const zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next)
        barras.barras.emplace_back(r->x, r->y, r->width, r->height);
    return barras;
}

void dibujarBarras(QPainter& painter, const QRectF& caja, const Barras& barras)
{
    if (barras.barras.empty() || barras.ancho <= 0 || barras.alto <= 0)
        return;
    // Width and height scale apart: a symbol 100 units wide in a box 2000 wide makes each unit 20
    // wide.
    const double sx = caja.width() / barras.ancho;
    const double sy = caja.height() / barras.alto;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& r : barras.barras)
        painter.drawRect(QRectF(caja.left() + r.x() * sx, caja.top() + r.y() * sy, r.width() * sx, r.height() * sy));
    painter.restore();
}

} // namespace q::report
