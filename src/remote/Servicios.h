#pragma once
// What the maker's service routines share: the request headers, the error pair a failed call
// leaves, and the message a failure shows.
#include "binding/Campos.h"
#include "remote/Web.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace q::web {

// A header value as the peer must receive it: blanks trimmed (as the program always sent it) and
// line breaks and other control characters dropped, so that no value can add a header of its own.
QByteArray valorEncabezado(const QString& valor);

// Content-Type, claveapi and cod_obsoc, in that order.
Encabezados encabezadosFormulario(const QString& claveApi, const QString& codObSoc);

// ErrorProceso after a call that brought no usable answer: the status of an answer other than 200
// (or -1 without one), " - ", the service and what failed.
void fijaErrorWeb(const QString& servicio, const Respuesta& r);
void fijaErrorWeb(const QString& servicio, const QString& motivo);

// After the stored procedure that evaluates a service's answer `respuesta` brought no row:
// ErrorProceso says why: the answer could not be read, quoting the server when it answered a plain
// text or a page (web::ilegible), else with the procedure's own message when the procedure failed
// on it; no result otherwise.
void fijaFallaEvaluacion(const QString& servicio, const QString& respuesta);

// What the window takes from a field of that procedure's row. A field it decides by, or stores,
// shows or prints, needs a value: blank (as a Null reads) is none. An order number needs a number
// above 0. The words that go with a verdict already given by another field only need the field.
enum class Lectura { Valor, NroOrden, Palabras };
struct DatoLeido {
    QString nombre;
    Lectura lectura = Lectura::Valor;
};

// After that procedure gave its row: whether the row holds every field of `leidos` as its reading
// needs it, matched by name as fncValorCampo matches it (case ignored, as ADO does). A row without
// one, or with one that holds no value, is no evaluation: ErrorProceso then names the service and
// the field.
bool fncFilaEvaluada(const LectorCampos& fila, const QString& servicio, const std::vector<DatoLeido>& leidos);

// A failure the operator reads: `mensaje`, a blank line and the reason ErrorProceso holds (the
// service and what failed) as a sentence; `mensaje` alone when ErrorProceso is clear.
QString conMotivo(const QString& mensaje);

// The reason alone, as a sentence, for a message that names the service itself: ErrorProceso after
// a failed call of `servicio` without its number and the service's name; empty when it is clear.
QString motivoDe(const QString& servicio);

// The first letter in upper case, for a reason that starts a sentence of a message.
QString oracion(const QString& motivo);

} // namespace q::web
