#include "ui/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace q {

namespace {
constexpr int TagRole = Qt::UserRole + 1;
constexpr int IconRole = Qt::UserRole + 2;

// Cells take their column's alignment from the header, so items need not carry one per cell.
class ColumnAlignDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant a = index.model()->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole);
        if (a.isValid())
            option->displayAlignment = Qt::Alignment(a.toInt() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    }
};
} // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    setItemDelegate(new ColumnAlignDelegate(this));
}

QModelIndex ListView::filaExtrema(bool ultima) const
{
    int columna = 0;
    while (columna < columnCount() - 1 && header()->isSectionHidden(columna))
        ++columna;
    const int n = topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        const int fila = ultima ? n - 1 - i : i;
        if (!topLevelItem(fila)->isHidden())
            return model()->index(fila, columna);
    }
    return {};
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    const auto elegida = [this]() -> QTreeWidgetItem* {
        QTreeWidgetItem* item = currentItem();
        return item && item->isSelected() ? item : nullptr;
    };
    // With no current row the view starts every move from the first row (End picked the first): the
    // first key starts where it says. An arrow picks the first row, Home and End the first and the
    // last, a page key pages from the top (down) or from the bottom (up). With a current row not
    // picked yet (the focus put it on the first), the key moves from it.
    const int tecla = event->key();
    // Ctrl or Shift with them moves the focus or widens a selection: the view's own business.
    const bool mueve = (tecla == Qt::Key_Down || tecla == Qt::Key_Up || tecla == Qt::Key_Home ||
                        tecla == Qt::Key_End || tecla == Qt::Key_PageDown || tecla == Qt::Key_PageUp) &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
    QModelIndex inicio;
    bool sinMover = false;
    if (mueve && !currentIndex().isValid()) {
        switch (tecla) {
        case Qt::Key_Down:
        case Qt::Key_Up:
            sinMover = true;
            [[fallthrough]];
        case Qt::Key_Home:
        case Qt::Key_PageDown:
            inicio = filaExtrema(false);
            break;
        case Qt::Key_End:
        case Qt::Key_PageUp:
            inicio = filaExtrema(true);
            break;
        default:
            break;
        }
    }
    QTreeWidgetItem* antes = elegida();
    if (inicio.isValid())
        selectionModel()->setCurrentIndex(inicio, QItemSelectionModel::NoUpdate);
    if (sinMover && inicio.isValid())
        event->accept();
    else
        QTreeWidget::keyPressEvent(event);
    // A key that cannot move from the current row (Up on the first, End on the last) still picks it
    // when it was not picked yet.
    if (mueve && currentIndex().isValid() && !elegida())
        setCurrentIndex(currentIndex());
    // The list's own moves end here: one that cannot go further (Up on the first row) is not passed
    // on to the window, where an arrow may move the focus.
    if (mueve)
        event->accept();
    QTreeWidgetItem* ahora = elegida();
    const bool espacio = tecla == Qt::Key_Space || tecla == Qt::Key_Select;
    if (ahora && (ahora != antes || espacio))
        emit itemPickedByKey(ahora);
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

void ListView::setColumns(const std::vector<ColumnSpec>& columns)
{
    clear();
    const int n = static_cast<int>(columns.size());
    bool same = columnCount() == n;
    for (int c = 0; same && c < n; ++c) {
        const ColumnSpec& s = columns[static_cast<std::size_t>(c)];
        same = headerItem()->text(c) == s.header && columnTag(c) == s.tag &&
               columnAlignment(c) == (s.alignment & Qt::AlignHorizontal_Mask);
    }
    if (!same) {
        setColumnCount(0);
        for (const ColumnSpec& s : columns)
            addColumn(s.header, s.tag, s.widthPx, s.alignment);
        return;
    }
    for (int c = 0; c < n; ++c)
        setColumnWidth(c, columns[static_cast<std::size_t>(c)].widthPx);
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

void ListView::setColumnWidthVB(int column, int width)
{
    if (width >= 0) {
        setColumnWidth(column, width);
        return;
    }
    int w = sizeHintForColumn(column);
    if (width == -2)
        w = std::max(w, header()->sectionSizeHint(column));
    setColumnWidth(column, std::max(w, 0));
}

int ListView::smallIcon(const QTreeWidgetItem* item)
{
    return item ? item->data(0, IconRole).toInt() : 0;
}

void ListView::setSmallIcon(QTreeWidgetItem* item, int index) const
{
    item->setData(0, IconRole, index);
    item->setIcon(0, index >= 1 && index <= smallIcons_.size() ? smallIcons_[index - 1] : QIcon());
}

} // namespace q
