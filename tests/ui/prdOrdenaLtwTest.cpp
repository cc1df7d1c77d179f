#include "ui/prdOrdenaLtw.h"
#include "ui/ListView.h"

#include <gtest/gtest.h>

namespace {

// A list with an id column and the column under test; returns the ids in list order.
struct Lista {
    q::ListView ltw;
    explicit Lista(const QStringList& celdas)
    {
        ltw.addColumn(QStringLiteral("Id"));
        ltw.addColumn(QStringLiteral("Dato"));
        for (int i = 0; i < celdas.size(); ++i) {
            auto* item = ltw.addItem({QString::number(i), celdas[i]});
            q::ListView::setItemTag(item, QStringLiteral("t%1").arg(i));
        }
    }
    QString ids() const
    {
        QStringList out;
        for (int i = 0; i < ltw.topLevelItemCount(); ++i)
            out << ltw.topLevelItem(i)->text(0);
        return out.join(u',');
    }
    QStringList celdas() const
    {
        QStringList out;
        for (int i = 0; i < ltw.topLevelItemCount(); ++i)
            out << ltw.topLevelItem(i)->text(1);
        return out;
    }
};

} // namespace

TEST(prdOrdenaLtw, KeysByKindInBothOrders)
{
    struct Caso {
        const char* nombre;
        QStringList celdas;
        int tipo;
        const char* ascendente;
        const char* descendente;
    };
    const Caso casos[] = {
        // Numbers with and without decimals, a thousands group as Format writes it, a negative,
        // an empty cell (first) and a word (after the numbers); the two 9s keep their order.
        {"numeros",
         {"10", "9", "", "abc", "100", "2.5", "-3", "1,234.50", "9"},
         0,
         "2,6,5,1,8,0,4,7,3",
         "3,7,4,0,1,8,5,6,2"},
        // Day first, with and without a time; a cell that is no date sorts as text after the dates.
        {"fechas",
         {"02/01/2024", "15/12/2023", "", "no es", "01/02/2024", "15/12/2023 10:00", "1/2/2024"},
         2,
         "2,1,5,0,4,6,3",
         "3,4,6,0,5,1,2"},
        // Text without regard to case; equal texts keep their order in both directions.
        {"textos", {"beta", "Alfa", "alfa", "", "zeta", "Beta"}, 1, "3,1,2,0,5,4", "4,0,5,1,2,3"},
        // Any other kind sorts as text: "10" before "9".
        {"otro", {"9", "10"}, 7, "1,0", "0,1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Lista l(c.celdas);
        q::prdOrdenaLtw(&l.ltw, 2, c.tipo, 0);
        EXPECT_EQ(l.ids(), QString::fromUtf8(c.ascendente));
        Lista d(c.celdas);
        q::prdOrdenaLtw(&d.ltw, 2, c.tipo, 1);
        EXPECT_EQ(d.ids(), QString::fromUtf8(c.descendente));
        // The cells show their own texts and the rows keep their tags.
        QStringList esperadas;
        for (const QString& id : d.ids().split(u','))
            esperadas << c.celdas[id.toInt()];
        EXPECT_EQ(d.celdas(), esperadas);
        EXPECT_EQ(q::ListView::itemTag(d.ltw.topLevelItem(0)),
                  QStringLiteral("t") + QString::fromUtf8(c.descendente).section(u',', 0, 0));
    }
}

TEST(prdOrdenaLtw, FirstColumnReadsTheLeadingNumber)
{
    q::ListView ltw;
    ltw.addColumn(QStringLiteral("Orden"));
    for (const char* t : {"100", "9", "12abc", "abc", "10"})
        ltw.addItem({QString::fromUtf8(t)});
    q::prdOrdenaLtw(&ltw, 1, 0, 0);
    QStringList out;
    for (int i = 0; i < ltw.topLevelItemCount(); ++i)
        out << ltw.topLevelItem(i)->text(0);
    EXPECT_EQ(out, (QStringList{"abc", "9", "10", "12abc", "100"}));
}

TEST(prdOrdenaLtw, KeepsSelectionAndIgnoresAColumnItLacks)
{
    Lista l({"3", "1", "2"});
    l.ltw.setSelectionMode(QAbstractItemView::ExtendedSelection);
    l.ltw.setCheckBoxes(true);
    auto* primero = l.ltw.topLevelItem(0);
    l.ltw.setCurrentItem(primero);
    l.ltw.setChecked(primero, true);
    q::prdOrdenaLtw(&l.ltw, 2, 0, 0);
    EXPECT_EQ(l.ids(), QStringLiteral("1,2,0"));
    EXPECT_EQ(l.ltw.currentItem(), primero);
    EXPECT_TRUE(primero->isSelected());
    EXPECT_EQ(primero->checkState(0), Qt::Checked);

    q::prdOrdenaLtw(&l.ltw, 9, 0, 1);
    EXPECT_EQ(l.ids(), QStringLiteral("1,2,0"));
}
