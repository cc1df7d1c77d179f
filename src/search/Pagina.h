#pragma once
// The record browser's page: up to 25 rows of the full result copied into a detached in-memory set
// (page size 24, so the last row of a page is the first of the next), and the paging that moves
// over the full result under its filter.
#include "platform/db/Recordset.h"

namespace q {

inline constexpr int kTamPagina = 24;
inline constexpr int kFilasPagina = 25;

// nullptr when the source has no current row. The source is left on the first row of its page.
db::RecordsetPtr fncCopiaPagina(const db::RecordsetPtr& origen);

// The paging keys "|<<", "<", ">", ">>|": the page to show (outside 1..PageCount nothing is shown)
// and the record counter, moved and held to its bounds whatever happens to the page.
struct Paginado {
    int destino = 0;
    int contador = 0;
};
Paginado fncPaginado(const QString& clave, const db::Recordset& total, int contador);

} // namespace q
