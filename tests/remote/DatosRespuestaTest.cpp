// Whether an answer carries what its caller reads: the shapes the insurers' procedures read and an
// empty list pass; a fault, an empty answer or object, another document and a field of another kind
// do not, each with its reason.
#include "remote/DatosRespuesta.h"
#include "remote/Web.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using q::web::Campo;
using q::web::Campos;

const std::string kFault =
    "<?xml version='1.0'?><soapenv:Envelope xmlns:soapenv='http://schemas.xmlsoap.org/soap/envelope/'>"
    "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode>"
    "<faultstring>Afiliado inexistente en padron</faultstring></soapenv:Fault></soapenv:Body>"
    "</soapenv:Envelope>";

const char* const kIlegible =
    "la respuesta del servidor no se pudo leer (no tiene el formato de datos del servicio)";

struct Caso {
    const char* nombre;
    std::string respuesta;
    Campos campos;
    const char* motivo; // empty: the answer carries the fields
};

TEST(DatosRespuesta, AJsonAnswerCarriesTheFieldsItsCallerReadsOrSaysWhyNot)
{
    const Campos veredicto = {{QStringLiteral("codestado")}};
    const Campos afiliado = {{QStringLiteral("nroafil"), Campo::Dato}};
    const Caso casos[] = {
        {"objeto", R"({"codestado":"B000","desestado":"ACTIVO"})", veredicto, ""},
        {"mayusculas", R"({"CodEstado":"B000"})", veredicto, ""},
        {"en lista", R"([{"codestado":"B001"}])", veredicto, ""},
        {"bajo una clave", R"({"afiliados":[{"nroafil":"123"},{"nroafil":"124"}]})", afiliado, ""},
        {"objeto bajo una clave", R"({"r":{"codestado":"B000"}})", veredicto, ""},
        {"numero como dato", R"([{"nroafil":28100001}])", afiliado, ""},
        {"fault", kFault, veredicto, "el servicio respondió con una falla: Afiliado inexistente en padron"},
        {"fault 1.2",
         "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope'><e:Body><e:Fault><e:Code><e:Value>"
         "e:Receiver</e:Value></e:Code><e:Reason><e:Text xml:lang='es'>Sin padron</e:Text></e:Reason>"
         "</e:Fault></e:Body></e:Envelope>",
         veredicto, "el servicio respondió con una falla: Sin padron"},
        {"fault sin razon", "<Envelope><Body><Fault><faultcode>Server</faultcode></Fault></Body></Envelope>",
         veredicto, "el servicio respondió con una falla: Server"},
        {"blancos", " \r\n ", veredicto, "el servidor respondió sin contenido"},
        {"objeto vacio", "{}", veredicto, "la respuesta llegó sin datos"},
        {"lista vacia", "[]", afiliado, ""}, // nobody: the caller's search finds no one
        {"lista de vacios", "[{}]", afiliado, "la respuesta llegó sin datos"},
        {"pagina", "<html><body>Bienvenido</body></html>", veredicto, kIlegible},
        {"texto", "OK", veredicto, "la respuesta del servidor no se pudo leer (no tiene el formato de datos del "
                                   "servicio): OK"},
        {"texto de error", "Error: base de datos no disponible\nreintente", veredicto,
         "la respuesta del servidor no se pudo leer (no tiene el formato de datos del servicio): Error: base de "
         "datos no disponible"},
        {"escalar", "\"B000\"", veredicto, "la respuesta del servidor no se pudo leer (no tiene el formato de datos del servicio): \"B000\""},
        {"otro documento", R"({"status":"ok","items":3})", veredicto, "la respuesta no trae el dato «codestado»"},
        {"numero por texto", R"({"codestado":0})", veredicto, "el dato «codestado» de la respuesta no es un texto"},
        {"nulo", R"({"codestado":null})", veredicto, "el dato «codestado» de la respuesta no es un texto"},
        {"objeto por dato", R"([{"nroafil":{"n":1}}])", afiliado,
         "el dato «nroafil» de la respuesta no es un texto ni un número"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(q::web::faltaEnJson(QString::fromStdString(c.respuesta), c.campos).toStdString(), c.motivo);
    }
}

TEST(DatosRespuesta, LeavesNeedTheirNamesAndAFullOneItsText)
{
    const QStringList nombres = {QStringLiteral("Afilnombre"), QStringLiteral(" Procesoestado ")};
    const Campos leidos = {{QStringLiteral("PROCESOESTADO")}, {QStringLiteral("AFILNOMBRE"), Campo::Lleno}};
    EXPECT_EQ(q::web::faltaEnHojas(nombres, {QStringLiteral("PAZ ANA"), QString()}, leidos), QString());
    EXPECT_EQ(q::web::faltaEnHojas(nombres, {QStringLiteral("  "), QStringLiteral("S")}, leidos),
              QStringLiteral("el dato «AFILNOMBRE» de la respuesta llegó vacío"));
    EXPECT_EQ(q::web::faltaEnHojas({QStringLiteral("faultcode")}, {QStringLiteral("x")}, leidos),
              QStringLiteral("la respuesta no trae el dato «PROCESOESTADO»"));
    EXPECT_EQ(q::web::valorEnHojas(nombres, {QStringLiteral("A"), QStringLiteral("N")}, QStringLiteral("procesoestado")),
              QStringLiteral("N"));
    // An answer that merely mentions a fault is none.
    EXPECT_EQ(q::web::textoFault(R"({"desestado":"Fault en el padron"})"), QString());
    EXPECT_EQ(q::web::textoFault("<r><Faults>0</Faults></r>"), QString());
}

// One reader of what an answer says in its own words: a SOAP fault (1.1 or 1.2) by its reason, else
// its code; a plain text by its first line; never a fault's detail or subcode, a document that
// declares entities, data for a program or a page.
TEST(DatosRespuesta, AFaultOrAPlainSentenceIsReadInTheServicesOwnWords)
{
    struct Lectura {
        const char* nombre;
        std::string cuerpo;
        const char* tipo;
        std::optional<std::string> fault; // razonFault
        std::string razon;                // razonDelCuerpo
    };
    const std::string largo(400, 'x');
    const Lectura lecturas[] = {
        {"1.1", kFault, "text/xml", "Afiliado inexistente en padron", "Afiliado inexistente en padron"},
        {"1.1 con detalle",
         "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'><s:Body><s:Fault><faultcode>s:Client"
         "</faultcode><faultstring>  Clave\n  invalida </faultstring><detail><Text>interno</Text>"
         "<faultstring>otra</faultstring></detail></s:Fault></s:Body></s:Envelope>",
         "text/xml", "Clave invalida", "Clave invalida"},
        {"1.2 subcodigo",
         "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope'><e:Body><e:Fault><e:Code><e:Value>e:Sender"
         "</e:Value><e:Subcode><e:Value>m:Cuota</e:Value></e:Subcode></e:Code><e:Reason><e:Text xml:lang='es'>"
         "Sin cupo</e:Text></e:Reason><e:Detail><e:Text>no</e:Text></e:Detail></e:Fault></e:Body></e:Envelope>",
         "application/soap+xml", "Sin cupo", "Sin cupo"},
        {"1.2 solo codigo",
         "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope'><e:Body><e:Fault><e:Code><e:Value>"
         "e:Receiver</e:Value></e:Code></e:Fault></e:Body></e:Envelope>",
         "application/soap+xml", "e:Receiver", "e:Receiver"},
        {"vacia", "<Envelope><Body><Fault></Fault></Body></Envelope>", "text/xml", "", ""},
        {"larga", "<Fault><faultstring>" + largo + "</faultstring></Fault>", "text/xml",
         std::string(300, 'x') + "...", std::string(300, 'x') + "..."},
        {"con DTD",
         "<!DOCTYPE r [<!ENTITY e 'Clave'>]><Envelope><Body><Fault><faultstring>&e;</faultstring></Fault>"
         "</Body></Envelope>",
         "text/xml", std::nullopt, ""},
        {"faultstring suelto", "<r><faultstring>no es una falla</faultstring></r>", "text/xml", std::nullopt, ""},
        {"json que la nombra", R"({"desestado":"Fault en el padron"})", "application/json", std::nullopt, ""},
        {"texto", "  Mantenimiento programado\r\nvuelva a las 14", "text/plain", std::nullopt,
         "Mantenimiento programado"},
        {"texto latin1", "Ma\xf1" "ana", "text/plain; charset=iso-8859-1", std::nullopt, "Mañana"},
        {"texto sin tipo", "Error: base de datos no disponible", "", std::nullopt,
         "Error: base de datos no disponible"},
        {"json", R"({"error":"x"})", "text/plain", std::nullopt, ""},
        {"pagina", "<html><body>Error</body></html>", "text/html", std::nullopt, ""},
        {"texto de otro tipo", "Error", "application/octet-stream", std::nullopt, ""},
    };
    for (const Lectura& l : lecturas) {
        SCOPED_TRACE(l.nombre);
        const QByteArray cuerpo = QByteArray::fromStdString(l.cuerpo);
        const std::optional<QString> fault = q::web::razonFault(cuerpo);
        EXPECT_EQ(fault.has_value(), l.fault.has_value());
        if (fault && l.fault) {
            EXPECT_EQ(fault->toStdString(), *l.fault);
        }
        EXPECT_EQ(q::web::razonDelCuerpo(cuerpo, QByteArray(l.tipo)).toStdString(), l.razon);
    }
    EXPECT_EQ(q::web::textoFault("<Envelope><Body><Fault></Fault></Body></Envelope>"),
              QStringLiteral("el servicio respondió con una falla: sin descripción"));
}

} // namespace
