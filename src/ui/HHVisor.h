#pragma once
// What the help wrapper shows on the screen itself: a text pop-up at the mouse and the
// What's-This mode.
#include <QColor>
#include <QString>

class QLabel;

namespace q::hh {

// The pop-up shown (it closes itself at the next click or key).
QLabel* mostrarPopup(const QString& texto, const QColor& frente, const QColor& fondo, const QString& fuente,
                     int puntos, bool negrita, bool cursiva, bool subrayado);
void modoQueEsEsto();

} // namespace q::hh
