#include "ui/Rotulos.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QStyle>

namespace q {

namespace {

constexpr int kEstrechoMinimo = QFont::ExtraCondensed;
constexpr qreal kPuntosMinimos = 6;
const char* const kEncajado = "q_rotuloEncajado";

// The box `caja` grown to `tamano` (never shrunk) from the side its alignment keeps: a left-aligned
// text keeps its left edge, a centred one its centre, a top-aligned one its top.
QRect agranda(const QRect& caja, QSize tamano, Qt::Alignment alineacion)
{
    tamano = tamano.expandedTo(caja.size());
    const int dx = tamano.width() - caja.width();
    const int dy = tamano.height() - caja.height();
    QRect res(caja.topLeft(), tamano);
    if (alineacion & Qt::AlignRight)
        res.translate(-dx, 0);
    else if (alineacion & Qt::AlignHCenter)
        res.translate(-dx / 2, 0);
    if (alineacion & Qt::AlignBottom)
        res.translate(0, -dy);
    else if (alineacion & Qt::AlignVCenter)
        res.translate(0, -dy / 2);
    return res;
}

// The grown box moved back within the window where it went out of it (no further out than the
// label was): a heading at the top grows downwards rather than out of sight.
QRect dentro(const QLabel* rotulo, QRect caja)
{
    const QWidget* padre = rotulo->parentWidget();
    if (!padre)
        return caja;
    const QRect limite = padre->rect().united(rotulo->geometry());
    caja.moveLeft(std::max(limite.left(), std::min(caja.left(), limite.right() - caja.width() + 1)));
    caja.moveTop(std::max(limite.top(), std::min(caja.top(), limite.bottom() - caja.height() + 1)));
    return caja;
}

// Whether the label may take `caja`: within its window (or no further out than it was) and over no
// control it did not already overlap.
bool libre(const QLabel* rotulo, const QRect& caja)
{
    const QRect antes = rotulo->geometry();
    if (caja == antes)
        return true;
    const QWidget* padre = rotulo->parentWidget();
    if (!padre)
        return true;
    if (!padre->rect().united(antes).contains(caja))
        return false;
    for (const QObject* o : padre->children()) {
        const auto* otro = qobject_cast<const QWidget*>(o);
        if (otro && otro != rotulo && !otro->isWindow() && !otro->geometry().intersects(antes) &&
            otro->geometry().intersects(caja))
            return false;
    }
    return true;
}

bool enDisposicion(const QLabel* rotulo)
{
    const QWidget* padre = rotulo->parentWidget();
    return padre && padre->layout() && padre->layout()->indexOf(rotulo) >= 0;
}

class AlMostrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            if (auto* rotulo = qobject_cast<QLabel*>(objeto);
                rotulo && !rotulo->text().isEmpty() && !rotulo->property(kEncajado).toBool()) {
                // Once: a caption keeps the box and font it got, whatever is shown in it later.
                rotulo->setProperty(kEncajado, true);
                encajaRotulo(rotulo);
            }
        return false;
    }
};

} // namespace

void encajaRotulo(QLabel* rotulo)
{
    QString texto = rotulo->text();
    if (texto.isEmpty() || rotulo->wordWrap() || Qt::mightBeRichText(texto) || enDisposicion(rotulo))
        return;
    texto.remove(QLatin1Char('&'));
    // What the frame, margins and indent take of the box besides the text.
    const QRect caja = rotulo->geometry();
    const QSize bordes = caja.size() - rotulo->contentsRect().size() +
                         QSize(2 * rotulo->margin() + std::max(rotulo->indent(), 0), 2 * rotulo->margin());
    const Qt::Alignment alineacion = QStyle::visualAlignment(rotulo->layoutDirection(), rotulo->alignment());
    auto cabe = [&](const QFont& letra) {
        const QFontMetrics medida(letra);
        const QRect nueva =
            dentro(rotulo, agranda(caja, QSize(medida.horizontalAdvance(texto), medida.height()) + bordes,
                                   alineacion));
        if (!libre(rotulo, nueva))
            return false;
        if (letra != rotulo->font())
            rotulo->setFont(letra);
        if (nueva != caja)
            rotulo->setGeometry(nueva);
        return true;
    };
    // Its own font in a box grown to hold it; where that does not fit, narrower, then smaller.
    QFont letra = rotulo->font();
    if (cabe(letra))
        return;
    for (int estrecho = QFont::SemiCondensed; estrecho >= kEstrechoMinimo; estrecho -= 6) {
        letra.setStretch(estrecho);
        if (cabe(letra))
            return;
    }
    while (letra.pointSizeF() > kPuntosMinimos) {
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
        if (cabe(letra))
            return;
    }
    rotulo->setFont(letra);
}

void encajaRotulosAlMostrar()
{
    static QPointer<AlMostrar> filtro;
    if (filtro)
        return;
    filtro = new AlMostrar(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace q
