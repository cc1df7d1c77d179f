#pragma once
// The list view the windows fill: report-style columns (header text, Tag, width, alignment)
// and items with sub-items, a check box, colours, an icon and a tag of their own.
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <vector>

namespace q {

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // Columns (0-based here; the first column holds the item's text, the others its sub-items).
    int addColumn(const QString& header, const QString& tag = {}, int widthPx = 100,
                  Qt::Alignment alignment = Qt::AlignLeft);
    void clearColumns();
    struct ColumnSpec {
        QString header;
        QString tag;
        int widthPx = 100;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    // Empties the list and gives it these columns. A list that already has them (header, Tag and
    // alignment) keeps its header and only takes the widths: QTreeWidget keeps memory for good on
    // every rebuild of its columns, and a list opened again and again has the same ones.
    void setColumns(const std::vector<ColumnSpec>& columns);
    QString columnTag(int column) const;
    void setColumnTag(int column, const QString& tag);
    Qt::Alignment columnAlignment(int column) const;

    bool checkBoxes() const { return checkBoxes_; }
    void setCheckBoxes(bool on) { checkBoxes_ = on; }

    // View: 3 is the report view (the only one drawn here); column widths are set only in it.
    enum { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
    int view() const { return view_; }
    void setView(int view) { view_ = view; }
    // Column width in pixels, or -1 to fit the contents, -2 to fit contents and header.
    void setColumnWidthVB(int column, int width);

    // Small icons: an image list indexed from 1; 0 means no icon.
    void setSmallIcons(const QList<QIcon>& icons) { smallIcons_ = icons; }
    static int smallIcon(const QTreeWidgetItem* item);
    void setSmallIcon(QTreeWidgetItem* item, int index) const;

    // Items: the first text and the sub-items; a check box when the list shows them.
    QTreeWidgetItem* addItem(const QStringList& texts);
    static QString itemTag(const QTreeWidgetItem* item);
    static void setItemTag(QTreeWidgetItem* item, const QString& tag);
    bool isChecked(const QTreeWidgetItem* item) const;
    void setChecked(QTreeWidgetItem* item, bool on);

signals:
    // The row the operator picked with the keys (moved onto by an arrow, Home, End or a page key, or
    // Space on it): the keyboard's ItemClick, as itemClicked is the mouse's.
    void itemPickedByKey(QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The first (or last) row shown, in the first column shown; invalid in an empty list.
    QModelIndex filaExtrema(bool ultima) const;

    bool checkBoxes_ = false;
    int view_ = lvwReport;
    QList<QIcon> smallIcons_;
};

} // namespace q
