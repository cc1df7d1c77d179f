/*
 * Inserts grid lines into one table through a single parameterized INSERT built once. The
 * constructor opens an empty recordset of the table to learn field indexes, types and names. It
 * lays out the fixed fields first, then the fields of the columns whose Tag binds to the table,
 * and records in destinos_ which slot each column fills. inserta then fills the fixed values,
 * converts each bound cell with valorDeCelda for its slot's type, and executes the statement.
 */
#include "orders/InsercionGrilla.h"

#include "binding/Etiquetas.h"
#include "orders/GrabaConsumo.h"
#include "platform/vb/Error.h"
#include "ui/ListView.h"

#include <QTreeWidgetItem>
#include <algorithm>

namespace q {

namespace {

QString entreCorchetes(const QString& nombre)
{
    QString n = nombre;
    // Doubling "]" keeps odd field names intact; for example, "a]b" becomes "[a]]b]".
    return u'[' + n.replace(u']', QStringLiteral("]]")) + u']';
}

vb::Error conCampo(const vb::Error& err, const QString& campo)
{
    // The field name is appended so the reported error points at the offending field.
    return vb::Error(err.number(), err.description() + QStringLiteral(" Cpo: ") + campo);
}

} // namespace

InsercionGrilla::InsercionGrilla(db::Connection& cnn, const ListView& grilla, const QString& tabla,
                                 const QStringList& fijos)
    : cnn_(cnn), grilla_(grilla), fijos_(static_cast<int>(fijos.size()))
{
    db::RecordsetPtr vacio;
    try {
        // The condition _ID = 0 is used only to read the table's field list, types and names.
        vacio = cnn.query(QStringLiteral("SELECT *  FROM NORQ.") + tabla + QStringLiteral(" WHERE ") + tabla +
                          QStringLiteral("_ID = 0"));
    } catch (const vb::Error&) {
        // Any query failure is reported only as "Error en" followed by the table name.
        throw vb::Error(-1, QStringLiteral("Error en ") + tabla);
    }
    std::vector<int> campos;
    for (const QString& f : fijos) {
        const int campo = vacio->fieldIndex(f);
        // A fixed field missing from the table stops construction, and the error names that field.
        if (campo < 0)
            throw conCampo(vb::Error(vb::errItemNotFound), f);
        campos.push_back(campo);
    }
    for (int c = 0; c < grilla.columnCount(); ++c) {
        const QString tag = grilla.columnTag(c);
        if (!tagLigado(tag, tabla))
            continue;
        const QString nombre = campoDeTag(tag).trimmed();
        const int campo = vacio->fieldIndex(nombre);
        if (campo < 0)
            throw conCampo(vb::Error(vb::errItemNotFound), nombre);
        // Two columns bound to the same field share one slot. inserta writes them in column order,
        // so the later column's cell is the one stored.
        const auto it = std::find(campos.begin(), campos.end(), campo);
        const int k = static_cast<int>(it - campos.begin());
        if (it == campos.end())
            campos.push_back(campo);
        destinos_.push_back({c, k});
    }
    QStringList columnas, marcas;
    for (int campo : campos) {
        const db::FieldInfo& f = vacio->field(campo);
        tipos_.push_back(f.type);
        nombres_.push_back(f.name);
        columnas << entreCorchetes(f.name);
        marcas << QStringLiteral("?");
    }
    sql_ = QStringLiteral("INSERT INTO NORQ.") + tabla + QStringLiteral(" (") + columnas.join(u',') +
           QStringLiteral(") VALUES (") + marcas.join(u',') + u')';
}

void InsercionGrilla::inserta(const QTreeWidgetItem* item, const db::Params& valoresFijos)
{
    db::Params valores(tipos_.size());
    // If fewer fixed values are given than fixed fields, the rest stay null; extra values are
    // ignored.
    for (int i = 0; i < fijos_ && i < static_cast<int>(valoresFijos.size()); ++i)
        valores[static_cast<std::size_t>(i)] = valoresFijos[static_cast<std::size_t>(i)];
    for (const Destino& d : destinos_) {
        const auto k = static_cast<std::size_t>(d.campo);
        try {
            valores[k] = valorDeCelda(item->text(d.columna), tipos_[k]);
        } catch (const vb::Error& err) {
            // A conversion failure is re-thrown carrying the field name from that column's Tag.
            throw conCampo(err, campoDeTag(grilla_.columnTag(d.columna)).trimmed());
        }
    }
    cnn_.execute(sql_, valores);
}

} // namespace q
