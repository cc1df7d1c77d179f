#pragma once
// The browser grid's model: the rows of the page record set (at most 25, under the page's own
// filter and sort), read once per change. Column captions and data fields are the field names.
#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <vector>

namespace q {

class ModeloPagina : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DataFieldRole = Qt::UserRole + 1;
    static constexpr int TipoRole = Qt::UserRole + 2;

    explicit ModeloPagina(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A new page (nullptr keeps the rows shown, as the grid keeps them when a filter empties it).
    void setPagina(const db::RecordsetPtr& pagina);
    // The page's rows again, after its filter or sort changed. The page keeps its position.
    void refresca();
    const db::RecordsetPtr& pagina() const { return pagina_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    db::RecordsetPtr pagina_;
    std::vector<db::FieldInfo> campos_;
    std::vector<std::vector<QVariant>> filas_;
};

} // namespace q
