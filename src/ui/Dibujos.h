#pragma once
// The pictures of the message windows, drawn here: the accept mark of the picture buttons and
// the three traffic-light states of the maximum warning (1 green, 2 yellow, 3 red).
#include <QPixmap>

namespace q::dibujos {

QPixmap acepta(int lado);
QPixmap semaforo(int estado, int lado);

} // namespace q::dibujos
