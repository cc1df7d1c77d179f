#pragma once
// Whether a peer's answer says what its caller reads. A call answered with status 200 can still
// bring a SOAP fault, an empty document, a page of something else or a field of another kind; such
// an answer is a failed call, never a refusal, a "nobody" or an identification. One reader serves
// every call: the caller names the fields it reads and gets back why the answer lacks them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace q::web {

// A field the caller reads by name (case ignored) and what its value must be.
struct Campo {
    enum Clase {
        Texto, // a JSON string; any text of an XML leaf
        Dato,  // a JSON string or number; any text of an XML leaf
        Lleno, // a text that is not blank
    };
    QString nombre;
    Clase clase = Texto;
};
using Campos = std::vector<Campo>;

// "el servicio respondió con una falla: " and what the SOAP fault says (web::razonFault); empty
// when the answer is no fault.
QString textoFault(const QByteArray& respuesta);

// Why a JSON answer does not carry `campos`; empty when it does. The fields are looked up in the
// object the answer is, in the first element of the list it is or, when the object lacks the first
// field, in the first object (or first element of a list) under one of its keys: the shapes the
// insurers' procedures read. An empty list carries nobody and lacks nothing. Reasons: a fault's own
// text, an empty answer or object, a text that is not JSON, a missing field, a field of another kind.
QString faltaEnJson(const QString& respuesta, const Campos& campos);

// The same over named texts (the leaves of an XML answer, names as the caller compares them).
QString faltaEnHojas(const QStringList& nombres, const QStringList& textos, const Campos& campos);
// The text of the first leaf of that name (case and surrounding blanks ignored); none when missing.
std::optional<QString> valorEnHojas(const QStringList& nombres, const QStringList& textos, const QString& nombre);

// An answer that is not in the format of the service's data (a page, a plain text): said so, with
// the sentence the server wrote when it wrote one (web::razonDelCuerpo), as a status other than 200
// quotes it.
QString ilegible(const QByteArray& respuesta, const QByteArray& tipo = {});

struct Respuesta;

// Why an answer says, in its own words, that the call failed (web::leeDicho): a SOAP fault, an HTML
// error page, a JSON failure ({"error":1}, {"success":false}) or a text that opens as an error report
// ("Error: ...", "No se pudo ..."). Empty when it does not say so: an empty body, {"error":0} and any
// other answer go to the caller as they came. Every call reads its answer of status 200 here.
QString fallaDicha(const Respuesta& r);

} // namespace q::web
