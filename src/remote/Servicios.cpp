#include "remote/Servicios.h"

#include "platform/vb/Strings.h"
#include "startup/Estado.h"

#include <QRegularExpression>

namespace q::web {

QByteArray valorEncabezado(const QString& valor)
{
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
    const int numero = r.respondio() ? r.estado : -1;
    Estado& e = estado();
    e.gErrNro2 = numero;
    e.gErrTexto2 = QString::number(numero) + QStringLiteral(" - ") + servicio + QStringLiteral(": ") + r.motivo();
}

void fijaErrorWeb(const QString& servicio, const QString& motivo)
{
    Estado& e = estado();
    e.gErrNro2 = -1;
    e.gErrTexto2 = QStringLiteral("-1 - ") + servicio + QStringLiteral(": ") + motivo;
}

void fijaFallaEvaluacion(const QString& servicio)
{
    const Estado& e = estado();
    fijaErrorWeb(servicio, e.gErrNro2 != 0
                               ? QStringLiteral("la respuesta del servidor no se pudo leer (error %1 al "
                                                "procesarla)")
                                     .arg(e.gErrNro2)
                               : QStringLiteral("la respuesta del servidor no trajo ningún resultado"));
}

QString conMotivo(const QString& mensaje)
{
    const Estado& e = estado();
    if (e.gErrNro2 == 0 || e.gErrTexto2.trimmed().isEmpty())
        return mensaje;
    // ErrorProceso reads "number - service: reason"; the number says nothing to the operator.
    static const QRegularExpression numero(QStringLiteral("^-?\\d+ - "));
    return mensaje + QStringLiteral("\n\n") + oracion(QString(e.gErrTexto2).remove(numero).trimmed()) + u'.';
}

QString oracion(const QString& motivo)
{
    return motivo.isEmpty() ? motivo : motivo.left(1).toUpper() + motivo.mid(1);
}

} // namespace q::web
