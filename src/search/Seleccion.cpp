/*
 * Turns the current row of a page into the program-wide pick and into a filter for that row, in
 * one pass over its fields. Each field's name and value are added to the two lists, key fields
 * matched by name fill gCpoID1..4, and each non-Null value of a type that narrows adds one
 * condition.
 */
#include "search/Seleccion.h"

#include "startup/Datos.h"
#include "startup/Estado.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace q {

QString prdSeleccionaRegistro(const db::RecordsetPtr& pagina, const CamposClave& claves)
{
    Estado& e = estado();
    e.gCamposSel.clear();
    e.gValoresSel.clear();
    e.gCamposSelLista.clear();
    e.gValoresSelLista.clear();
    // With no current row the lists stay empty and gCpoID1 is emptied, while gCpoID2..4 keep what
    // they held.
    if (!pagina || pagina->eof() || pagina->bof()) {
        e.gCpoID1.clear();
        return {};
    }
    QString* const destinos[4] = {&e.gCpoID1, &e.gCpoID2, &e.gCpoID3, &e.gCpoID4};
    QStringList condiciones;
    for (int i = 0; i < pagina->fieldCount(); ++i) {
        const db::FieldInfo& f = pagina->field(i);
        const QVariant v = pagina->value(i);
        e.gCamposSelLista << f.name;
        e.gValoresSelLista << vb::CStr(fncSiNulo(v, false));
        // A Null value is listed, as a blank, but neither fills a key nor adds a condition.
        if (vb::isNull(v))
            continue;
        // Key names are compared trimmed and case-blind, and a blank name matches nothing. A key
        // whose field the row lacks keeps its earlier value.
        for (std::size_t k = 0; k < claves.nombres.size(); ++k)
            if (!vb::Trim(claves.nombres[k]).isEmpty() &&
                vb::UCase(vb::Trim(claves.nombres[k])) == vb::UCase(vb::Trim(f.name)))
                *destinos[k] = vb::CStr(v);
        // Dates, booleans and bytes narrow nothing; a text is compared with its quotes doubled so
        // that a quote inside it cannot end the text.
        if (f.type == db::adDate || f.type == db::adBoolean || f.type == 128)
            continue;
        const bool esTexto = f.type == db::adChar || f.type == db::adVarChar || f.type == db::adVarWChar ||
                             f.type == db::adLongVarWChar;
        QString t = vb::CStr(v);
        if (esTexto)
            t = u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
        // Only a non-text value can be blank here: an empty text already reads '' and still adds
        // [Campo] like ''.
        if (vb::Trim(t).isEmpty())
            continue;
        // Example: a varchar O'Neil gives [Nombre] like 'O''Neil', and a number gives [Importe] =
        // 3. A long text is compared with = even though it is quoted.
        const bool like = esTexto && f.type != db::adLongVarWChar;
        condiciones << u'[' + f.name + u']' + (like ? QStringLiteral(" like ") : QStringLiteral(" = ")) + t;
    }
    // The separator is trimmed first, so a separator of blanks joins the items with nothing
    // between them.
    const QString sep = vb::Trim(e.gSeparadorSel);
    e.gCamposSel = e.gCamposSelLista.join(sep);
    e.gValoresSel = e.gValoresSelLista.join(sep);
    return condiciones.join(QStringLiteral(" AND "));
}

} // namespace q
