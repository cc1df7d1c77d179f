/*
 * Checks a peer's answer against the fields its caller reads, giving back a sentence of why it
 * fails or an empty text when it passes. faltaEnJson first rules out a blank answer, a SOAP fault
 * and a text that is not a JSON object or list, then picks the object that holds the fields
 * (objetoDe) and hands falta a lookup over it. faltaEnHojas hands falta a lookup over the names
 * and texts of XML leaves instead, so both kinds of answer share one set of checks and reasons.
 * textoFault, ilegible and fallaDicha turn what the Web.h readers find in a body into the sentence
 * a failure shows.
 */
#include "remote/DatosRespuesta.h"

#include "remote/Web.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace q::web {

namespace {

// A field's value as found: whether it is a text or a number, and its text.
struct Valor {
    // texto is set for a JSON string or any leaf text, numero for a JSON number; como holds the
    // text only when texto is set, so a number reaches the checks with an empty como.
    bool texto = false;
    bool numero = false;
    QString como;
};
using Busca = std::function<std::optional<Valor>(const QString&)>;

// Fields are checked in the caller's order and the first one that fails gives the reason; an empty
// list passes. Example: {"id":5} checked for id as Texto finds a number, so the answer "no es un
// texto".
QString falta(const Busca& busca, const Campos& campos)
{
    for (const Campo& c : campos) {
        const std::optional<Valor> v = busca(c.nombre);
        if (!v)
            return QStringLiteral("la respuesta no trae el dato «%1»").arg(c.nombre);
        switch (c.clase) {
        case Campo::Texto:
            if (!v->texto)
                return QStringLiteral("el dato «%1» de la respuesta no es un texto").arg(c.nombre);
            break;
        case Campo::Dato:
            if (!v->texto && !v->numero)
                return QStringLiteral("el dato «%1» de la respuesta no es un texto ni un número").arg(c.nombre);
            break;
        case Campo::Lleno:
            // A number fails here too, as does a string of blanks only, such as "  ".
            if (!v->texto || v->como.trimmed().isEmpty())
                return QStringLiteral("el dato «%1» de la respuesta llegó vacío").arg(c.nombre);
            break;
        }
    }
    return {};
}

// A case-blind linear scan: when two keys differ only in case, the first in the object's iteration
// order is the one read.
std::optional<QJsonValue> miembro(const QJsonObject& o, const QString& nombre)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

// A list gives its first element, and an empty object when that element is not an object; a scalar
// gives an empty list and so an empty object.
QJsonObject primero(const QJsonValue& v)
{
    if (v.isObject())
        return v.toObject();
    const QJsonArray lista = v.toArray();
    return lista.isEmpty() ? QJsonObject() : lista.first().toObject();
}

// The object that holds the fields: see faltaEnJson.
QJsonObject objetoDe(const QJsonDocument& doc, const QString& campo)
{
    // Only the first element of a top-level list is ever checked.
    if (doc.isArray())
        return primero(doc.array());
    const QJsonObject o = doc.object();
    // Only the first field decides that the top object holds the fields itself.
    if (miembro(o, campo))
        return o;
    // Otherwise the first key whose value yields a non-empty object wins; when none does, the top
    // object is returned so that falta names the missing field.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (const QJsonObject dentro = primero(it.value()); !dentro.isEmpty())
            return dentro;
    return o;
}

} // namespace

QString textoFault(const QByteArray& respuesta)
{
    const std::optional<QString> razon = razonFault(respuesta);
    if (!razon)
        return {};
    return QStringLiteral("el servicio respondió con una falla: ") +
           (razon->isEmpty() ? QStringLiteral("sin descripción") : *razon);
}

QString faltaEnJson(const QString& respuesta, const Campos& campos)
{
    // Checked before parsing so that a blank answer gets its own reason rather than being called
    // unreadable.
    if (respuesta.trimmed().isEmpty())
        return QStringLiteral("el servidor respondió sin contenido");
    const QByteArray bytes = respuesta.toUtf8();
    // Looked for before the JSON parse: a SOAP fault is not JSON and would otherwise be reported
    // only as unreadable.
    if (const QString fault = textoFault(bytes); !fault.isEmpty())
        return fault;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || (!doc.isObject() && !doc.isArray()))
        return ilegible(bytes);
    // An empty list is a list of nobody: it lacks nothing, and the caller's search finds no one.
    if (campos.empty() || (doc.isArray() && doc.array().isEmpty()))
        return {};
    const QJsonObject o = objetoDe(doc, campos.front().nombre);
    // Reached for {} or for a list whose first element is not an object.
    if (o.isEmpty())
        return QStringLiteral("la respuesta llegó sin datos");
    return falta(
        [&o](const QString& nombre) -> std::optional<Valor> {
            const std::optional<QJsonValue> v = miembro(o, nombre);
            if (!v)
                return std::nullopt;
            return Valor{v->isString(), v->isDouble(), v->isString() ? v->toString() : QString()};
        },
        campos);
}

std::optional<QString> valorEnHojas(const QStringList& nombres, const QStringList& textos, const QString& nombre)
{
    // The first matching name wins; stored names are trimmed but the name sought is not. A name
    // with no text at its index counts as present with an empty text, which only Lleno rejects.
    for (qsizetype i = 0; i < nombres.size(); ++i)
        if (nombres[i].trimmed().compare(nombre, Qt::CaseInsensitive) == 0)
            return textos.value(i);
    return std::nullopt;
}

QString faltaEnHojas(const QStringList& nombres, const QStringList& textos, const Campos& campos)
{
    return falta(
        [&](const QString& nombre) -> std::optional<Valor> {
            const std::optional<QString> texto = valorEnHojas(nombres, textos, nombre);
            if (!texto)
                return std::nullopt;
            // Every leaf is text, so Texto and Dato always pass for a present leaf; only Lleno can
            // refuse one.
            return Valor{true, false, *texto};
        },
        campos);
}

QString ilegible(const QByteArray& respuesta, const QByteArray& tipo)
{
    const QString razon = razonDelCuerpo(respuesta, tipo);
    return QStringLiteral("la respuesta del servidor no se pudo leer (no tiene el formato de datos del servicio)") +
           (razon.isEmpty() ? QString() : QStringLiteral(": ") + razon);
}

QString fallaDicha(const Respuesta& r)
{
    const Dicho d = leeDicho(r.cuerpo, r.tipo);
    if (!d.falla)
        return {};
    // A fault is worded from its own reason, not from the words leeDicho took.
    if (d.forma == Dicho::Fault)
        return textoFault(r.cuerpo);
    return QStringLiteral("el servidor respondió con un error: «%1»").arg(d.palabras);
}

} // namespace q::web
