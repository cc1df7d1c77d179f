// However a remote call fails, the operator reads why: the same reason, in words, from every kind
// of call (a service of the maker, the insurer's SOAP service, a document, the vouchers' validation
// and annulment), never the page it went to or a number standing alone.
#include "ConBonos.h"

#include "orders/CambiosEstado.h"
#include "orders/ValidaBonos.h"
#include "remote/Curl.h"
#include "remote/ServicioWeb.h"
#include "remote/Servicios.h"
#include "remote/ValidaBeneficiario.h"
#include "remote/Web.h"
#include "search/Beneficiarios.h"

#include <QRegularExpression>
#include <functional>
#include <map>
#include <optional>

using namespace q;
using testbonos::ConBonos;
using testsupport::RespuestaGuion;

namespace {

const std::string kIapos = "/modulos/ws/afil_iapos.php";
const std::string kOsseg = "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows";
const std::string kDocumento = "/modulos/orden/listarOrdenPractica.php";
const std::string kAnula = "/modulos/ws/anultramos_iapos.php";

std::string faltaSoap(const std::string& texto)
{
    return "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
           texto + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

// A header line longer than libcurl takes: a failure outside the ones told in Spanish.
std::string encabezadoDesmedido()
{
    return "HTTP/1.1 200 OK\r\nX-Relleno: " + std::string(300 * 1024, 'a') + "\r\nContent-Length: 2\r\n\r\nok";
}

struct Llamada {
    const char* nombre;
    std::string pagina;
    std::function<QString()> llama; // what the operator reads of the failure
    const char* antes;               // the text before the reason
    bool oracion;                    // the reason starts a sentence (not after the service's name)
};

class Motivos : public ConBonos {
protected:
    // The one message shown, or every text shown.
    QString unMensaje() const
    {
        return desk.messages().size() == 1u ? desk.messages()[0].text : desk.texts().join(u'|');
    }

    // Every kind of call, on a database where the order 1000 has a voucher to annul.
    std::vector<Llamada> cadaLlamada()
    {
        ejecutar(QStringLiteral("DELETE FROM TParamEspecial WHERE NombreCpo = 'WSBonosIAPOS';"
                                "INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES ('WSBonosIAPOS', '1');"
                                "INSERT INTO RBonos (Nro_Orden, NroBono) VALUES (1000, 'AB12345')"));
        estado().gDirTemp = home.path() + u'/';
        return {
            {"servicio del fabricante", kIapos,
             [this] {
                 // IAPOS's beneficiary look-up, which reads the service's data.
                 QString afiliado = QStringLiteral("1");
                 prdValidaBenefIapos(QStringLiteral("NORQ.prd_IaposValBen"), afiliado);
                 return unMensaje();
             },
             "Error al conectar al Web Service\n\nConsulta de afiliado (IAPOS): ", false},
            {"SOAP", kOsseg,
             [this] {
                 prdWSValidaBeneficiario(20123456.0, QStringLiteral("2024/05/15"), 1, 1);
                 return unMensaje();
             },
             "Error al conectar al Web Service\n\nValidación de beneficiario (OSSEG): ", false},
            {"documento", kDocumento,
             [this] {
                 abreServicioWeb(QStringLiteral("nroorden=1"), QStringLiteral("k"), QStringLiteral("14"), 4);
                 return unMensaje();
             },
             "No se pudo obtener del servidor el documento de la orden de práctica.\n\n", true},
            {"validación de bonos", testbonos::kTramos,
             [this] {
                 fncValidaTramosWS(1234);
                 return unMensaje();
             },
             "Resultado: \nMensaje: ", true},
            {"anulación de bonos", kAnula,
             [this] {
                 const std::optional<BonosSinAnular> b = prdAnulaOrden(1000, 1, QDateTime::currentDateTime());
                 return b ? b->motivo : QStringLiteral("(anulados)");
             },
             "", true},
        };
    }
};

} // namespace

TEST_F(Motivos, EveryKindOfFailureIsToldWithItsReasonByEveryKindOfCall)
{
    const std::vector<Llamada> llamadas = cadaLlamada();

    struct Falla {
        const char* nombre;
        std::optional<RespuestaGuion> respuesta; // none: the port refuses the connection
        const char* motivo;                      // %1: the server as host:port
    };
    const Falla fallas[] = {
        {"rechazada", std::nullopt, "no se pudo conectar con el servidor %1 (rechazó la conexión)"},
        {"demorada", RespuestaGuion{200, "tarde", "text/plain", 3000}, "el servidor %1 no respondió en 1 segundos"},
        {"falta SOAP", RespuestaGuion{500, faltaSoap("Afiliado dado de baja"), "text/xml; charset=utf-8"},
         "el servidor respondió con el estado 500 (error interno del servidor): Afiliado dado de baja"},
        {"texto", RespuestaGuion{503, "Mantenimiento programado\nvuelva a las 14"},
         "el servidor respondió con el estado 503 (servicio no disponible): Mantenimiento programado"},
        {"página HTML", RespuestaGuion{404, "<html><body>Not Found</body></html>", "text/html"},
         "el servidor respondió con el estado 404 (la página pedida no existe)"},
        {"página HTML con título",
         RespuestaGuion{500, "<!DOCTYPE html><html><head><title>Mantenimiento</title></head><body></body></html>",
                        "text/html"},
         "el servidor respondió con el estado 500 (error interno del servidor): Mantenimiento"},
        {"vacía", RespuestaGuion{200, "  "}, "el servidor respondió sin contenido"},
        {"falta SOAP con 200", RespuestaGuion{200, faltaSoap("Afiliado dado de baja"), "text/xml; charset=utf-8"},
         "el servicio respondió con una falla: Afiliado dado de baja"},
        {"libcurl", RespuestaGuion{200, encabezadoDesmedido(), "", 0, false, false, true},
         "se interrumpió la comunicación con el servidor %1 (*)"},
    };

    // libcurl's own names for what it failed at; the Spanish texts cover the usual ones.
    QStringList nombresCurl;
    for (int codigo = 1; codigo < 100; ++codigo)
        nombresCurl << QString::fromUtf8(web::curl()->easy_strerror(CURLcode(codigo)));

    const int cerrado = testsupport::PeerFalso::puertoCerrado();
    for (const Falla& f : fallas) {
        for (const Llamada& l : llamadas) {
            SCOPED_TRACE(std::string(f.nombre) + " / " + l.nombre);
            QString servidor = peer.host();
            // The one-second time-out only where the peer is slower still: elsewhere a busy machine
            // could take that long to answer, and the reason would be another.
            if (f.respuesta) {
                testsupport::apuntaServiciosA(peer, f.respuesta->demoraMs > 0 ? 1 : 0);
                peer.responde(l.pagina, *f.respuesta);
            } else {
                servidor = QStringLiteral("127.0.0.1:%1").arg(cerrado);
                testsupport::apuntaServiciosA(servidor);
            }
            desk.clear();
            estado().gErrNro2 = 0;
            estado().gErrTexto2.clear();
            const QString leido = l.llama();
            // The reason ends a sentence, and starts one where the service's name is not before it.
            const QString motivo = QString::fromUtf8(f.motivo).replace(QStringLiteral("%1"), servidor);
            const QString esperado = QString::fromUtf8(l.antes) + (l.oracion ? web::oracion(motivo) : motivo) + u'.';
            const QStringList partes = esperado.split(u'*');
            if (partes.size() == 1) {
                EXPECT_EQ(leido, esperado);
            } else {
                ASSERT_TRUE(leido.startsWith(partes[0]) && leido.endsWith(partes[1])) << leido.toStdString();
                const QString nombre = leido.mid(partes[0].size(), leido.size() - esperado.size() + 1);
                EXPECT_TRUE(nombresCurl.contains(nombre)) << nombre.toStdString();
            }
            EXPECT_FALSE(leido.contains(QString::fromStdString(l.pagina))) << leido.toStdString();
            EXPECT_FALSE(leido.contains(QStringLiteral(".php"))) << leido.toStdString();
        }
    }
}

// An answer of status 200 that says in any common form that the call failed (an error sentence, an
// HTML error page, a JSON failure) is a failure of every kind of call, quoted; a plain text that says
// nothing of the kind, where the call reads data or a document: each call says what it missed and
// quotes the server's sentence, as an error status does.
TEST_F(Motivos, AnAnswerOfStatus200IsQuotedByEveryKindOfCall)
{
    const std::vector<Llamada> llamadas = cadaLlamada();
    const struct {
        const char* nombre;
        RespuestaGuion respuesta;
        std::map<std::string, std::string> esperados; // by call; one key "*": every call
    } casos[] = {
        {"texto de error",
         {200, "Error: base de datos no disponible\nreintente en unos minutos", "text/plain; charset=utf-8"},
         {{"*", "el servidor respondió con un error: «Error: base de datos no disponible»."}}},
        {"página de error",
         {200,
          "<html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server Error</h1>"
          "</body></html>",
          "text/html"},
         {{"*", "el servidor respondió con un error: «500 Internal Server Error»."}}},
        {"json de error",
         {200, R"({"error":1,"mensaje":"No se pudo guardar el archivo"})", "text/html; charset=UTF-8"},
         {{"*", "el servidor respondió con un error: «No se pudo guardar el archivo»."}}},
        {"texto",
         {200, "Mantenimiento programado\nvuelva a las 14", "text/plain; charset=utf-8"},
         {{"servicio del fabricante",
           "la respuesta del servidor no se pudo leer (no tiene el formato de datos "
           "del servicio): Mantenimiento programado."},
          {"SOAP", "la respuesta del servidor no se pudo leer (no tiene el formato de datos del servicio): "
                   "Mantenimiento programado."},
          {"documento", "La respuesta no es un documento PDF: Mantenimiento programado."},
          {"validación de bonos",
           "La respuesta del servidor no trae el resultado de la validación: Mantenimiento programado."},
          {"anulación de bonos", "La respuesta no confirma la anulación: «Mantenimiento programado»."}}},
    };
    testsupport::apuntaServiciosA(peer);
    for (const auto& c : casos)
        for (const Llamada& l : llamadas) {
            SCOPED_TRACE(std::string(c.nombre) + " / " + l.nombre);
            peer.responde(l.pagina, c.respuesta);
            desk.clear();
            estado().gErrNro2 = 0;
            estado().gErrTexto2.clear();
            const auto cada = c.esperados.find("*");
            const QString motivo =
                QString::fromStdString(cada != c.esperados.end() ? cada->second : c.esperados.at(l.nombre));
            EXPECT_EQ(l.llama(), QString::fromUtf8(l.antes) + (l.oracion ? web::oracion(motivo) : motivo));
        }
}
