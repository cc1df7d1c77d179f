#pragma once
// Sorting a list view by one column as numbers, dates or text (the column-click handlers of
// the follow-up lists call it).
namespace q {

class ListView;

// columna is 1-based (1 or less: the item's own text; k: sub-item k - 1); tipo 0 number, 1 text,
// 2 date, any other text; orden 0 ascending, 1 descending. Rows with equal keys keep their
// order; the cells, tags, checks, selection and current row are kept. A column the list does not
// have leaves the rows as they are.
void prdOrdenaLtw(ListView* lista, int columna, int tipo, int orden);

} // namespace q
