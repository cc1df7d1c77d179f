#include "ui/prdOrdenaLtw.h"

#include "ui/ListView.h"
#include "ui/OrdenFilas.h"

#include <QHeaderView>
#include <algorithm>

namespace q {

namespace {

// A hint to fetch an item's own memory into the cache.
void traer(const QTreeWidgetItem* item)
{
    const char* p = reinterpret_cast<const char*>(item);
    for (std::size_t o = 0; o < sizeof(QTreeWidgetItem); o += 64)
        __builtin_prefetch(p + o);
    __builtin_prefetch(p + sizeof(QTreeWidgetItem) - 1);
}

// Brings the private part of a block of items into the cache by reading something kept there:
// the misses then overlap instead of following one another as the list goes through them.
int calentar(const QList<QTreeWidgetItem*>& items)
{
    int politica = 0;
    for (const QTreeWidgetItem* item : items)
        politica |= int(item->childIndicatorPolicy());
    return politica;
}

constexpr std::size_t bloque = 512;

} // namespace

void prdOrdenaLtw(ListView* lista, int columna, int tipo, int orden)
{
    if (!lista)
        return;
    const int col = std::max(columna, 1) - 1;
    if (col >= lista->columnCount())
        return;
    QTreeWidgetItem* raiz = lista->invisibleRootItem();
    const int n = raiz->childCount();
    orden::Orden claves(tipo, col == 0, n);
    for (int i = 0; i < n; ++i) {
        // The cell's text read in place: text() would copy it once more.
        const QVariant dato = raiz->child(i)->data(col, Qt::DisplayRole);
        if (dato.typeId() == QMetaType::QString)
            claves.poner(i, *static_cast<const QString*>(dato.constData()));
        else
            claves.poner(i, dato.toString());
    }
    const std::vector<int> nuevo = claves.indices(orden);
    lista->header()->setSortIndicator(col, orden == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    bool igual = true;
    for (int i = 0; i < n && igual; ++i)
        igual = nuevo[std::size_t(i)] == i;
    if (igual)
        return;

    // The rows are taken out and put back in their new order; what the list keeps of them
    // outside the items (selection, current row) is put back afterwards.
    QTreeWidgetItem* actual = lista->currentItem();
    const QList<QTreeWidgetItem*> seleccion = lista->selectedItems();
    const bool senales = lista->blockSignals(true);
    const QList<QTreeWidgetItem*> fuera = raiz->takeChildren();
    // Put back in blocks: the rows come in their new order, scattered in memory, and the list
    // reads each one as it inserts it. The next block's items are asked for while the list
    // inserts the current one.
    const std::size_t total = nuevo.size();
    QList<QTreeWidgetItem*> trozo;
    trozo.reserve(bloque);
    for (std::size_t j = 0; j < std::min(total, bloque); ++j)
        traer(fuera.at(nuevo[j]));
    for (std::size_t a = 0; a < total; a += bloque) {
        const std::size_t b = std::min(total, a + bloque);
        trozo.clear();
        for (std::size_t j = a; j < b; ++j)
            trozo.append(fuera.at(nuevo[j]));
        for (std::size_t j = b; j < std::min(total, b + bloque); ++j)
            traer(fuera.at(nuevo[j]));
        calentar(trozo);
        lista->addTopLevelItems(trozo);
    }
    if (actual)
        lista->setCurrentItem(actual, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : seleccion)
        item->setSelected(true);
    lista->blockSignals(senales);
}

} // namespace q
