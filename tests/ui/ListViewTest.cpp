#include "ui/ListView.h"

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
