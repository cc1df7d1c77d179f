/*
 * Builds the record set's filter, search and sort texts from a column's class, an operator and the
 * value as typed. fncClaseColumna turns the field's ADO type into the class that decides how the
 * value is written. Text is quoted with inner quotes doubled, and "=" becomes a prefix Like. Dates
 * go between # or quotes. Booleans become True or False, and numbers and money are checked with
 * parseNumber and left unquoted. In both builders, an empty value or "nulo" becomes a null test;
 * fncCondicionFiltro also writes the Spanish description and the link word, while fncCriterioBusca
 * always writes the final condition.
 */
#include "search/Criterios.h"

#include "platform/db/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace q {

namespace {

// "Falso" as typed, and "False" as a boolean cell reads (the quick filter copies the cell's text).
QString booleano(const QString& v)
{
    // Example: " falso " trims and upper-cases to "FALSO" and gives "False"; any other text, "0"
    // or "no" included, gives "True".
    const QString u = vb::UCase(vb::Trim(v));
    return u == QStringLiteral("FALSO") || u == QStringLiteral("FALSE") ? QStringLiteral("False") : QStringLiteral("True");
}

bool esNulo(const QString& v)
{
    // An empty text, or "nulo" in any case with spaces around it, stands for the null value.
    return v.isEmpty() || vb::LCase(vb::Trim(v)) == QStringLiteral("nulo");
}

QString citado(QString v)
{
    // Example: O'Brien becomes O''Brien, so the value cannot close the single quotes the builders
    // put around it.
    return v.replace(u'\'', QStringLiteral("''"));
}

// A value for a number or money column goes into the criterion unquoted, so it must be a number:
// any other text could add conditions of its own ("1 or Edad > 0").
const QString& numerico(const QString& v)
{
    // A text parseNumber rejects throws a type mismatch, so no criterion is returned and the
    // caller gets the vb::Error.
    if (!vb::parseNumber(v))
        throw vb::Error(vb::errTypeMismatch);
    return v;
}

} // namespace

ClaseColumna fncClaseColumna(int tipoAdo)
{
    switch (tipoAdo) {
    case db::adVarChar:
    case db::adVarWChar:
    case db::adChar:
        return ClaseColumna::Texto;
    case db::adDate:
        return ClaseColumna::Fecha;
    case db::adDBTimeStamp:
        return ClaseColumna::FechaHora;
    case db::adCurrency:
        return ClaseColumna::Moneda;
    case db::adBoolean:
        return ClaseColumna::Booleano;
    // Any type not listed, numeric types included, is Otra and is written as a checked number.
    default:
        return ClaseColumna::Otra;
    }
}

bool fncColumnaBuscable(int tipoAdo)
{
    // Grilla uses this to leave long text and long binary columns out of the captions offered.
    return tipoAdo != db::adLongVarChar && tipoAdo != db::adLongVarBinary;
}

CondicionFiltro fncCondicionFiltro(ClaseColumna clase, const QString& campo, const QString& caption,
                                   const QString& operador, const QString& valor, int enlace)
{
    // An enlace of 0 or less marks the final condition, which gets no link word. `l` ends the
    // clause and `w` ends the description; with enlace 2 they are "and" and "y ".
    const bool final = enlace <= 0;
    const QString l = enlace == 2 ? QStringLiteral("and") : enlace == 1 ? QStringLiteral("or") : QStringLiteral(" ");
    const QString w = enlace == 2 ? QStringLiteral("y") : enlace == 1 ? QStringLiteral("o") : QString();
    const QString prefijo = u' ' + campo + u' ';
    CondicionFiltro r;
    r.valor = valor;
    if (esNulo(valor)) {
        // Any operator other than "=" gives the not-null form: "<" with "nulo" is described as "No
        // Nulo".
        const bool igual = operador == QStringLiteral("=");
        r.descripcion = u' ' + caption + u' ' + (igual ? QStringLiteral(" Es Nulo ") : QStringLiteral(" No Nulo ")) +
                        u' ' + (final ? QString() : w + u' ');
        // The final null condition is written "= Null" or "<> Null"; one followed by another uses
        // "Is Null" or "Is Not Null".
        if (final)
            r.clausula = prefijo + (igual ? QStringLiteral(" = Null ") : QStringLiteral(" <> Null ")) + l;
        else
            r.clausula = prefijo + (igual ? QStringLiteral(" Is Null ") : QStringLiteral(" Is Not Null ")) + l;
        return r;
    }
    // A yes/no value is written unquoted, so every condition takes it through the boolean rule: as
    // typed, "1 or Edad > 0" would add a condition of its own. Only the final one rewrites the box.
    const QString v = clase == ClaseColumna::Booleano ? booleano(valor) : valor;
    if (final)
        r.valor = v;
    // The description shows the value as typed.
    r.descripcion = u' ' + caption + u' ' + operador + u' ' + valor + u' ' + (final ? QStringLiteral("  ") : w + u' ');
    switch (clase) {
    case ClaseColumna::Texto:
        // With "=", a text becomes a prefix match: "Pe" matches every value starting with Pe.
        if (operador == QStringLiteral("="))
            r.clausula = prefijo + QStringLiteral("Like '") + citado(v) + QStringLiteral("%'") + l;
        else
            r.clausula = prefijo + operador + QStringLiteral(" '") + citado(v) + QStringLiteral("' ") + l;
        break;
    case ClaseColumna::Fecha:
    case ClaseColumna::FechaHora:
        // A value IsDate rejects leaves the clause empty, so the condition adds nothing to the
        // filter, while its description was already written.
        if (vb::IsDate(v)) {
            const QDateTime d = vb::CDate(v);
            if (clase == ClaseColumna::Fecha)
                r.clausula = prefijo + operador + QStringLiteral(" #") + vb::Format(d, QStringLiteral("yyyy/mm/dd")) +
                             QStringLiteral("# ") + l;
            else
                r.clausula = prefijo + operador + QStringLiteral(" '") +
                             vb::Format(d, QStringLiteral("dd/mm/yyyy hh:mm:ss")) + QStringLiteral("' ") + l;
        }
        break;
    case ClaseColumna::Moneda:
        // The final condition compares the field itself. A linked one compares ccur(format(campo,
        // '0.00')), which is the field rounded to two decimals. Both check the value with
        // numerico.
        r.clausula = final ? u' ' + campo + operador + u' ' + numerico(v) + u' ' + l
                           : QStringLiteral(" ccur(format(") + campo + QStringLiteral(", '0.00')) ") + operador + u' ' +
                                 numerico(v) + u' ' + l;
        break;
    case ClaseColumna::Booleano:
        r.clausula = prefijo + operador + u' ' + v + u' ' + l;
        break;
    case ClaseColumna::Otra:
        r.clausula = prefijo + operador + u' ' + numerico(v) + u' ' + l;
        break;
    }
    return r;
}

QString fncCriterioBusca(ClaseColumna clase, const QString& campo, const QString& operador, QString& valor)
{
    const QString prefijo = u' ' + campo + u' ';
    const QString l = QStringLiteral(" ");
    // Unlike the final filter condition, the search criterion uses "Is Null" or "Is Not Null".
    if (esNulo(valor))
        return prefijo + (operador == QStringLiteral("=") ? QStringLiteral(" Is Null ") : QStringLiteral(" Is Not Null ")) + l;
    switch (clase) {
    case ClaseColumna::Texto:
        // The operator is trimmed here, so " = " also gives the prefix Like.
        if (vb::Trim(operador) == QStringLiteral("="))
            return prefijo + QStringLiteral("Like '") + citado(valor) + QStringLiteral("%'") + l;
        return prefijo + operador + QStringLiteral(" '") + citado(valor) + QStringLiteral("' ") + l;
    case ClaseColumna::Fecha:
    case ClaseColumna::FechaHora:
        // An unreadable date gives an empty criterion. Both date classes use # here, and FechaHora
        // adds the time.
        if (!vb::IsDate(valor))
            return {};
        return prefijo + operador + QStringLiteral(" #") +
               vb::Format(vb::CDate(valor), clase == ClaseColumna::Fecha ? QStringLiteral("yyyy/mm/dd")
                                                                         : QStringLiteral("yyyy/mm/dd hh:mm:ss")) +
               QStringLiteral("# ") + l;
    case ClaseColumna::Moneda:
        return u' ' + campo + operador + u' ' + numerico(valor) + u' ' + l;
    case ClaseColumna::Booleano:
        // `valor` is the caller's text, so it is rewritten too: "falso" comes back as "False".
        valor = booleano(valor);
        return prefijo + operador + u' ' + valor + u' ' + l;
    case ClaseColumna::Otra:
        break;
    }
    // Otra leaves the switch and is written as a checked number.
    return prefijo + operador + u' ' + numerico(valor) + u' ' + l;
}

// Example: Apellido ascending and Fecha descending give "Apellido, Fecha desc", with the keys "+
// Apellido" and "- Fecha". An empty list gives an empty text, and a null `claves` skips the keys.
QString fncTextoOrden(const std::vector<ClaveOrden>& orden, QStringList* claves)
{
    QString texto;
    for (const ClaveOrden& c : orden) {
        if (!texto.isEmpty())
            texto += QStringLiteral(", ");
        texto += c.campo;
        if (c.descendente)
            texto += QStringLiteral(" desc");
        if (claves)
            *claves << (c.descendente ? QStringLiteral("- ") : QStringLiteral("+ ")) + c.campo;
    }
    return texto;
}

} // namespace q
