#pragma once
// The record browser's pick: the current row of its page into gCamposSel/gValoresSel (Null as one
// blank, an empty text kept empty) and the key fields it was asked for into gCpoID1..4; then the
// condition that narrows the page to that row.
#include "platform/db/Recordset.h"

#include <QString>
#include <array>

namespace q {

struct CamposClave {
    std::array<QString, 4> nombres; // NameCpoID .. NameCpoID4
};

// Returns the row's filter condition ("[Campo] like 'x' AND [Otro] = 3"), empty when there is no
// current row. The lists are emptied first.
QString prdSeleccionaRegistro(const db::RecordsetPtr& pagina, const CamposClave& claves = {});

} // namespace q
