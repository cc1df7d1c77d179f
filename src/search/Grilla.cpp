/*
 * Reads a form's grid columns and maps a caption back to its field. fncColumnasGrilla takes each
 * column's caption and data field from the model's header roles and its visibility from the view.
 * The other two functions work on that list only.
 */
#include "search/Grilla.h"

#include "search/Criterios.h"
#include "search/ModeloPagina.h"

#include "platform/vb/Error.h"

#include <QTableView>

namespace q {

std::optional<std::vector<ColumnaGrilla>> fncColumnasGrilla(QWidget* formulario, const QString& nombre)
{
    if (!formulario)
        return std::nullopt;
    auto* grilla = formulario->findChild<QTableView*>(nombre);
    // A grid with no model counts as no grid.
    if (!grilla || !grilla->model())
        return std::nullopt;
    std::vector<ColumnaGrilla> columnas;
    const QAbstractItemModel* m = grilla->model();
    for (int c = 0; c < m->columnCount(); ++c)
        columnas.push_back({m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                            m->headerData(c, Qt::Horizontal, ModeloPagina::DataFieldRole).toString(),
                            !grilla->isColumnHidden(c)});
    return columnas;
}

QStringList fncCaptionsBuscables(const std::vector<ColumnaGrilla>& columnas, const db::Recordset& rst)
{
    QStringList captions;
    for (const ColumnaGrilla& c : columnas) {
        // Hidden and unbound columns are skipped before the field look-up, so they never throw.
        if (!c.Visible || c.DataField.isEmpty())
            continue;
        const int i = rst.fieldIndex(c.DataField);
        if (i < 0)
            throw vb::Error(vb::errItemNotFound);
        if (fncColumnaBuscable(rst.field(i).type))
            captions << c.Caption;
    }
    return captions;
}

QString fncCampoDeCaption(const std::vector<ColumnaGrilla>& columnas, const QString& caption)
{
    for (const ColumnaGrilla& c : columnas)
        if (c.Visible && c.Caption == caption)
            return c.DataField;
    // With ModeloPagina the captions are the field names, so this fallback then still names the
    // field.
    return caption;
}

} // namespace q
