#include "ui/HHVisor.h"

#include <QCursor>
#include <QFont>
#include <QPalette>
#include <QToolTip>
#include <QWhatsThis>

namespace q::hh {

void mostrarPopup(const QString& texto, const QColor& frente, const QColor& fondo, const QString& fuente,
                  int puntos, bool negrita, bool cursiva, bool subrayado)
{
    QFont f(fuente, puntos);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setUnderline(subrayado);
    QToolTip::setFont(f);
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipText, frente);
    p.setColor(QPalette::ToolTipBase, fondo);
    QToolTip::setPalette(p);
    QToolTip::showText(QCursor::pos(), texto);
}

void modoQueEsEsto()
{
    QWhatsThis::enterWhatsThisMode();
}

} // namespace q::hh
