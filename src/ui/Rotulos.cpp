#include "ui/Rotulos.h"

#include <QFontMetrics>
#include <QLabel>

namespace q {

namespace {

constexpr int kEstrechoMinimo = QFont::ExtraCondensed;
constexpr qreal kPuntosMinimos = 6;

int anchoTexto(const QFont& letra, const QString& texto)
{
    return QFontMetrics(letra).horizontalAdvance(texto);
}

} // namespace

void encajaRotulo(QLabel* rotulo)
{
    QString texto = rotulo->text();
    if (texto.isEmpty() || rotulo->wordWrap() || Qt::mightBeRichText(texto))
        return;
    texto.remove(QLatin1Char('&'));
    const int disponible = rotulo->contentsRect().width() - 2 * rotulo->margin() - std::max(rotulo->indent(), 0);
    QFont letra = rotulo->font();
    if (anchoTexto(letra, texto) <= disponible)
        return;
    for (int estrecho = QFont::SemiCondensed; estrecho >= kEstrechoMinimo && anchoTexto(letra, texto) > disponible;
         estrecho -= 6)
        letra.setStretch(estrecho);
    while (anchoTexto(letra, texto) > disponible && letra.pointSizeF() > kPuntosMinimos)
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
    rotulo->setFont(letra);
}

void encajaRotulos(QWidget* ventana)
{
    for (QLabel* rotulo : ventana->findChildren<QLabel*>())
        encajaRotulo(rotulo);
}

} // namespace q
