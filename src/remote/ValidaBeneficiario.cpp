#include "remote/ValidaBeneficiario.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Strings.h"
#include "remote/DatosRespuesta.h"
#include "remote/Servicios.h"
#include "startup/Estado.h"

#include <QXmlStreamReader>
#include <cmath>
#include <vector>

namespace q {

namespace {

const QString kServicio = QStringLiteral("Validación de beneficiario (OSSEG)");
const QString kErrorConexion = QStringLiteral("Error al conectar al Web Service");

// A number as typed: a whole number in all its digits (never an exponent, which would ask the
// service about another number) as far as a double holds them exactly.
QString textoNumero(double n)
{
    constexpr double kExacto = 9007199254740992.0; // 2^53
    if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) <= kExacto)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 15);
}

QString escapaXml(const QString& t)
{
    QString r = t;
    r.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return r;
}

// Why the answer says nothing the look-up reads; empty when it does. The verdict PROCESOESTADO
// always, and for a beneficiary not refused ("N") the name it identifies, which is also what the
// beneficiary is remembered under.
QString faltaEnRespuesta(const QStringList& nombres, const QStringList& textos)
{
    const QString estado = QStringLiteral("PROCESOESTADO");
    if (QString falta = web::faltaEnHojas(nombres, textos, {{estado}}); !falta.isEmpty())
        return falta;
    if (vb::UCase(web::valorEnHojas(nombres, textos, estado).value_or(QString())) == u"N")
        return {};
    return web::faltaEnHojas(nombres, textos, {{QStringLiteral("AFILNOMBRE"), web::Campo::Lleno}});
}

void avisaFalla(const QString& motivo)
{
    desktop::msgBox(kErrorConexion + QStringLiteral("\n\n") + kServicio + QStringLiteral(": ") + motivo + u'.',
                    desktop::Buttons::OK, desktop::Icon::Critical);
}

// An answer that came but cannot be read as the service's.
void fallaLectura(const QString& motivo)
{
    web::fijaErrorWeb(kServicio, motivo);
    avisaFalla(motivo);
}

} // namespace

QString sobreValidaBeneficiario(double nroAfiliado, const QString& fechaProceso, int proveedor, int responsable)
{
    return QStringLiteral(" <soapenv:Envelope xmlns:soapenv='http://schemas.xmlsoap.org/soap/envelope/' "
                          "xmlns:web='OssegWebServer'> ") +
           QStringLiteral(" <soapenv:Header/> ") + QStringLiteral(" <soapenv:Body> ") +
           QStringLiteral(" <web:ValidarBeneficiarioWS.Execute> ") + QStringLiteral(" <web:Proveedor>") +
           QString::number(proveedor) + QStringLiteral("</web:Proveedor> ") +
           QStringLiteral(" <web:Sucursal>0</web:Sucursal> ") + QStringLiteral(" <web:Responsable>") +
           QString::number(responsable) + QStringLiteral("</web:Responsable> ") +
           QStringLiteral(" <web:Gravamen>1</web:Gravamen> ") + QStringLiteral(" <web:Nroafiliado>") +
           textoNumero(nroAfiliado) + QStringLiteral("</web:Nroafiliado> ") + QStringLiteral(" <web:Fechaproceso>") +
           escapaXml(fechaProceso) + QStringLiteral("</web:Fechaproceso> ") +
           QStringLiteral(" </web:ValidarBeneficiarioWS.Execute> ") + QStringLiteral(" </soapenv:Body> ") +
           QStringLiteral(" </soapenv:Envelope> ");
}

bool fncEnviaSOAP(const QString& sobre, const QString& accion, const QString& url, web::Respuesta& respuesta)
{
    const web::Encabezados encabezados = {
        {"Man", web::valorEncabezado(QStringLiteral("POST ") + url + QStringLiteral(" HTTP/1.1"))},
        {"Content-Type", "text/xml; charset=utf-8"},
        {"SOAPAction", web::valorEncabezado(accion)},
    };
    respuesta = web::post(QUrl(url, QUrl::StrictMode), encabezados, sobre.toUtf8(), web::configuracion());
    return respuesta.ok();
}

std::optional<HojasXml> fncRecorreNodos(const QByteArray& xml, QString* error)
{
    const auto falla = [&](const QString& motivo) -> std::optional<HojasXml> {
        if (error)
            *error = motivo;
        return std::nullopt;
    };
    if (xml.trimmed().isEmpty())
        return falla(QStringLiteral("el servidor respondió sin contenido"));
    HojasXml hojas;
    // One entry per open element: its name, its text so far and whether an element opened inside it.
    struct Abierto {
        QString nombre;
        QString texto;
        bool tieneHijos = false;
    };
    std::vector<Abierto> pila;
    QXmlStreamReader lector(xml);
    while (!lector.atEnd()) {
        switch (lector.readNext()) {
        case QXmlStreamReader::DTD:
            return falla(QStringLiteral("la respuesta trae una declaración de tipo de documento"));
        case QXmlStreamReader::EntityReference:
            return falla(QStringLiteral("la respuesta usa la entidad «%1»").arg(lector.name()));
        case QXmlStreamReader::StartElement:
            if (!pila.empty())
                pila.back().tieneHijos = true;
            pila.push_back({lector.qualifiedName().toString(), {}, false});
            break;
        case QXmlStreamReader::Characters:
            if (!pila.empty())
                pila.back().texto += lector.text();
            break;
        case QXmlStreamReader::EndElement: {
            Abierto cerrado = std::move(pila.back());
            pila.pop_back();
            // The document element itself is where the walk starts, never a leaf of it.
            if (!cerrado.tieneHijos && !pila.empty()) {
                hojas.nombres << cerrado.nombre;
                hojas.textos << cerrado.texto;
            }
            // A parent's text is the text of all it holds.
            if (!pila.empty())
                pila.back().texto += cerrado.texto;
            break;
        }
        default:
            break;
        }
    }
    if (lector.hasError()) {
        // The reader's own description is English: what kind of fault and where say enough.
        const QString donde =
            QStringLiteral("línea %1, columna %2").arg(lector.lineNumber()).arg(lector.columnNumber());
        if (lector.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return falla(QStringLiteral("la respuesta no es XML válido: termina sin cerrar sus elementos (en la %1)")
                             .arg(donde));
        return falla(QStringLiteral("la respuesta no es XML válido (se deja de leer en la %1)").arg(donde));
    }
    if (hojas.nombres.isEmpty())
        return falla(QStringLiteral("la respuesta no trae ningún dato"));
    return hojas;
}

void prdWSValidaBeneficiario(double nroAfiliado, const QString& fechaProceso, int proveedor, int responsable)
{
    Estado& e = estado();
    e.gRespondioWS = false;
    const QString sobre = sobreValidaBeneficiario(nroAfiliado, fechaProceso, proveedor, responsable);
    const QUrl url = web::direccion(web::configuracion().hostSOAP, kCaminoValidaBeneficiario);
    web::Respuesta r;
    if (!fncEnviaSOAP(sobre, kAccionValidaBeneficiario, url.toString(), r)) {
        web::fijaErrorWeb(kServicio, r);
        avisaFalla(r.motivo());
        return;
    }
    // An answer that says it failed (a fault, an error page, a JSON failure) is read no further: an
    // error page is well-formed enough to be walked as data.
    if (const QString dicha = web::fallaDicha(r); !dicha.isEmpty()) {
        fallaLectura(dicha);
        return;
    }
    QString error;
    const std::optional<HojasXml> hojas = fncRecorreNodos(r.cuerpo, &error);
    if (!hojas) {
        // An answer that cannot be walked may still say something in the service's own words.
        if (!r.razonDelCuerpo().isEmpty())
            error = web::ilegible(r.cuerpo, r.tipo);
        fallaLectura(error);
        return;
    }
    // Each joined list is trimmed as a whole: the first text loses its leading blanks and the last
    // its trailing ones, and the lists say the same.
    const auto recorta = [](QStringList l) {
        l.front() = vb::LTrim(l.front());
        l.back() = vb::RTrim(l.back());
        return l;
    };
    const QStringList nombres = recorta(hojas->nombres);
    const QStringList textos = recorta(hojas->textos);
    if (const QString falta = faltaEnRespuesta(nombres, textos); !falta.isEmpty()) {
        fallaLectura(falta);
        return;
    }
    e.gCamposWSLista = nombres;
    e.gValoresWSLista = textos;
    e.gCamposWS = e.gCamposWSLista.join(u'~');
    e.gValoresWS = e.gValoresWSLista.join(u'~');
    e.gRespondioWS = true;
}

} // namespace q
