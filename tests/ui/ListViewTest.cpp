#include "ui/ListView.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(ListView, ColumnsKeepTagsAndItemsTheirCheckAndTag)
{
    q::ListView list;
    list.addColumn(QStringLiteral("Orden"), QStringLiteral("Consumo;.NroOrden"), 80, Qt::AlignRight);
    list.addColumn(QStringLiteral("Fecha"), QStringLiteral("Consumo;.Fecha"));
    list.setCheckBoxes(true);
    auto* item = list.addItem({QStringLiteral("12"), QStringLiteral("01/02/2024")});
    q::ListView::setItemTag(item, QStringLiteral("k12"));
    list.setChecked(item, true);
    EXPECT_EQ(list.columnTag(0), QStringLiteral("Consumo;.NroOrden"));
    EXPECT_EQ(list.columnAlignment(0), Qt::AlignRight);
    EXPECT_EQ(item->text(1), QStringLiteral("01/02/2024"));
    EXPECT_EQ(q::ListView::itemTag(item), QStringLiteral("k12"));
    EXPECT_TRUE(list.isChecked(item));
}

// With no current row, the first key starts where it says: an arrow and Home pick the first row, End
// the last, a page key pages from the top (down) or from the bottom (up). The row picked is told once.
TEST(ListView, TheFirstKeyWithNoCurrentRowGoesWhereItSays)
{
    const struct {
        const char* nombre;
        Qt::Key tecla;
        int filas;
        bool desdeAbajo;  // the row is counted from the last
        int desde, hasta; // the row picked lies in [desde, hasta]; a page key's reach is the page's
    } casos[] = {
        {"Abajo", Qt::Key_Down, 40, false, 0, 0},      {"Arriba", Qt::Key_Up, 40, false, 0, 0},
        {"Inicio", Qt::Key_Home, 40, false, 0, 0},     {"Fin", Qt::Key_End, 40, true, 0, 0},
        {"AvPag", Qt::Key_PageDown, 40, false, 1, -1}, {"RePag", Qt::Key_PageUp, 40, true, 1, -1},
        {"FinDeUnaFila", Qt::Key_End, 1, false, 0, 0}, {"AvPagDeUnaFila", Qt::Key_PageDown, 1, false, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        q::ListView lista;
        lista.addColumn(QStringLiteral("Orden"));
        lista.setSelectionMode(QAbstractItemView::SingleSelection);
        for (int i = 0; i < c.filas; ++i)
            lista.addItem({QString::number(700 + i)});
        lista.resize(200, 200);
        lista.show();
        ASSERT_FALSE(lista.currentIndex().isValid());
        QList<QTreeWidgetItem*> elegidas;
        QObject::connect(&lista, &q::ListView::itemPickedByKey, [&](QTreeWidgetItem* i) { elegidas << i; });

        QTest::keyClick(&lista, c.tecla);
        ASSERT_EQ(elegidas.size(), 1);
        ASSERT_EQ(elegidas[0], lista.currentItem());
        EXPECT_TRUE(elegidas[0]->isSelected());
        const int fila = lista.indexOfTopLevelItem(elegidas[0]);
        const int contada = c.desdeAbajo ? c.filas - 1 - fila : fila;
        // A page: the rows the list shows at once, the one cut at its foot included.
        const int alto = lista.visualItemRect(lista.topLevelItem(0)).height();
        const int pagina = (lista.viewport()->height() + alto - 1) / alto;
        EXPECT_GE(contada, c.desde);
        EXPECT_LE(contada, c.hasta < 0 ? pagina : c.hasta);
    }
}

// A current row not picked yet (where the focus put it): a key that cannot move from it picks it.
TEST(ListView, AKeyThatCannotMovePicksTheCurrentRowNotPickedYet)
{
    for (const Qt::Key tecla : {Qt::Key_Up, Qt::Key_Home, Qt::Key_PageUp}) {
        SCOPED_TRACE(tecla);
        q::ListView lista;
        lista.addColumn(QStringLiteral("Orden"));
        lista.setSelectionMode(QAbstractItemView::SingleSelection);
        for (int i = 0; i < 3; ++i)
            lista.addItem({QString::number(702 + i)});
        lista.show();
        lista.selectionModel()->setCurrentIndex(lista.model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QList<QTreeWidgetItem*> elegidas;
        QObject::connect(&lista, &q::ListView::itemPickedByKey, [&](QTreeWidgetItem* i) { elegidas << i; });

        QTest::keyClick(&lista, tecla);
        ASSERT_EQ(elegidas.size(), 1);
        EXPECT_EQ(elegidas[0], lista.topLevelItem(0));
        EXPECT_TRUE(elegidas[0]->isSelected());
    }
}
