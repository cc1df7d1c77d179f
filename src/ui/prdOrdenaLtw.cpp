#include "ui/prdOrdenaLtw.h"

#include "ui/ListView.h"
#include "ui/OrdenFilas.h"

#include <QHeaderView>
#include <algorithm>

namespace q {

namespace {

// Brings a block of items into the cache before the list goes through them one at a time: the
// item's own memory by hint, its private part by reading something kept there. The misses then
// overlap instead of following one another.
int calentar(const QTreeWidgetItem* const* items, qsizetype cuantos)
{
    for (qsizetype j = 0; j < cuantos; ++j) {
        const char* p = reinterpret_cast<const char*>(items[j]);
        for (std::size_t o = 0; o < sizeof(QTreeWidgetItem); o += 64)
            __builtin_prefetch(p + o);
        __builtin_prefetch(p + sizeof(QTreeWidgetItem) - 1);
    }
    int politica = 0;
    for (qsizetype j = 0; j < cuantos; ++j)
        politica |= int(items[j]->childIndicatorPolicy());
    return politica;
}

constexpr qsizetype bloque = 512;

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
    // reads each one as it inserts it.
    QList<QTreeWidgetItem*> trozo;
    trozo.reserve(bloque);
    for (std::size_t a = 0; a < nuevo.size(); a += std::size_t(bloque)) {
        trozo.clear();
        for (std::size_t j = a; j < std::min(nuevo.size(), a + std::size_t(bloque)); ++j)
            trozo.append(fuera.at(nuevo[j]));
        calentar(trozo.constData(), trozo.size());
        lista->addTopLevelItems(trozo);
    }
    if (actual)
        lista->setCurrentItem(actual, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : seleccion)
        item->setSelected(true);
    lista->blockSignals(senales);
}

} // namespace q
