/*
 * Parses tags and combo entries. A control's tag is bound to a table when it holds that table's
 * name followed by ";" and has a "."; its field is whatever follows the first ".". A window's tag
 * gives a table and a numeric id. The four code readers differ only in where they cut an entry and
 * in what they return when there is no cut.
 */
#include "binding/Etiquetas.h"

#include "binding/Conversion.h"

namespace q {

bool tagLigado(const QString& tag, const QString& tabla)
{
    return !tag.isEmpty() && tag.contains(QLatin1Char('.')) &&
           tag.toUpper().contains(tabla.toUpper() + QLatin1Char(';'));
}

QString campoDeTag(const QString& tag)
{
    const int p = tag.indexOf(QLatin1Char('.'));
    return p < 0 ? QString() : tag.mid(p + 1);
}

TagFormulario leeTagFormulario(const QString& tag)
{
    TagFormulario t;
    const int p = tag.indexOf(QLatin1Char(';'));
    // posTag is the 1-based position of the ";", or 0 when there is none: "CLI;7" gives posTag 4,
    // tabla "CLI" and id 7.
    t.posTag = p + 1;
    if (p < 0)
        return t;
    t.tabla = tag.left(p);
    t.id = static_cast<int>(redondeaEntero(val(tag.mid(p + 1)), -2147483648.0, 2147483647.0));
    return t;
}

QString codigoEscritor(const QString& item)
{
    // The search starts at index 1 so that a leading "-" of a negative code is not taken as the
    // separator: "-5 - Otro" gives "-5".
    const int p = item.indexOf(QLatin1Char('-'), 1);
    return p < 0 ? QStringLiteral("0") : item.left(p).trimmed();
}

QString codigoListaEscritor(const QString& item)
{
    const int p = item.indexOf(QLatin1Char('-'));
    return p < 0 ? QStringLiteral("0") : item.left(p).trimmed();
}

QString codigoCargador(const QString& item)
{
    const int p = item.indexOf(QLatin1String("- "));
    return p < 0 ? QString() : item.left(p).trimmed();
}

QString codigoBusqueda(const QString& item)
{
    const int p = item.indexOf(QLatin1Char('-'));
    return p < 0 ? QString() : item.left(p).trimmed();
}

} // namespace q
