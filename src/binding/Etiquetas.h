#pragma once
// Tag conventions of the bound controls (TagCampo), of the windows (TagFormulario), and the ways
// the routines cut the code out of a code-and-description item (ItemCombo). Plain values only.
#include <QString>

namespace q {

// TagCampo: a control belongs to `tabla` when its Tag is not empty, holds "." and, upper-cased,
// contains the upper-cased table name followed by ";" anywhere (a plain substring test).
bool tagLigado(const QString& tag, const QString& tabla);
// The column named by a TagCampo: everything after its first ".", as written.
QString campoDeTag(const QString& tag);

// TagFormulario "<Tabla>;<id>": the table is the text before the first ";" (unchanged), the id
// the leading number of the rest as a 32-bit integer (0 = a new row). posTag is the 1-based
// position of the first ";" (0 = the window is bound to no table).
struct TagFormulario {
    int posTag = 0;
    QString tabla;
    int id = 0;
    bool ligado() const { return posTag > 0; }
    QString clave() const { return tabla.trimmed() + QStringLiteral("_ID"); }
};
TagFormulario leeTagFormulario(const QString& tag);

// The cut rules for an item "<código> - <descripción>"; each routine family cuts its own way.
QString codigoEscritor(const QString& item); // before the first "-" from the 2nd char, trimmed; "0" when none
QString codigoListaEscritor(const QString& item); // before the first "-", trimmed; "0" when none
QString codigoCargador(const QString& item);      // before the first "- ", trimmed; "" when none
QString codigoBusqueda(const QString& item);      // before the first "-", trimmed; "" when none

} // namespace q
