/*
 * Table model over a copy of the page record set's rows. setPagina keeps the set and its field
 * list; refresca walks the set and copies each row into `filas_`. data and headerData answer only
 * from those copies, so a change of filter or sort shows only after refresca.
 */
#include "search/ModeloPagina.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

namespace q {

void ModeloPagina::setPagina(const db::RecordsetPtr& pagina)
{
    // A null page returns before any reset, so the old rows stay on the grid.
    if (!pagina)
        return;
    // The new field list gets its own reset, because the column count and headers may change;
    // refresca then resets for the rows.
    beginResetModel();
    pagina_ = pagina;
    campos_.clear();
    for (int i = 0; i < pagina->fieldCount(); ++i)
        campos_.push_back(pagina->field(i));
    endResetModel();
    refresca();
}

void ModeloPagina::refresca()
{
    beginResetModel();
    filas_.clear();
    if (pagina_) {
        db::Recordset& p = *pagina_;
        // Walking the set moves its cursor, so the position is kept. A set on row 3 returns to row
        // 3. One at EOF stays at EOF, where the loop leaves it. Otherwise it goes back to its
        // first row.
        const bool alFinal = p.eof();
        const int posicion = p.absolutePosition();
        for (p.moveFirst(); !p.eof(); p.moveNext()) {
            std::vector<QVariant> fila;
            fila.reserve(campos_.size());
            for (int i = 0; i < static_cast<int>(campos_.size()); ++i)
                fila.push_back(p.value(i));
            filas_.push_back(std::move(fila));
        }
        if (posicion > 0)
            p.setAbsolutePosition(posicion);
        else if (!alFinal && p.recordCount() > 0)
            p.moveFirst();
    }
    endResetModel();
}

int ModeloPagina::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloPagina::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(campos_.size());
}

QVariant ModeloPagina::data(const QModelIndex& index, int role) const
{
    // Only the display and alignment roles are answered.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    const int tipo = campos_[static_cast<std::size_t>(index.column())].type;
    if (role == Qt::TextAlignmentRole) {
        // These numeric ADO types are right-aligned; every other type is left-aligned.
        const bool numero = tipo == db::adCurrency || tipo == db::adDouble || tipo == db::adInteger ||
                            tipo == db::adSmallInt || tipo == db::adNumeric || tipo == db::adSingle;
        return QVariant::fromValue(Qt::Alignment(numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    const QVariant& v = filas_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    // Null shows blank, and money is formatted: 1234.5 shows as "1,234.50".
    if (vb::isNull(v))
        return QString();
    if (tipo == db::adCurrency)
        return vb::Format(v, QStringLiteral("#,##0.00"));
    return vb::CStr(v);
}

QVariant ModeloPagina::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= static_cast<int>(campos_.size()))
        return {};
    const db::FieldInfo& f = campos_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
    // The display caption and DataFieldRole both give the field name, which is why Grilla's
    // captions equal its fields.
    case DataFieldRole:
        return f.name;
    case TipoRole:
        return f.type;
    default:
        return {};
    }
}

} // namespace q
