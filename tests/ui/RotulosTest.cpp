#include "ui/Rotulos.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An 18-point heading in boxes 14 pixels high: a line of any face needs more, whatever the machine's
// fonts. The box grows from the side its alignment keeps, or, where a control or the window's edge
// stands in the way, its type gets narrower or smaller; either way the text fits whole.
TEST(Rotulos, AHeadingGrowsFromItsAlignedSideOrTakesSmallerTypeWhereAControlStandsInTheWay)
{
    struct Caso {
        const char* nombre;
        Qt::Alignment alineacion;
        QRect caja;
        std::vector<QRect> vecinos;
        bool crece;           // keeps its font in a larger box (else the box stays and the font shrinks)
        bool alBorde = false; // grows into the window from its edge instead of around its anchor
    };
    const Caso casos[] = {
        {"left, centred vertically", Qt::AlignLeft | Qt::AlignVCenter, {100, 100, 40, 14}, {}, true},
        {"centred", Qt::AlignCenter, {200, 100, 40, 14}, {{0, 60, 600, 20}}, true},
        {"right, top", Qt::AlignRight | Qt::AlignTop, {400, 100, 40, 14}, {}, true},
        {"left, bottom", Qt::AlignLeft | Qt::AlignBottom, {100, 100, 40, 14}, {{100, 114, 400, 20}}, true},
        {"at the window's top", Qt::AlignLeft | Qt::AlignVCenter, {100, 0, 400, 14}, {}, true, true},
        {"controls above and below",
         Qt::AlignLeft | Qt::AlignVCenter,
         {100, 100, 400, 14},
         {{100, 80, 400, 20}, {100, 114, 400, 20}},
         false},
        {"a control right after it",
         Qt::AlignLeft | Qt::AlignVCenter,
         {100, 100, 60, 40},
         {{160, 100, 300, 40}},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        ventana.resize(600, 300);
        for (const QRect& r : c.vecinos)
            (new QLineEdit(&ventana))->setGeometry(r);
        auto* rotulo = new QLabel(QStringLiteral("Alta de Internaciones"), &ventana);
        QFont letra = rotulo->font();
        letra.setPointSize(18);
        letra.setItalic(true);
        rotulo->setFont(letra);
        rotulo->setGeometry(c.caja);
        rotulo->setAlignment(c.alineacion);

        q::encajaRotulo(rotulo);

        const QRect caja = rotulo->geometry();
        const QFontMetrics medida(rotulo->font());
        EXPECT_LE(medida.height(), rotulo->contentsRect().height());
        EXPECT_LE(medida.horizontalAdvance(rotulo->text()), rotulo->contentsRect().width());
        EXPECT_TRUE(ventana.rect().contains(caja));
        for (const QRect& r : c.vecinos)
            EXPECT_FALSE(r.intersects(caja)) << r.y() << " against " << caja.y() << "+" << caja.height();
        EXPECT_EQ(rotulo->font() == letra, c.crece);
        if (!c.crece) {
            EXPECT_EQ(caja, c.caja);
            continue;
        }
        if (c.alBorde) {
            EXPECT_EQ(caja.top(), 0);
            continue;
        }
        // The point its alignment holds the text at (an edge, or a centre, a pixel either way).
        auto ancla = [&](const QRect& r) {
            const Qt::Alignment a = c.alineacion;
            return QPoint(a & Qt::AlignRight     ? r.right()
                          : a & Qt::AlignHCenter ? r.center().x()
                                                 : r.left(),
                          a & Qt::AlignBottom    ? r.bottom()
                          : a & Qt::AlignVCenter ? r.center().y()
                                                 : r.top());
        };
        const QPoint desvio = ancla(caja) - ancla(c.caja);
        EXPECT_LE(std::abs(desvio.x()), 1);
        EXPECT_LE(std::abs(desvio.y()), 1);
        EXPECT_TRUE(caja.contains(c.caja));
    }
}

} // namespace
