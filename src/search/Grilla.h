#pragma once
// What the search, filter and sort dialogs read of the browser's grid: the columns, in order,
// with their caption, data field and whether they are shown. The grid is found by name among the
// controls of gFormGrilla.
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace q {

struct ColumnaGrilla {
    QString Caption;
    QString DataField;
    bool Visible = true;
};

// Empty optional when the window holds no grid of that name.
std::optional<std::vector<ColumnaGrilla>> fncColumnasGrilla(QWidget* formulario, const QString& nombre);

// The captions the dialogs offer: visible columns bound to a field of `rst` that is neither a long
// text nor a long binary. A column bound to a field `rst` lacks throws vb::Error 3265.
QStringList fncCaptionsBuscables(const std::vector<ColumnaGrilla>& columnas, const db::Recordset& rst);

// The data field of the first visible column with that caption; the caption itself when none.
QString fncCampoDeCaption(const std::vector<ColumnaGrilla>& columnas, const QString& caption);

} // namespace q
