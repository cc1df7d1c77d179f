#pragma once
// What the search, filter and sort dialogs read of the browser's grid: the columns, in order,
// with their caption, data field and whether they are shown. The grid is found by name among the
// controls of gFormGrilla.
#include <QString>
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

// The data field of the first visible column with that caption; the caption itself when none.
QString fncCampoDeCaption(const std::vector<ColumnaGrilla>& columnas, const QString& caption);

} // namespace q
