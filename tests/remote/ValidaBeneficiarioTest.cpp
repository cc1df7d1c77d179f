/*
 * Checks the beneficiary validation SOAP call against a scripted peer that by default answers
 * kRespuesta at kCamino. One test pins the request and the envelope built by
 * sobreValidaBeneficiario. One checks how the answer's leaves fill gCamposWS and gValoresWS,
 * joined by "~". One replays a table of failures and expects the stored state to stay untouched
 * and a single critical message. The last checks the time-out. The tests share state through
 * q::estado(), and each case seeds it before calling.
 */
#include "ConPeer.h"

#include "remote/ValidaBeneficiario.h"
#include "support/RespuestasSinDatos.h"

using namespace testremoto;
using testsupport::RespuestaGuion;

namespace {

// Servlet path of the service; the request target adds "?wsdl" to it.
const char* const kCamino = "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows";

// Status defaults to 200, so only the failure cases pass their own.
RespuestaGuion xml(const std::string& cuerpo, int estado = 200)
{
    return {estado, cuerpo, "text/xml; charset=utf-8"};
}

// The answer puts leaves in both the header and the body. It also has entities, an empty element,
// a CDATA section and blanks at both ends of texts, so the leaf test can check how each is read.
const std::string kRespuesta =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<SOAP-ENV:Header><Sesion>  h1</Sesion></SOAP-ENV:Header>"
    "<SOAP-ENV:Body><ValidarBeneficiarioWS.ExecuteResponse xmlns=\"OssegWebServer\">"
    "<Afilnumero>20123456</Afilnumero><Afilnombre>O&apos;HARA &amp; CIA  </Afilnombre>"
    "<Vacio/><Procesoestado><![CDATA[S]]></Procesoestado><Procesoobservac>ok  </Procesoobservac>"
    "</ValidarBeneficiarioWS.ExecuteResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";

class ValidaBeneficiario : public ConPeer {
protected:
    // Each test starts from the good answer; the failure cases replace it case by case.
    ValidaBeneficiario() { peer.responde(kCamino, xml(kRespuesta)); }
};

// The envelope, blank for blank, with the address, action and headers in their order.
TEST_F(ValidaBeneficiario, TheRequestIsTheEnvelopeAsTheServiceKnowsIt)
{
    // Provider 4321 and responsible -7 appear as given. Sucursal 0 and Gravamen 1 come out of the
    // envelope whatever the arguments.
    q::prdWSValidaBeneficiario(20123456.0, QStringLiteral("2024/05/15"), 4321, -7);
    ASSERT_EQ(peer.cantidad(), 1u);
    const auto p = peer.peticiones().at(0);
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.destino, std::string(kCamino) + "?wsdl");
    EXPECT_EQ(propios(p, {"Man", "Content-Type", "SOAPAction"}),
              (std::vector<std::string>{"Man", "Content-Type", "SOAPAction"}));
    const std::string url = "http://" + s(peer.host()) + kCamino + "?wsdl";
    // The "Man" header repeats the whole request line, with the peer's real host built here the
    // same way.
    EXPECT_EQ(p.encabezado("Man"), "POST " + url + " HTTP/1.1");
    EXPECT_EQ(p.encabezado("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(p.encabezado("SOAPAction"), "OssegWebServeraction/AVALIDARBENEFICIARIOWS.Execute");
    // The envelope is compared exactly, including the leading and trailing blank and the double
    // blanks between elements.
    EXPECT_EQ(p.cuerpo, " <soapenv:Envelope xmlns:soapenv='http://schemas.xmlsoap.org/soap/envelope/' "
                        "xmlns:web='OssegWebServer'>  <soapenv:Header/>  <soapenv:Body>  "
                        "<web:ValidarBeneficiarioWS.Execute>  <web:Proveedor>4321</web:Proveedor>  "
                        "<web:Sucursal>0</web:Sucursal>  <web:Responsable>-7</web:Responsable>  "
                        "<web:Gravamen>1</web:Gravamen>  <web:Nroafiliado>20123456</web:Nroafiliado>  "
                        "<web:Fechaproceso>2024/05/15</web:Fechaproceso>  </web:ValidarBeneficiarioWS.Execute>  "
                        "</soapenv:Body>  </soapenv:Envelope> ");
    // A number with a fraction keeps it; a date that is no date cannot open an element.
    const QString otro = q::sobreValidaBeneficiario(1.5, QStringLiteral("2024</web:Fechaproceso><x>"), 1, 2);
    // 1.5 keeps its fraction rather than being cut to an integer.
    EXPECT_TRUE(otro.contains(QStringLiteral("<web:Nroafiliado>1.5</web:Nroafiliado>")));
    // A long number goes in all its digits, never as an exponent (another number to the service).
    EXPECT_TRUE(q::sobreValidaBeneficiario(1234567890123456.0, QStringLiteral("2024/05/15"), 1, 2)
                    .contains(QStringLiteral("<web:Nroafiliado>1234567890123456</web:Nroafiliado>")));
    // The markup inside the date is escaped into text, so it cannot close Fechaproceso or open an
    // element.
    EXPECT_TRUE(otro.contains(QStringLiteral("<web:Fechaproceso>2024&lt;/web:Fechaproceso&gt;&lt;x&gt;</")));
}

// Every leaf in document order, from the header and the body alike; texts keep their blanks, the
// joined lists are trimmed as a whole; a "~" inside a text shifts only the joined text.
TEST_F(ValidaBeneficiario, TheLeavesOfTheAnswerBecomeTheNamesAndTexts)
{
    // Set beforehand so the failure table's opposite expectation (false after the call) is
    // meaningful; here success leaves it true.
    q::estado().gRespondioWS = true;
    q::prdWSValidaBeneficiario(20123456.0, QStringLiteral("2024/05/15"), 1, 2);
    const q::Estado& e = q::estado();
    EXPECT_TRUE(e.gRespondioWS);
    // Six leaves in document order, with the header's Sesion first. The empty Vacio still counts
    // as a leaf.
    EXPECT_EQ(s(e.gCamposWS), "Sesion~Afilnumero~Afilnombre~Vacio~Procesoestado~Procesoobservac");
    // Only the joined list is trimmed: it starts with "  h1" and ends with "ok  ", which lose
    // their outer blanks. "O'HARA & CIA  " in the middle keeps its two, and Vacio leaves an empty
    // slot "~~".
    EXPECT_EQ(s(e.gValoresWS), "h1~20123456~O'HARA & CIA  ~~S~ok");
    EXPECT_TRUE(desk.messages().empty());

    // Called directly: b and a are not leaves; the prefixed leaf keeps "p:c" as its name, and its
    // "~" stays inside its own text entry.
    const auto hojas = q::fncRecorreNodos("<a><b><p:c xmlns:p='x'>1~2</p:c></b><d>3</d></a>");
    ASSERT_TRUE(hojas);
    EXPECT_EQ(hojas->nombres, (QStringList{QStringLiteral("p:c"), QStringLiteral("d")}));
    EXPECT_EQ(hojas->textos, (QStringList{QStringLiteral("1~2"), QStringLiteral("3")}));
}

// One failure: a trace name, the scripted answer, and the reason expected in the message after its
// first line.
struct Falla {
    const char* nombre;
    RespuestaGuion guion;
    const char* mensaje; // the reason after the first line
};

// No answer of status 200, or one that cannot be read, leaves gRespondioWS false and the lists as
// they were; the operator is told why. External entities are never read.
TEST_F(ValidaBeneficiario, AFailedCallLeavesTheListsAndTellsTheOperator)
{
    // The SOAP 1.2 fault adds its reason text to the 500 status message. Answers with status 200
    // can still fail: not XML, no leaves, no Procesoestado, an empty Afilnombre, a DOCTYPE, a cut
    // or closed connection, or a reply that is not HTTP.
    const Falla casos[] = {
        {"500", xml("<x>error</x>", 500), "el servidor respondió con el estado 500 (error interno del servidor)."},
        {"falta SOAP 1.2",
         xml("<env:Envelope xmlns:env='http://www.w3.org/2003/05/soap-envelope'><env:Body><env:Fault><env:Code>"
             "<env:Value>env:Receiver</env:Value></env:Code><env:Reason><env:Text xml:lang='es'>Afiliado "
             "inexistente</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>",
             500),
         "el servidor respondió con el estado 500 (error interno del servidor): Afiliado inexistente."},
        {"404", xml("", 404), "el servidor respondió con el estado 404"},
        {"no xml", xml("<html><body>Service Unavailable"), "la respuesta no es XML válido"},
        {"texto", xml("Internal error"), "la respuesta no es XML válido"},
        {"sin hojas", xml("<Envelope>solo texto</Envelope>"), "la respuesta no trae ningún dato"},
        {"fault", xml(testsupport::kFaultSoap), "el servicio respondió con una falla: Afiliado inexistente en padron"},
        {"sin veredicto", xml("<Envelope><Body><Respuesta><Estado>OK</Estado></Respuesta></Body></Envelope>"),
         "la respuesta no trae el dato «PROCESOESTADO»"},
        {"sin nombre", xml("<r><Procesoestado>S</Procesoestado><Afilnombre/></r>"), "«AFILNOMBRE» de la respuesta llegó vacío"},
        {"entidad externa",
         xml("<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a><b>&e;</b></a>"),
         "declaración de tipo de documento"},
        {"cortada", {200, kRespuesta, "text/xml", 0, true}, "se interrumpió la comunicación"},
        {"cerrada", {200, "", "text/xml", 0, false, true}, "Validación de beneficiario (OSSEG): "},
        {"no http", {200, "<html>no es HTTP</html>", "", 0, false, false, true}, "su respuesta no es HTTP"},
    };
    for (const Falla& c : casos) {
        SCOPED_TRACE(c.nombre);
        desk.clear();
        // Sentinel values prove a failed call leaves both lists exactly as they were.
        q::estado().gCamposWS = QStringLiteral("antes");
        q::estado().gValoresWS = QStringLiteral("previo");
        q::estado().gRespondioWS = true;
        peer.responde(kCamino, c.guion);
        q::prdWSValidaBeneficiario(1, QStringLiteral("2024/05/15"), 1, 2);
        EXPECT_FALSE(q::estado().gRespondioWS);
        EXPECT_EQ(s(q::estado().gCamposWS), "antes");
        EXPECT_EQ(s(q::estado().gValoresWS), "previo");
        ASSERT_EQ(desk.messages().size(), 1u);
        const desktop::Message& m = desk.messages().at(0);
        EXPECT_EQ(m.icon, desktop::Icon::Critical);
        EXPECT_EQ(m.title, desktop::appTitle());
        // Every failure shares the same first line and a blank line, then the reason.
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error al conectar al Web Service\n\n"))) << s(m.text);
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.mensaje))) << s(m.text);
        EXPECT_FALSE(q::estado().gErrTexto2.isEmpty());
    }

    desk.clear();
    // A port nothing listens on, to reach the connect failure rather than any scripted answer.
    testsupport::apuntaServiciosA(QStringLiteral("127.0.0.1:%1").arg(testsupport::PeerFalso::puertoCerrado()));
    q::prdWSValidaBeneficiario(1, QStringLiteral("2024/05/15"), 1, 2);
    EXPECT_FALSE(q::estado().gRespondioWS);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages().at(0).text.contains(QStringLiteral("no se pudo conectar con el servidor")));
}

TEST_F(ValidaBeneficiario, ASlowServiceEndsAtTheTimeOut)
{
    // The limit of one second set here is the "1 segundos" the message is expected to name; the
    // answer is scripted at 2500, past it.
    testsupport::apuntaServiciosA(peer, 1);
    peer.responde(kCamino, {200, kRespuesta, "text/xml", 2500});
    q::prdWSValidaBeneficiario(1, QStringLiteral("2024/05/15"), 1, 2);
    EXPECT_FALSE(q::estado().gRespondioWS);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages().at(0).text.contains(QStringLiteral("no respondió en 1 segundos")));
}

} // namespace
