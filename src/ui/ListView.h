#pragma once
// The list view the windows fill: report-style columns (header text, Tag, width, alignment)
// and items with sub-items, a check box, colours, an icon and a tag of their own.
#include <QString>
#include <QTreeWidget>

namespace q {

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // Columns (0-based here; the first column holds the item's text, the others its sub-items).
    int addColumn(const QString& header, const QString& tag = {}, int widthPx = 100,
                  Qt::Alignment alignment = Qt::AlignLeft);
    void clearColumns();
    QString columnTag(int column) const;
    void setColumnTag(int column, const QString& tag);
    Qt::Alignment columnAlignment(int column) const;

    bool checkBoxes() const { return checkBoxes_; }
    void setCheckBoxes(bool on) { checkBoxes_ = on; }

    // Items: the first text and the sub-items; a check box when the list shows them.
    QTreeWidgetItem* addItem(const QStringList& texts);
    static QString itemTag(const QTreeWidgetItem* item);
    static void setItemTag(QTreeWidgetItem* item, const QString& tag);
    bool isChecked(const QTreeWidgetItem* item) const;
    void setChecked(QTreeWidgetItem* item, bool on);

private:
    bool checkBoxes_ = false;
};

} // namespace q
