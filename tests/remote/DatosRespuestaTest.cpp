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

// SOAP 1.1 fault whose faultstring is the reason; also read by the fault-reading test below.
const std::string kFault =
    "<?xml version='1.0'?><soapenv:Envelope xmlns:soapenv='http://schemas.xmlsoap.org/soap/envelope/'>"
    "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode>"
    "<faultstring>Afiliado inexistente en padron</faultstring></soapenv:Fault></soapenv:Body>"
    "</soapenv:Envelope>";

// The base reason for an answer that is not data; plain text adds ": " and its first line, while a
// page gets this text alone, as the "pagina" case shows.
const char* const kIlegible =
    "la respuesta del servidor no se pudo leer (no tiene el formato de datos del servicio)";

// One answer, the fields its caller reads and the reason expected.
struct Caso {
    const char* nombre;
    std::string respuesta;
    Campos campos;
    // Compared against faltaEnJson's result converted to std::string.
    const char* motivo; // empty: the answer carries the fields
};

TEST(DatosRespuesta, AJsonAnswerCarriesTheFieldsItsCallerReadsOrSaysWhyNot)
{
    // A field without a kind must be text: a number or null is refused, as "numero por texto" and
    // "nulo" show.
    const Campos veredicto = {{QStringLiteral("codestado")}};
    // Campo::Dato also takes a number, as "numero como dato" shows, but not an object.
    const Campos afiliado = {{QStringLiteral("nroafil"), Campo::Dato}};
    // Field names match in any case ("CodEstado"); the object may come bare, inside a list or
    // under one key. An empty list passes, while a list of empty objects fails for lack of data.
    // For text answers only the first line is quoted, so "texto de error" stops before
    // "reintente".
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
        // Names the failing case in gtest's output.
        SCOPED_TRACE(c.nombre);
        // An empty result means the answer carries every field; otherwise it is the reason.
        EXPECT_EQ(q::web::faltaEnJson(QString::fromStdString(c.respuesta), c.campos).toStdString(), c.motivo);
    }
}

TEST(DatosRespuesta, LeavesNeedTheirNamesAndAFullOneItsText)
{
    // Names are matched trimmed and in any case, so " Procesoestado " is read as PROCESOESTADO.
    const QStringList nombres = {QStringLiteral("Afilnombre"), QStringLiteral(" Procesoestado ")};
    const Campos leidos = {{QStringLiteral("PROCESOESTADO")}, {QStringLiteral("AFILNOMBRE"), Campo::Lleno}};
    // Names and values are parallel lists. PROCESOESTADO has no kind, so its null value passes,
    // while AFILNOMBRE is Lleno and needs text.
    EXPECT_EQ(q::web::faltaEnHojas(nombres, {QStringLiteral("PAZ ANA"), QString()}, leidos), QString());
    // Spaces alone do not fill a Lleno field.
    EXPECT_EQ(q::web::faltaEnHojas(nombres, {QStringLiteral("  "), QStringLiteral("S")}, leidos),
              QStringLiteral("el dato «AFILNOMBRE» de la respuesta llegó vacío"));
    // A name missing from the leaves is reported even when other leaves are present.
    EXPECT_EQ(q::web::faltaEnHojas({QStringLiteral("faultcode")}, {QStringLiteral("x")}, leidos),
              QStringLiteral("la respuesta no trae el dato «PROCESOESTADO»"));
    // Returns the value at the matched name's position: index 1, "N".
    EXPECT_EQ(q::web::valorEnHojas(nombres, {QStringLiteral("A"), QStringLiteral("N")}, QStringLiteral("procesoestado")),
              QStringLiteral("N"));
    // An answer that merely mentions a fault is none.
    EXPECT_EQ(q::web::textoFault(R"({"desestado":"Fault en el padron"})"), QString());
    // An element named Faults is not Fault, so nothing is returned.
    EXPECT_EQ(q::web::textoFault("<r><Faults>0</Faults></r>"), QString());
}

// One reader of what an answer says in its own words: a SOAP fault (1.1 or 1.2) by its reason, else
// its code; a plain text by its first line; never a fault's detail or subcode, a document that
// declares entities or another document.
TEST(DatosRespuesta, AFaultOrAPlainSentenceIsReadInTheServicesOwnWords)
{
    struct Lectura {
        // razonFault returns std::nullopt for a body that is not a fault; an empty string means a
        // fault with no words.
        const char* nombre;
        std::string cuerpo;
        // Content type passed to razonDelCuerpo, charset included; empty means none was sent.
        const char* tipo;
        std::optional<std::string> fault; // razonFault
        std::string razon;                // razonDelCuerpo
    };
    // 400 characters, cut to the first 300 followed by "..." in both readings.
    const std::string largo(400, 'x');
    // Traces: faultstring "  Clave\n  invalida " collapses to "Clave invalida"; a faultstring
    // inside detail is ignored; in 1.2 Reason/Text wins over Code/Value, which is used only when
    // no reason exists. An empty Fault still counts as one. A DOCTYPE with entities and a loose
    // faultstring are not faults.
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
        {"json", R"({"error":"x"})", "text/plain", std::nullopt, "x"},
        {"pagina", "<html><body>Error</body></html>", "text/html", std::nullopt, "Error"},
        {"texto de otro tipo", "Error", "application/octet-stream", std::nullopt, ""},
    };
    for (const Lectura& l : lecturas) {
        SCOPED_TRACE(l.nombre);
        // Built from the raw bytes, so latin-1 bytes reach the reader undecoded and the charset in
        // the type decides.
        const QByteArray cuerpo = QByteArray::fromStdString(l.cuerpo);
        const std::optional<QString> fault = q::web::razonFault(cuerpo);
        // Presence is checked first so a fault and a non-fault are never confused, even with equal
        // text.
        EXPECT_EQ(fault.has_value(), l.fault.has_value());
        if (fault && l.fault) {
            EXPECT_EQ(fault->toStdString(), *l.fault);
        }
        // Plain text gives its trimmed first line; JSON with an "error" key gives that value; a
        // page gives its text; a type outside text, JSON, XML or HTML gives nothing.
        EXPECT_EQ(q::web::razonDelCuerpo(cuerpo, QByteArray(l.tipo)).toStdString(), l.razon);
    }
    // textoFault supplies "sin descripción" when a fault carries no words.
    EXPECT_EQ(q::web::textoFault("<Envelope><Body><Fault></Fault></Body></Envelope>"),
              QStringLiteral("el servicio respondió con una falla: sin descripción"));
}

// Answers of status 200 as servers send them (Apache, nginx, IIS, Tomcat, PHP, the maker's pages):
// whether each says the call failed, and the words a message quotes; an answer that says nothing of
// the kind goes to its caller as it came.
TEST(DatosRespuesta, AnHtmlErrorPageOrAJsonFailureSaysTheCallFailedInItsOwnWords)
{
    struct Caso {
        const char* nombre;
        std::string cuerpo;
        const char* tipo;
        // Empty means the answer is taken as a success.
        const char* falla; // fallaDicha; empty: taken
        // The words razonDelCuerpo reads, even for a taken answer, such as "Orden 450 guardada".
        std::string palabras;
    };
    // Named empty value so "taken" rows read plainly in the table.
    const char* const kTomada = "";
    // Page rules shown below: the title is quoted when it reads as an error, otherwise an h1 that
    // does; "Carga sin errores" and "0 errores" do not count. Entities are decoded (&ndash;
    // becomes –, &nbsp; a space) and tags are removed. A page fragment fails whether it comes with
    // no type or as text/plain. A SOAP envelope holding title and h1 elements is taken.
    const Caso casos[] = {
        // Pages.
        {"apache 500",
         "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n<title>500 Internal Server "
         "Error"
         "</title>\n</head><body>\n<h1>Internal Server Error</h1>\n<p>The server encountered an internal "
         "error."
         "</p>\n</body></html>",
         "text/html; charset=iso-8859-1", "el servidor respondió con un error: «500 Internal Server Error»",
         "500 Internal Server Error"},
        {"nginx 502 sin tipo",
         "<html>\r\n<head><title>502 Bad Gateway</title></head>\r\n<body>\r\n<center><h1>502 Bad Gateway</h1>"
         "</center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>",
         "", "el servidor respondió con un error: «502 Bad Gateway»", "502 Bad Gateway"},
        {"iis 404 xhtml",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"><html "
         "xmlns=\"http://www.w3.org/1999/xhtml\">"
         "<head><title>IIS 10.0 Detailed Error - 404.0 - Not Found</title></head><body></body></html>",
         "text/html", "el servidor respondió con un error: «IIS 10.0 Detailed Error - 404.0 - Not Found»",
         "IIS 10.0 Detailed Error - 404.0 - Not Found"},
        {"tomcat en texto",
         "<!doctype html><html lang=\"en\"><head><title>HTTP Status 503 &ndash; Service Unavailable</title>"
         "</head><body><h1>HTTP Status 503 &#8211; Service Unavailable</h1></body></html>",
         "text/plain", "el servidor respondió con un error: «HTTP Status 503 – Service Unavailable»",
         "HTTP Status 503 – Service Unavailable"},
        {"titulo comun, encabezado de error",
         "<html><head><title>Autorizaciones</title></head><body><h1 class=\"e\">Error de&nbsp;base de "
         "datos</h1>"
         "<h1>Otro</h1></body></html>",
         "text/html", "el servidor respondió con un error: «Error de base de datos»",
         "Error de base de datos"},
        {"php fatal",
         "<br />\n<b>Fatal error</b>:  Uncaught mysqli_sql_exception in /var/www/save_img.php:12",
         "text/html; charset=UTF-8",
         "el servidor respondió con un error: «Fatal error: Uncaught mysqli_sql_exception in "
         "/var/www/save_img.php:12»",
         "Fatal error: Uncaught mysqli_sql_exception in /var/www/save_img.php:12"},
        {"pagina que acepta", "<html><head><title>Orden 450 guardada</title></head><body>OK</body></html>",
         "text/html", kTomada, "Orden 450 guardada"},
        {"pagina sin titulo", "<html><body><p>2 archivos</p></body></html>", "text/html", kTomada, ""},
        {"titulo que niega el error",
         "<html><head><title>Carga sin errores</title></head><body><h1>0 errores</h1>"
         "</body></html>",
         "text/html", kTomada, "Carga sin errores"},
        {"fragmento sin tipo", "<p>Error: no se pudo guardar</p>", "",
         "el servidor respondió con un error: «Error: no se pudo guardar»", "Error: no se pudo guardar"},
        {"fragmento en texto", "<div><b>Fatal error</b>: sin disco</div>", "text/plain",
         "el servidor respondió con un error: «Fatal error: sin disco»", "Fatal error: sin disco"},
        {"soap como pagina",
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><r><title>Error"
         "</title><h1>Error</h1></r></soap:Body></soap:Envelope>",
         "text/html", kTomada, ""},
        // JSON, whatever type it comes under.
        {"error 1", R"({"error":1,"mensaje":"No se pudo guardar el archivo"})", "application/json",
         "el servidor respondió con un error: «No se pudo guardar el archivo»",
         "No se pudo guardar el archivo"},
        {"error true como pagina", R"({"error":true,"message":"Disk full"})", "text/html",
         "el servidor respondió con un error: «Disk full»", "Disk full"},
        {"error en texto numerico", R"( {"Error":"2"} )", "text/plain",
         R"(el servidor respondió con un error: «{"Error":"2"}»)", R"({"Error":"2"})"},
        {"error con su texto", R"({"error":"Clave de acceso invalida"})", "application/json",
         "el servidor respondió con un error: «Clave de acceso invalida»", "Clave de acceso invalida"},
        {"error como objeto", R"({"error":{"code":500,"message":"boom"}})", "application/json",
         "el servidor respondió con un error: «boom»", "boom"},
        {"success false", R"({"success":false,"mensaje":"Orden inexistente","error":"E12"})",
         "application/json", "el servidor respondió con un error: «Orden inexistente»", "Orden inexistente"},
        {"ok false", R"({"ok":false})", "application/json",
         R"(el servidor respondió con un error: «{"ok":false}»)", R"({"ok":false})"},
        {"error 0", R"({"error":0})", "application/json", kTomada, ""},
        {"error false con mensaje", R"({"error":false,"mensaje":"Archivos guardados"})", "text/html", kTomada,
         "Archivos guardados"},
        {"error en texto 0", R"({"error":"0","success":true,"ok":1})", "text/html", kTomada, ""},
        {"error nulo", R"({"error":null,"error_count":3})", "application/json", kTomada, ""},
        {"lista", R"([{"error":1}])", "application/json", kTomada, ""},
        {"latin-1 error 0", "{\"error\":0,\"mensaje\":\"Guardado el a\xf1o\"}",
         "text/html; charset=ISO-8859-1", kTomada, "Guardado el año"},
        {"latin-1 error 1", "{\"error\":1,\"mensaje\":\"No se guard\xf3\"}", "text/html; charset=ISO-8859-1",
         "el servidor respondió con un error: «No se guardó»", "No se guardó"},
        {"latin-1 sin frase", "{\"error\":\"S\",\"obs\":\"a\xf1o\"}", "text/plain; charset=iso-8859-1",
         R"(el servidor respondió con un error: «{"error":"S","obs":"año"}»)",
         R"({"error":"S","obs":"año"})"},
        {"ok nulo", R"({"ok":null})", "application/json", kTomada, ""},
        {"success vacio", R"({"success":""})", "application/json", kTomada, ""},
        {"success no", R"({"success":"n"})", "application/json",
         R"(el servidor respondió con un error: «{"success":"n"}»)", R"({"success":"n"})"},
        // A status word: only the failure words fail, in any case.
        {"status error", R"({"status":"error","message":"Archivo demasiado grande"})", "application/json",
         "el servidor respondió con un error: «Archivo demasiado grande»", "Archivo demasiado grande"},
        {"estado FAIL", R"({"Estado":" FAIL ","mensaje":"Sin cupo"})", "text/html",
         "el servidor respondió con un error: «Sin cupo»", "Sin cupo"},
        {"resultado failed", R"({"resultado":"Failed"})", "application/json",
         R"(el servidor respondió con un error: «{"resultado":"Failed"}»)", R"({"resultado":"Failed"})"},
        {"status failure", R"({"status":"failure","message":"Cuota excedida"})", "application/json",
         "el servidor respondió con un error: «Cuota excedida»", "Cuota excedida"},
        {"status ko", R"({"status":"KO","mensaje":"No guardado"})", "application/json",
         "el servidor respondió con un error: «No guardado»", "No guardado"},
        {"status false", R"({"status":"false","message":"Sin permiso"})", "application/json",
         "el servidor respondió con un error: «Sin permiso»", "Sin permiso"},
        {"status falso", R"({"status":false,"message":"Clave vencida"})", "application/json",
         "el servidor respondió con un error: «Clave vencida»", "Clave vencida"},
        {"status ok", R"({"status":"ok","message":"Archivos guardados"})", "application/json", kTomada,
         "Archivos guardados"},
        {"status success", R"({"status":"SUCCESS"})", "application/json", kTomada, ""},
        {"estado exito", R"({"estado":"Éxito","mensaje":"Guardado"})", "application/json", kTomada, "Guardado"},
        {"resultado exito", R"({"resultado":"exito"})", "application/json", kTomada, ""},
        {"estado de datos", R"({"estado":"A","mensaje":"Activo"})", "application/json", kTomada, "Activo"},
        {"status numerico", R"({"status":200})", "application/json", kTomada, ""},
        {"error objeto con codigo 0", R"({"error":{"code":0,"message":"sin novedad"}})", "application/json",
         kTomada, "sin novedad"},
        {"error objeto con codigo", R"({"error":{"Codigo":"7","mensaje":"Sin cupo"}})", "application/json",
         "el servidor respondió con un error: «Sin cupo»", "Sin cupo"},
        {"error N", R"({"error":"N"})", "application/json", kTomada, ""},
        {"error NO", R"({"error":"NO"})", "application/json", kTomada, ""},
        {"error OK", R"({"error":"OK"})", "application/json", kTomada, ""},
        {"error false en texto", R"({"error":"false"})", "application/json", kTomada, ""},
        {"error vacio", R"({"error":""})", "application/json", kTomada, ""},
        // Neither.
        {"vacia", "", "text/html", kTomada, ""},
        {"texto", "OK", "text/plain", kTomada, "OK"},
        {"otro xml", "<?xml version=\"1.0\"?><r><error>1</error></r>", "text/xml", kTomada, ""},
    };
    // JSON rules shown: an error of 1, true, nonzero text or an object with a nonzero code fails,
    // while 0, "0", "N", "NO", "OK", "false", "", null and lists are taken. success or ok of false
    // or "n" fails. A status word fails only for error, fail, failure, failed, KO and false,
    // trimmed and in any case. The message comes from mensaje or message, else the whole trimmed
    // body.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        q::web::Respuesta r;
        // Status 200, so only the body can say the call failed.
        r.estado = 200;
        r.cuerpo = QByteArray::fromStdString(c.cuerpo);
        // Passed as sent; ISO-8859-1 in the charset makes the latin-1 bytes decode to "año" and
        // "guardó".
        r.tipo = c.tipo;
        // A failure reads as the fixed prefix with the service's words between « and ».
        EXPECT_EQ(q::web::fallaDicha(r).toStdString(), c.falla);
        EXPECT_EQ(q::web::razonDelCuerpo(r.cuerpo, r.tipo).toStdString(), c.palabras);
    }
    // Under an error status the message quotes the page's title.
    q::web::Respuesta r;
    r.estado = 500;
    // The 500 page from the first case, now under an error status.
    r.cuerpo = QByteArray::fromStdString(casos[0].cuerpo);
    r.tipo = "text/html";
    // The reason joins the status number, its description in Spanish and the page's title.
    EXPECT_EQ(r.motivo(),
              QStringLiteral("el servidor respondió con el estado 500 (error interno del servidor): 500 "
                             "Internal Server Error"));
}

} // namespace
