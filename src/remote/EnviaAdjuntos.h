#pragma once
// fncEnviaAdjuntos: the pending attachments of an order in one multipart/form-data POST to the
// maker's upload page, the order number in the query string.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace q {

// The Content-Type of an extension (any case); empty when the upload does not take it.
QByteArray tipoContenidoAdjunto(const QString& extension);

// The text's bytes in the single-byte code page the upload's headers are written in, the Windows
// code page the maker's page reads (Windows-1252: Latin-1 with "€", "–", curly quotes ... in 0x80 to
// 0x9F); a character outside it goes as "?".
QByteArray fncABytes(const QString& texto);
// The characters of `texto` that code page cannot hold, each once, in the order they appear.
QString fueraDePaginaWindows(const QString& texto);
// Why the file `ruta` cannot be sent when its name holds such characters; empty when it can.
QString nombreNoAdmitido(const QString& ruta);

// "------" and the 32 hex digits of a new GUID: 38 characters.
QByteArray nuevoLimiteMultiparte();

struct ParteAdjunta {
    QString nombre;     // last component of the path
    QByteArray tipo;    // Content-Type
    QByteArray contenido;
};

// The body: for each part "--B", the Content-Disposition line (name "file<i>", or "mail" without
// multipart; the file name with '"', CR and LF percent-encoded), "Content-Type: ", a blank line,
// the bytes and CRLF; then "--B--".
QByteArray cuerpoMultiparte(const std::vector<ParteAdjunta>& partes, const QByteArray& limite,
                            bool multipartSN = true);

// Sends every file of `archivos` (paths joined by ";", ListaAdjuntos) to
// /modulos/autorizaciones/save_img.php?<consulta> with the headers Content-Type, claveapi,
// cod_obsoc and Content-Length; build `consulta` with web::formulario. Returns the answer trimmed
// and upper-cased when the page took the files: status 200 and a body that does not say it failed
// (web::fallaDicha: an empty body and {"error":0} included).
// Nothing is sent when a file is missing, cannot be read, has an extension outside the table or a
// name the code page cannot hold;
// then, and when the upload fails (no answer, the time-out, a status other than 200, an answer that
// says it failed), the operator is told which files were not sent and why, ErrorProceso holds the
// reason, and the result is empty.
// The list itself is left as it is: emptying it is the caller's step.
// An empty list posts `consulta` as a form to /modulos/enviamail/envia_raw.php and returns the
// first 50 characters of its answer.
QString fncEnviaAdjuntos(const QString& consulta, const QString& claveApi, const QString& codObSoc,
                         const QString& archivos, bool multipartSN);
// The same, telling an upload that failed (nullopt; the operator has been told) from one whose
// page answered an empty text.
std::optional<QString> enviaAdjuntos(const QString& consulta, const QString& claveApi, const QString& codObSoc,
                                     const QString& archivos, bool multipartSN);

} // namespace q
