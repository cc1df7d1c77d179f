// Whether an answer carries what its caller reads: the shapes the insurers' procedures read and an
// empty list pass; a fault, an empty answer or object, another document and a field of another kind
// do not, each with its reason.
#include "remote/DatosRespuesta.h"

#include <gtest/gtest.h>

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
        {"texto", "OK", veredicto, kIlegible},
        {"escalar", "\"B000\"", veredicto, kIlegible},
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

} // namespace
