#pragma once
// The texts the browser's dialogs build for the record set: filter clauses and their Spanish
// description (frmFiltro), the search criterion (frmBusca) and the sort text (frmClasif).
// Values go into the record set's criteria grammar, never into SQL; a quote inside a text value is
// doubled so that it stays inside its quotes.
#include <QString>
#include <QStringList>

namespace q {

enum class ClaseColumna { Texto, Fecha, FechaHora, Moneda, Booleano, Otra };

// By the ADO type of the column's field: text 200/202/129, date 7, timestamp 135, money 6,
// boolean 11, anything else "other".
ClaseColumna fncClaseColumna(int tipoAdo);
// Long text (201) and long binary (205) are never offered.
bool fncColumnaBuscable(int tipoAdo);

// One condition of the filter dialog. `enlace`: 0 the blank (final condition), 1 "o", 2 "y".
struct CondicionFiltro {
    QString clausula;    // appended to the filter text
    QString descripcion; // appended to the description
    QString valor;       // the value box afterwards (a final boolean condition rewrites it)
};
CondicionFiltro fncCondicionFiltro(ClaseColumna clase, const QString& campo, const QString& caption,
                                   const QString& operador, const QString& valor, int enlace);

// The search dialog's criterion piece for one condition (always the final one).
QString fncCriterioBusca(ClaseColumna clase, const QString& campo, const QString& operador, QString& valor);

// The sort text: fields joined by ", ", each followed by " desc" when descending; the keys
// ("+ campo" / "- campo") into `claves`.
struct ClaveOrden {
    QString campo;
    bool descendente = false;
};
QString fncTextoOrden(const std::vector<ClaveOrden>& orden, QStringList* claves = nullptr);

} // namespace q
