/*
 * Draws two pictures on square transparent pixmaps of side `lado`, antialiased: a green check mark
 * stroked as one path with rounded caps and joins, and a dark rounded box holding three lamps, one
 * of them lit by `estado`. Every coordinate is a fraction of the side, so one drawing serves any
 * size.
 */
#include "ui/Dibujos.h"

#include <QPainter>
#include <QPainterPath>

namespace q::dibujos {

QPixmap acepta(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath marca;
    marca.moveTo(lado * 0.18, lado * 0.52);
    marca.lineTo(lado * 0.42, lado * 0.76);
    marca.lineTo(lado * 0.84, lado * 0.26);
    g.setPen(QPen(QColor(0, 128, 0), lado * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(marca);
    return p;
}

QPixmap semaforo(int estado, int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal ancho = lado * 0.5;
    const QRectF caja((lado - ancho) / 2, 1, ancho, lado - 2);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(40, 40, 40));
    g.drawRoundedRect(caja, ancho * 0.3, ancho * 0.3);
    const QColor encendidas[3] = {QColor(255, 40, 40), QColor(255, 210, 0), QColor(0, 200, 60)};
    // Each lamp takes a third of the box height less 2 pixels. For lado 32 the box is 30 high, so
    // r is 4 and the centres fall at 6, 16 and 26; a state outside 1 to 3 leaves all three dark.
    const qreal r = (caja.height() / 3 - 2) / 2;
    for (int i = 0; i < 3; ++i) {
        // Red on top, green at the bottom; state 1 lights green, 2 yellow, 3 red.
        const bool encendida = (3 - i) == estado;
        g.setBrush(encendida ? encendidas[i] : encendidas[i].darker(350));
        g.setPen(Qt::NoPen);
        const QPointF centro(caja.center().x(), caja.top() + caja.height() / 6 * (2 * i + 1));
        g.drawEllipse(centro, r, r);
    }
    return p;
}

} // namespace q::dibujos
