/*
 * Shared by the service routines: header values cleaned of control characters, the form headers,
 * and the error pair gErrNro2/gErrTexto2 in the form "number - service: reason". The fijaErrorWeb
 * overloads write the pair; conMotivo and motivoDe read it back through errorSinNumero, so they
 * report whatever the last writer left. fijaFallaEvaluacion and fncFilaEvaluada run after the
 * evaluating procedure, and the former also reads the pair that procedure's run left.
 */
#include "remote/Servicios.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "remote/DatosRespuesta.h"
#include "startup/Estado.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace q::web {

QByteArray valorEncabezado(const QString& valor)
{
    // The value is trimmed first, then every character below 0x20 and DEL is dropped, so
    // "abc\r\nX: y" becomes "abcX: y".
    QString limpio;
    limpio.reserve(valor.size());
    for (const QChar c : vb::Trim(valor))
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            limpio += c;
    return limpio.toUtf8();
}

Encabezados encabezadosFormulario(const QString& claveApi, const QString& codObSoc)
{
    return {{"Content-Type", "application/x-www-form-urlencoded"},
            {"claveapi", valorEncabezado(claveApi)},
            {"cod_obsoc", valorEncabezado(codObSoc)}};
}

void fijaErrorWeb(const QString& servicio, const Respuesta& r)
{
    // -1 when no answer came, else its status; a 404 gives "404 - service: el servidor respondió
    // con el estado 404 (...)".
    const int numero = r.respondio() ? r.estado : -1;
    Estado& e = estado();
    e.gErrNro2 = numero;
    e.gErrTexto2 = QString::number(numero) + QStringLiteral(" - ") + servicio + QStringLiteral(": ") + r.motivo();
}

void fijaErrorWeb(const QString& servicio, const QString& motivo)
{
    Estado& e = estado();
    // A reason without an answer always carries -1.
    e.gErrNro2 = -1;
    e.gErrTexto2 = QStringLiteral("-1 - ") + servicio + QStringLiteral(": ") + motivo;
}

void fijaFallaEvaluacion(const QString& servicio, const QString& respuesta)
{
    // A text or a page is no data for the procedure: the server's own words say more than the
    // procedure's complaint about them. A cut JSON answer is neither: the procedure says what it lacks.
    const QString inicio = respuesta.trimmed();
    // Only a body that does not open as JSON and reads as plain text or a page with words is
    // quoted.
    if (const Dicho d = leeDicho(respuesta.toUtf8()); !inicio.startsWith(u'{') && !inicio.startsWith(u'[') &&
                                                      (d.forma == Dicho::Texto || d.forma == Dicho::Pagina) &&
                                                      !d.palabras.isEmpty()) {
        fijaErrorWeb(servicio, ilegible(respuesta.toUtf8()));
        return;
    }
    const Estado& e = estado();
    // A number of 0 means the procedure itself left no error, so nothing came back at all.
    if (e.gErrNro2 == 0) {
        fijaErrorWeb(servicio, QStringLiteral("la respuesta del servidor no trajo ningún resultado"));
        return;
    }
    // The procedure's own message, without the runner's number and the driver's "[...]" tags.
    static const QRegularExpression adornos(QStringLiteral("^(-?\\d+ - )?(\\[[^\\]]*\\])*"));
    const QString mensaje = QString(e.gErrTexto2).remove(adornos).trimmed();
    // When only tags were left the number is kept in the text, the one hint that remains.
    fijaErrorWeb(servicio, mensaje.isEmpty()
                               ? QStringLiteral("la respuesta del servidor no se pudo leer (la base de datos "
                                                "falló sin dar su motivo, error %1)")
                                     .arg(e.gErrNro2)
                               : QStringLiteral("la respuesta del servidor no se pudo leer: ") + mensaje);
}

namespace {
// What a field of an evaluation's row lacks for its reading; empty when it has it.
QString faltaEn(const LectorCampos& fila, const DatoLeido& d)
{
    if (!fila.tieneCampo(d.nombre))
        return QStringLiteral("no trajo el dato «%1»").arg(d.nombre);
    // Palabras needs only the field to be there; blank is accepted.
    if (d.lectura == Lectura::Palabras)
        return {};
    const QString valor = fila.fncValorCampo(d.nombre).trimmed();
    if (valor.isEmpty())
        return QStringLiteral("trajo vacío el dato «%1»").arg(d.nombre);
    // For NroOrden the value must be a whole number from 1 up to the int maximum: "7" passes, "0"
    // and "12.5" fail.
    const double n = vb::Val(valor);
    if (d.lectura == Lectura::NroOrden &&
        !(n >= 1 && n <= std::numeric_limits<int>::max() && n == std::floor(n)))
        return QStringLiteral("trajo en el dato «%1» el valor «%2», que no es un número de orden")
            .arg(d.nombre, valor);
    return {};
}
} // namespace

bool fncFilaEvaluada(const LectorCampos& fila, const QString& servicio, const std::vector<DatoLeido>& leidos)
{
    // Stops at the first field that falls short, so ErrorProceso names only that one.
    for (const DatoLeido& d : leidos)
        if (const QString falta = faltaEn(fila, d); !falta.isEmpty()) {
            fijaErrorWeb(servicio, QStringLiteral("la evaluación de la respuesta ") + falta);
            return false;
        }
    return true;
}

namespace {
// ErrorProceso after a failed call, "number - service: reason", without the number, which says
// nothing to the operator; empty when it is clear.
QString errorSinNumero()
{
    const Estado& e = estado();
    // Clear when the number is 0 or the text is blank, so conMotivo then shows the message alone.
    if (e.gErrNro2 == 0 || e.gErrTexto2.trimmed().isEmpty())
        return {};
    // Strips a leading "-1 - " or "404 - ", leaving "service: reason".
    static const QRegularExpression numero(QStringLiteral("^-?\\d+ - "));
    return QString(e.gErrTexto2).remove(numero).trimmed();
}
} // namespace

QString conMotivo(const QString& mensaje)
{
    const QString motivo = errorSinNumero();
    return motivo.isEmpty() ? mensaje : mensaje + QStringLiteral("\n\n") + oracion(motivo) + u'.';
}

QString motivoDe(const QString& servicio)
{
    QString motivo = errorSinNumero();
    if (motivo.isEmpty())
        return motivo;
    // "Documento del cupón: no existe ..." with that service becomes "No existe ....".
    if (const QString prefijo = servicio + QStringLiteral(": "); motivo.startsWith(prefijo))
        motivo.remove(0, prefijo.size());
    return oracion(motivo) + u'.';
}

QString oracion(const QString& motivo)
{
    // Only the first UTF-16 unit is uppercased; the rest is kept as it stands.
    return motivo.isEmpty() ? motivo : motivo.left(1).toUpper() + motivo.mid(1);
}

} // namespace q::web
