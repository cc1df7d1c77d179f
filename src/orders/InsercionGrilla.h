#pragma once
// The lines of a grid stored as rows of a table: every column whose Tag names the table goes to the
// field it names, converted by the type the database reports for that field. The writers of
// orders and of vouchers share it.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidgetItem;

namespace q {

class ListView;

class InsercionGrilla {
public:
    // Reads the table's fields on `cnn` with an empty select: vb::Error(-1, "Error en <tabla>") when
    // it cannot; 3265 naming the field when a column names one the table lacks. `fijos` are fields
    // every row receives from the caller, first in the statement. A field that two columns name takes
    // the later column, as assigning it twice would.
    InsercionGrilla(db::Connection& cnn, const ListView& grilla, const QString& tabla,
                    const QStringList& fijos = {});

    // Inserts `item`'s line; `valoresFijos` in the order of `fijos`. A cell the field refuses throws
    // vb::Error with " Cpo: " and the field's name after its description.
    void inserta(const QTreeWidgetItem* item, const db::Params& valoresFijos = {});

private:
    struct Destino {
        int columna;
        int campo; // index into the statement's fields
    };
    db::Connection& cnn_;
    const ListView& grilla_;
    std::vector<int> tipos_;    // ADO type per statement field
    std::vector<QString> nombres_;
    std::vector<Destino> destinos_;
    int fijos_ = 0;
    QString sql_;
};

} // namespace q
