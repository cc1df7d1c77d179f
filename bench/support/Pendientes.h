#pragma once
// The follow-up benchmarks' data: the demo with a generated insurer catalog in which a number of
// the lines pending in audit are the demo operator's, and that operator logged in. Header only.
#include "platform/db/Recordset.h"
#include "refdb/Archivo.h"
#include "refdb/RefDb.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <memory>

namespace bench {

struct Pendientes {
    static constexpr int kObraSocial = 40;
    static constexpr int kOperador = 101; // the demo operator 1 in an insurer catalog
    static inline const QString kCatalogo = QStringLiteral("bdOS40");
    static inline const QString kProcedimiento = QStringLiteral("NORQ.pr_AutPenSinResGrilla");

    std::unique_ptr<QTemporaryDir> dir = refdb::carpetaTemporal();

    // `lineas` order lines generated, `pendientes` of those pending in audit made the operator's
    // ambulatory ones.
    Pendientes(int lineas, int pendientes)
    {
        refdb::registrarProcedimientos();
        refdb::crearDemo(dir->path());
        refdb::generar(dir->path(), kCatalogo, lineas);
        refdb::Archivo base(refdb::archivoCatalogo(dir->path(), kCatalogo), refdb::Archivo::Modo::Existente);
        base.exec(QStringLiteral("DELETE FROM Consumo WHERE nro_operador = %1 AND estado = 9").arg(kOperador));
        base.exec(QStringLiteral("UPDATE Consumo SET nro_operador = %1, Clase = 0 WHERE Consumo_ID IN (SELECT "
                                 "Consumo_ID FROM Consumo WHERE estado = 9 ORDER BY Consumo_ID LIMIT %2)")
                      .arg(kOperador)
                      .arg(pendientes));
        base.exec(QStringLiteral("ANALYZE"));

        q::Estado& e = q::estado();
        e.gConexionBase = e.gConexionOS = e.gConexion =
            refdb::cadenaConexion(dir->path(), refdb::kCatalogoPrincipal);
        e.gFechaServidor = QDateTime(QDate(2024, 5, 15), QTime(10, 30));
        q::fncLogin(1001, QStringLiteral("demo"));
        q::prdCargaOperadorLogin();
        q::prdCargaObrasSociales();
    }
    // The insurer catalog's connection string.
    QString catalogo() const { return refdb::cadenaConexion(dir->path(), kCatalogo); }
};

// The baseline's rows: the first `campos` values of each record, as texts, one bare item a record.
inline QList<QTreeWidgetItem*> itemsDeTexto(db::Recordset& rst, int campos)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(rst.recordCount());
    for (rst.moveFirst(); !rst.eof(); rst.moveNext()) {
        QStringList textos;
        textos.reserve(campos);
        for (int c = 0; c < campos; ++c)
            textos << rst.value(c).toString();
        items << new QTreeWidgetItem(textos);
    }
    return items;
}

} // namespace bench
