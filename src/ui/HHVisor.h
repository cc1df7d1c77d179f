#pragma once
// What the help wrapper shows on the screen itself: a text pop-up at the mouse and the
// What's-This mode.
#include <QColor>
#include <QString>

namespace q::hh {

void mostrarPopup(const QString& texto, const QColor& frente, const QColor& fondo, const QString& fuente,
                  int puntos, bool negrita, bool cursiva, bool subrayado);
void modoQueEsEsto();

} // namespace q::hh
