/*
 * Sends an order's attachments to the maker's upload page, or a mail form when there are none.
 * enviaAdjuntos checks every path in turn (present, name the code page can hold, extension in
 * kTipos, readable) and reads each file whole before anything is sent, so one bad file stops the
 * whole upload. The parts then go into one multipart body with a fresh boundary, and the answer is
 * judged by its status and then by web::fallaDicha. fncABytes writes names in the single-byte code
 * page of the upload's headers; nombreNoAdmitido refuses a name that would come out with "?" in
 * it. Every refusal and failure goes through avisaNoEnviados, which sets ErrorProceso and tells
 * the operator.
 */
#include "remote/EnviaAdjuntos.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Strings.h"
#include "remote/DatosRespuesta.h"
#include "remote/Servicios.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <array>
#include <optional>
#include <utility>

namespace q {

namespace {

// Keys are lower case because the lookup lowers the extension; the count in the type has to grow
// with each entry added.
constexpr std::array<std::pair<const char*, const char*>, 18> kTipos = {{
    {"txt", "text/plain"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"png", "image/png"},
    {"doc", "application/msword"},
    {"pdf", "application/pdf"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"csv", "text/csv"},
    {"json", "application/json"},
    {"odp", "application/vnd.oasis.opendocument.presentation"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"rtf", "application/rtf"},
    {"xhtml", "application/xhtml+xml"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
}};

const QString kPaginaAdjuntos = QStringLiteral("/modulos/autorizaciones/save_img.php");
const QString kPaginaCorreo = QStringLiteral("/modulos/enviamail/envia_raw.php");
// The service name ErrorProceso gives to upload failures; the mail path uses its own.
const QString kServicio = QStringLiteral("Envío de adjuntos");

// Tells the operator that the files were not sent, naming them, and leaves the reason in ErrorProceso.
std::optional<QString> avisaNoEnviados(const QStringList& archivos, const QString& motivo)
{
    // Set before the box so the reason is already stored while the operator reads the message.
    web::fijaErrorWeb(kServicio, motivo);
    desktop::msgBox(QStringLiteral("No se enviaron los adjuntos de la orden:\n\n") + archivos.join(u'\n') +
                        QStringLiteral("\n\n") + web::oracion(motivo) + u'.',
                    desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Adjuntos"));
    // Always nullopt, so every refusal in enviaAdjuntos can be a single return of this call.
    return std::nullopt;
}

// A file name inside the quotes of Content-Disposition.
QByteArray nombreEnComillas(const QString& nombre)
{
    // Encoded first so the header holds the same bytes the page reads; then a quote, CR or LF is
    // percent-encoded so the name can neither close the quoted value nor break the header line:
    // a"b.pdf goes as a%22b.pdf.
    QByteArray bytes = fncABytes(nombre);
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return bytes;
}

} // namespace

QByteArray tipoContenidoAdjunto(const QString& extension)
{
    // Lowered so "PDF" and "pdf" give the same type.
    const QString buscada = extension.toLower();
    for (const auto& [ext, tipo] : kTipos)
        if (buscada == QLatin1String(ext))
            return QByteArray(tipo);
    // An empty type means the upload does not take the file; enviaAdjuntos refuses it.
    return {};
}

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of one character; nothing when the code page has none for it.
std::optional<char> byteWindows(char32_t u)
{
    // ASCII and 0xA0 to 0xFF have the same values as characters and as bytes, so the byte is the
    // value itself.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    // The index into the table is the byte's offset from 0x80; a zero entry is a hole that no
    // character matches.
    for (std::size_t i = 0; i < kWindows1252.size(); ++i)
        if (kWindows1252[i] != 0 && kWindows1252[i] == u)
            return static_cast<char>(0x80 + i);
    // Code points 0x80 to 0x9F end here: they are outside both ranges above and not in the table.
    return std::nullopt;
}

} // namespace

QByteArray fncABytes(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // Read by code point, so a character outside the BMP becomes one "?" rather than two.
    for (const char32_t u : texto.toUcs4())
        bytes += byteWindows(u).value_or('?');
    return bytes;
}

QString fueraDePaginaWindows(const QString& texto)
{
    QString fuera;
    for (const char32_t u : texto.toUcs4()) {
        // One code point back to a string, so a surrogate pair stays whole in the result.
        const QString c = QString::fromUcs4(&u, 1);
        if (!byteWindows(u) && !fuera.contains(c))
            fuera += c;
    }
    return fuera;
}

QString nombreNoAdmitido(const QString& ruta)
{
    // Only the last component is checked because only it goes into the Content-Disposition header.
    const QString nombre = QFileInfo(ruta).fileName();
    const QString fuera = fueraDePaginaWindows(nombre);
    if (fuera.isEmpty())
        return {};
    return QStringLiteral(
               "el nombre del archivo «%1» tiene caracteres que el servicio no admite (%2): cámbielo y "
               "adjúntelo de nuevo")
        .arg(nombre, fuera);
}

QByteArray nuevoLimiteMultiparte()
{
    // Id128 gives the 32 hex digits without braces or dashes; a new value on each call.
    return QByteArrayLiteral("------") + QUuid::createUuid().toByteArray(QUuid::Id128).toUpper();
}

QByteArray cuerpoMultiparte(const std::vector<ParteAdjunta>& partes, const QByteArray& limite, bool multipartSN)
{
    QByteArray cuerpo;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        const ParteAdjunta& p = partes[i];
        // With multipartSN the parts are named file0, file1 ... by position; without it every part
        // is named "mail".
        const QByteArray nombreParte = multipartSN ? "file" + QByteArray::number(qulonglong(i)) : "mail";
        cuerpo += "--" + limite + "\r\n";
        cuerpo += "Content-Disposition: form-data; name=\"" + nombreParte + "\"; filename=\"" +
                  nombreEnComillas(p.nombre) + "\"\r\n";
        cuerpo += "Content-Type: " + p.tipo + "\r\n";
        // The blank line ends the part's headers; the file's bytes follow unchanged.
        cuerpo += "\r\n";
        cuerpo += p.contenido;
        cuerpo += "\r\n";
    }
    // The closing delimiter goes without a trailing CRLF.
    cuerpo += "--" + limite + "--";
    return cuerpo;
}

std::optional<QString> enviaAdjuntos(const QString& consulta, const QString& claveApi, const QString& codObSoc,
                                     const QString& archivos, bool multipartSN)
{
    const web::Configuracion config = web::configuracion();
    // A list that is empty or only blanks takes the mail path: `consulta` is posted as the form
    // body.
    if (vb::Trim(archivos).isEmpty()) {
        const web::Respuesta r = web::post(web::direccion(config.hostFabricante, kPaginaCorreo),
                                           web::encabezadosFormulario(claveApi, codObSoc), consulta.toUtf8(),
                                           config);
        // This path tests respondio() where the upload tests ok(), and it shows no box: only
        // ErrorProceso says why.
        if (!r.respondio()) {
            web::fijaErrorWeb(QStringLiteral("Envío de correo"), r);
            return std::nullopt;
        }
        if (const QString falla = web::fallaDicha(r); !falla.isEmpty()) {
            web::fijaErrorWeb(QStringLiteral("Envío de correo"), falla);
            return std::nullopt;
        }
        return r.texto().left(50);
    }

    // A trailing or doubled ";" leaves an empty path, which the first check refuses, so the whole
    // upload is refused.
    const QStringList lista = archivos.split(u';');
    std::vector<ParteAdjunta> partes;
    partes.reserve(std::size_t(lista.size()));
    for (const QString& ruta : lista) {
        const QFileInfo info(ruta);
        if (ruta.isEmpty() || !info.isFile())
            return avisaNoEnviados(lista, QStringLiteral("no se encuentra el archivo «%1»").arg(ruta));
        if (const QString motivo = nombreNoAdmitido(ruta); !motivo.isEmpty())
            return avisaNoEnviados(lista, motivo);
        // The content is filled in only once the type is known to be accepted.
        ParteAdjunta parte{info.fileName(), tipoContenidoAdjunto(info.suffix()), {}};
        if (parte.tipo.isEmpty())
            return avisaNoEnviados(lista, QStringLiteral("no se admiten archivos del tipo de «%1» (se admiten "
                                                         "imágenes JPG y PNG, PDF y documentos de texto y "
                                                         "planillas)")
                                              .arg(info.fileName()));
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            return avisaNoEnviados(
                lista, QStringLiteral("no se puede leer el archivo «%1» (%2)").arg(ruta, archivo.errorString()));
        // The whole file is held in memory until the body is built.
        parte.contenido = archivo.readAll();
        partes.push_back(std::move(parte));
    }

    // One boundary for both the body and the Content-Type header; they must match for the page to
    // split the parts.
    const QByteArray limite = nuevoLimiteMultiparte();
    const QByteArray cuerpo = cuerpoMultiparte(partes, limite, multipartSN);
    web::Encabezados encabezados = {
        {"Content-Type", "multipart/form-data; boundary=" + limite},
        {"claveapi", web::valorEncabezado(claveApi)},
        {"cod_obsoc", web::valorEncabezado(codObSoc)},
        {"Content-Length", QByteArray::number(cuerpo.size())},
    };
    const web::Respuesta r = web::post(web::direccion(config.hostFabricante, kPaginaAdjuntos + u'?' + consulta),
                                       encabezados, cuerpo, config);
    // Any non-200 status, failed transport or time-out gives its reason through r.motivo().
    if (!r.ok())
        return avisaNoEnviados(lista, r.motivo());
    // Status 200 with a body that says the files were not taken (an error page, {"error":1}, a fault,
    // an error sentence) is a failure all the same. An empty body, {"error":0} or any other text is
    // the page's acceptance: nothing else is read from it, and the status says it succeeded.
    if (const QString falla = web::fallaDicha(r); !falla.isEmpty())
        return avisaNoEnviados(lista, falla);
    // The accepted answer is trimmed and upper-cased; an empty body gives an empty text with no
    // failure set.
    return vb::Trim(r.texto()).toUpper();
}

QString fncEnviaAdjuntos(const QString& consulta, const QString& claveApi, const QString& codObSoc,
                         const QString& archivos, bool multipartSN)
{
    // value_or makes a failure and an empty accepted answer the same empty text; enviaAdjuntos
    // keeps them apart.
    return enviaAdjuntos(consulta, claveApi, codObSoc, archivos, multipartSN).value_or(QString());
}

} // namespace q
