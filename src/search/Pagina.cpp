/*
 * fncCopiaPagina copies up to 25 rows, from the source's current row onward, into a new record set
 * with the same fields. It then puts the source back on the page it was on. fncPaginado turns a
 * paging key into the page to show and the new record counter.
 */
#include "search/Pagina.h"

#include <algorithm>

namespace q {

db::RecordsetPtr fncCopiaPagina(const db::RecordsetPtr& origen)
{
    if (!origen || origen->bof() || origen->eof())
        return nullptr;
    // The page is read before setPageSize changes the paging; a page below 1 counts as 1.
    const int p = std::max(origen->absolutePage(), 1);
    origen->setPageSize(kTamPagina);
    auto copia = std::make_shared<db::Recordset>();
    for (int i = 0; i < origen->fieldCount(); ++i) {
        const db::FieldInfo& f = origen->field(i);
        copia->appendField(f.name, f.type, f.definedSize);
    }
    copia->reserveRows(kFilasPagina);
    // Copying stops after 25 rows or at the source's end, so a page near the end has fewer rows.
    for (int n = 0; n < kFilasPagina && !origen->eof(); ++n) {
        std::vector<QVariant> fila;
        fila.reserve(static_cast<std::size_t>(origen->fieldCount()));
        for (int i = 0; i < origen->fieldCount(); ++i)
            fila.push_back(origen->value(i));
        copia->appendRow(std::move(fila));
        origen->moveNext();
    }
    copia->moveFirst();
    // The source is set back on its page, held to 1..pageCount: page 5 of a set that now has 3
    // pages becomes 3.
    origen->setAbsolutePage(std::min(p, std::max(origen->pageCount(), 1)));
    return copia;
}

// Example with 60 records and counter 25: ">" gives counter 50, and again min(75, 60) = 60. "<"
// from 60 gives max(35, 25) = 35. An unknown key gives page 0 and leaves the counter unchanged.
Paginado fncPaginado(const QString& clave, const db::Recordset& total, int contador)
{
    const int registros = total.recordCount();
    const QString k = clave.trimmed();
    Paginado r{0, contador};
    if (k == QStringLiteral("|<<")) {
        r.destino = 1;
        r.contador = std::min(kFilasPagina, registros);
    } else if (k == QStringLiteral("<")) {
        r.destino = total.absolutePage() - 1;
        r.contador = std::max(contador - kFilasPagina, kFilasPagina);
    } else if (k == QStringLiteral(">")) {
        r.destino = total.absolutePage() + 1;
        r.contador = std::min(contador + kFilasPagina, registros);
    } else if (k == QStringLiteral(">>|")) {
        r.destino = total.pageCount();
        r.contador = registros;
    }
    return r;
}

} // namespace q
