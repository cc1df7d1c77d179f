#include "ui/ListView.h"

#include <QHeaderView>

namespace q {

namespace {
constexpr int TagRole = Qt::UserRole + 1;
}

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    header()->setStretchLastSection(false);
}

int ListView::addColumn(const QString& header, const QString& tag, int widthPx, Qt::Alignment alignment)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, header);
    head->setData(column, TagRole, tag);
    head->setTextAlignment(column, alignment | Qt::AlignVCenter);
    setColumnWidth(column, widthPx);
    return column;
}

void ListView::clearColumns()
{
    clear();
    setColumnCount(0);
}

QString ListView::columnTag(int column) const
{
    return headerItem()->data(column, TagRole).toString();
}

void ListView::setColumnTag(int column, const QString& tag)
{
    headerItem()->setData(column, TagRole, tag);
}

Qt::Alignment ListView::columnAlignment(int column) const
{
    return Qt::Alignment(headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
}

QTreeWidgetItem* ListView::addItem(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(this, texts);
    for (int c = 0; c < columnCount(); ++c)
        item->setTextAlignment(c, columnAlignment(c) | Qt::AlignVCenter);
    if (checkBoxes_)
        item->setCheckState(0, Qt::Unchecked);
    return item;
}

QString ListView::itemTag(const QTreeWidgetItem* item)
{
    return item ? item->data(0, TagRole).toString() : QString();
}

void ListView::setItemTag(QTreeWidgetItem* item, const QString& tag)
{
    item->setData(0, TagRole, tag);
}

bool ListView::isChecked(const QTreeWidgetItem* item) const
{
    return item && item->checkState(0) == Qt::Checked;
}

void ListView::setChecked(QTreeWidgetItem* item, bool on)
{
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

} // namespace q
