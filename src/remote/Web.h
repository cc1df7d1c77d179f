#pragma once
// The HTTP client of the maker's services and the insurer's SOAP service: one POST per call over
// libcurl, on a connection of its own and never sent twice (a peer that drops the connection gets
// one request and the caller a failure), with a finite time-out and a bound on the answer's size,
// both settings.
// It never shows anything; the routines of the services map its typed answer onto what their
// callers expect.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

namespace q::web {

// Request headers in the order they go on the wire.
using Encabezados = std::vector<std::pair<QByteArray, QByteArray>>;

enum class Falla {
    Ninguna,
    Direccion,     // the host setting names no valid address
    Conexion,      // the server could not be reached
    TiempoAgotado, // no complete answer within the time-out
    Excedida,      // the answer is larger than the limit
    Transporte,    // the connection broke (an answer cut short included)
};

// What came back: an HTTP answer (status and body), or the failure that kept it from coming.
struct Respuesta {
    int estado = 0; // HTTP status; 0 without an answer
    QByteArray cuerpo;
    QByteArray tipo; // Content-Type of the answer
    Falla falla = Falla::Ninguna;
    QString error; // what failed, in the operator's words; empty with an answer

    bool respondio() const { return falla == Falla::Ninguna; }
    bool ok() const { return respondio() && estado == 200; }
    // The body as text: the charset the answer names, UTF-8 otherwise.
    QString texto() const;
    // What went wrong, for a message: the failure, or the status of an answer other than 200 with
    // what that status means and the body's own words (web::leeDicho: a fault's text, a page's
    // title, a JSON message, a plain text's first line).
    QString motivo() const;
    // The reason the body gives (see web::razonDelCuerpo).
    QString razonDelCuerpo() const;
};

// What a SOAP fault (1.1 or 1.2) says: its faultstring or Reason text, else its fault code, cut
// short; empty when it says neither. Nothing when the body is no SOAP fault. The one reader of fault
// texts: every answer's fault is read here.
std::optional<QString> razonFault(const QByteArray& cuerpo);

// A reason for a message: on one line, cut short.
QString razonCorta(const QString& razon);

// What a body says of the call that brought it, in its own words: the one reader of every answer's
// words (form posts, uploads, the SOAP call, the document pages), under any status. `tipo` is the
// answer's Content-Type when known: its charset decodes the text.
struct Dicho {
    enum Forma {
        Nada,   // an empty body
        Fault,  // a SOAP fault: always a failure; its faultstring or Reason text
        Pagina, // an HTML page (by its type, or a body that opens with <!DOCTYPE html or <html): a
                // failure when its <title> or first <h1> names an HTTP error status or an error, or
                // when its text opens as an error report (PHP's "<b>Fatal error</b>: ..."); its
                // title (or that heading, or that report)
        Json,   // a JSON object or list, whatever its type says: a failure when the object's `error`
                // is true, a number or numeric text other than 0 or another text, or its `success` or
                // `ok` false; its `mensaje`, `message` or `error` text
        Texto,  // a plain text (text/plain or no type): a failure when it opens as an error report
                // ("Error: ...", "No se pudo ..."); its first line
        Otro,   // anything else (another XML document, a binary body): no words
    };
    Forma forma = Nada;
    bool falla = false;
    QString palabras; // cut short; empty when it has none
};
Dicho leeDicho(const QByteArray& cuerpo, const QByteArray& tipo = {});

// The body's own words (leeDicho), for a message; empty when it has none.
QString razonDelCuerpo(const QByteArray& cuerpo, const QByteArray& tipo = {});

// Settings of secretos.ini [Web]: the hosts ("name" or "name:port", plain HTTP), the time-out and
// the largest answer accepted.
struct Configuracion {
    QString hostFabricante;
    QString hostSOAP;
    int tiempoEsperaMs = 60'000;
    qint64 limiteBytes = 64ll * 1024 * 1024;
};
Configuracion configuracion();

// "http://" + host + camino (the path may carry "?" and a query, sent as it is). Invalid when the
// host is empty or is more than a host name and a port.
QUrl direccion(const QString& host, const QString& camino);

// One POST. The body goes as given; so does each header, in order. The whole program waits for the
// answer (esperaLlamada): no input acts meanwhile, and the caller's insurer is still installed after it.
Respuesta post(const QUrl& url, const Encabezados& encabezados, const QByteArray& cuerpo, const Configuracion& config);

// A form body or query string: name=value pairs joined by "&", each value percent-encoded (UTF-8),
// so "&", "=", "+", "%" or a blank inside a value stays inside it.
QString formulario(const std::vector<std::pair<QString, QString>>& campos);

} // namespace q::web
