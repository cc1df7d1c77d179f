#include "ui/prdOrdenaLtw.h"

#include "ui/ListView.h"
#include "ui/OrdenFilas.h"

#include <QHeaderView>
#include <algorithm>

namespace q {

void prdOrdenaLtw(ListView* lista, int columna, int tipo, int orden)
{
    if (!lista)
        return;
    const int col = std::max(columna, 1) - 1;
    if (col >= lista->columnCount())
        return;
    QTreeWidgetItem* raiz = lista->invisibleRootItem();
    const int n = raiz->childCount();
    std::vector<orden::Clave> claves;
    claves.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        claves.push_back(orden::clave(raiz->child(i)->text(col), tipo, col == 0));
    const std::vector<int> nuevo = orden::ordenClaves(claves, orden);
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
    QList<QTreeWidgetItem*> filas = raiz->takeChildren();
    QList<QTreeWidgetItem*> ordenadas;
    ordenadas.reserve(filas.size());
    for (const int i : nuevo)
        ordenadas.append(filas.at(i));
    lista->addTopLevelItems(ordenadas);
    if (actual)
        lista->setCurrentItem(actual, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : seleccion)
        item->setSelected(true);
    lista->blockSignals(senales);
}

} // namespace q
