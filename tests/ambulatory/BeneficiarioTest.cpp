#include "ConBeneficiario.h"

#include "search/Texto.h"

using namespace q;
using testambulatorio::ConBeneficiario;
using testsupport::RespuestaGuion;

namespace {

const char* const kOsseg = "/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows";
const char* const kOscera = "/modulos/ws/afil_osceara.php";
const char* const kIapos = "/modulos/ws/afil_iapos.php";

std::string respuestaOsseg(const std::string& estado, const std::string& nombre, const std::string& plan,
                           const std::string& observacion = "ok")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<ValidarBeneficiarioWS.ExecuteResponse xmlns=\"OssegWebServer\">"
           "<Afilnombre>" + nombre + "</Afilnombre><Afilplan>" + plan + "</Afilplan><Afiledad>44</Afiledad>"
           "<Procesoestado>" + estado + "</Procesoestado><Procesoobservac>" + observacion + "</Procesoobservac>"
           "</ValidarBeneficiarioWS.ExecuteResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

RespuestaGuion xml(const std::string& cuerpo)
{
    return {200, cuerpo, "text/xml; charset=utf-8"};
}

class BuscaBenef : public ConBeneficiario {};

} // namespace

TEST_F(BuscaBenef, NoInsurerOrAShortTextStopsBeforeAnySearch)
{
    os.codigoCaja = QStringLiteral(" ");
    EXPECT_EQ(busca(QStringLiteral("28100001")).desenlace, Desenlace::SinObraSocial);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("Seleccione Obra Social"));
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Information);

    // Two letters (blanks around do not count) are too few for a database insurer, and for insurer
    // 23 in the internment window. A leading "*" stands for any start.
    struct Caso {
        int obraSocial;
        const char* texto;
        VentanaBenef ventana;
        const char* mensaje;
    };
    const Caso casos[] = {
        {40, "  ZU  ", VentanaBenef::Ambulatorio, "Digite al menos 3 letras para la busqueda"},
        {20, "*Z", VentanaBenef::Ambulatorio, "Digite al menos 3 letras para la busqueda"},
        {23, "12", VentanaBenef::Internacion, "Digite al menos 3 letras para la búsqueda"},
    };
    for (const Caso& c : casos) {
        eligeObraSocial(c.obraSocial);
        desk.clear();
        EXPECT_EQ(busca(QString::fromUtf8(c.texto), c.ventana).desenlace, Desenlace::TextoCorto) << c.texto;
        ASSERT_EQ(desk.messages().size(), 1u);
        EXPECT_EQ(desk.messages()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Búsqueda de Beneficiarios"));
    }
    EXPECT_EQ(peer.cantidad(), 0u);

    elegir = 0;
    eligeObraSocial(40);
    const ResultadoBenef r = busca(QStringLiteral("*BELDIA%"));
    EXPECT_EQ(r.desenlace, Desenlace::Encontrado);
    EXPECT_EQ(browsers, 1);
}

TEST_F(BuscaBenef, ADatabaseInsurerFillsTheBoxesFromTheFoundRow)
{
    // By document, by affiliate number, by the start of a name; the plan-filtered procedure for
    // 3, 13 and 33.
    for (int codigo : {40, 3, 13, 33}) {
        eligeObraSocial(codigo);
        for (const char* texto : {" 28100001 ", "28100001/00", "ACTIVO AL%"}) {
            const ResultadoBenef r = busca(QString::fromUtf8(texto));
            ASSERT_EQ(r.desenlace, Desenlace::Encontrado) << codigo << texto;
            EXPECT_EQ(r.datos.Nro_Documento, QStringLiteral("28100001"));
            EXPECT_EQ(r.datos.Tipo_Documento, QStringLiteral("1"));
            EXPECT_EQ(r.datos.Nombre_RSocial, QStringLiteral("ACTIVO ALBA"));
            EXPECT_EQ(r.datos.Cod_Plan, QStringLiteral("1"));
            EXPECT_EQ(r.datos.NroAfil, QStringLiteral("28100001/00"));
            EXPECT_EQ(r.datos.edad, QStringLiteral("42"));
            EXPECT_EQ(r.fila.fncValorCampo(QStringLiteral("TipoAfil")), QStringLiteral("TITULAR"));
        }
    }
    EXPECT_EQ(browsers, 0);
}

TEST_F(BuscaBenef, NobodyTheBrowserClosedOrATrippedGuardIsNotFound)
{
    // Several matches open the browser; closing it without a pick finds nobody, silently.
    EXPECT_EQ(busca(QStringLiteral("ZUBELDIA%")).desenlace, Desenlace::NoEncontrado);
    EXPECT_EQ(browsers, 1);
    // A keyword searches nothing: the earlier find does not stand in for it.
    EXPECT_EQ(busca(QStringLiteral("28100001")).desenlace, Desenlace::Encontrado);
    EXPECT_EQ(busca(QStringLiteral("28100001; DROP TABLE MPersonas")).desenlace, Desenlace::NoEncontrado);
    EXPECT_EQ(base.valor(catalogo(), QStringLiteral("SELECT COUNT(*) FROM MPersonas WHERE Nro_Documento = 28100001")).toInt(), 1);
    EXPECT_TRUE(desk.messages().empty());

    // Nobody matches: the operator reads so (with the way to search by a name's start).
    for (const auto& [texto, mensaje] :
         {std::pair{"XXXXX", "No se encontró ningún beneficiario para \"XXXXX\". Para buscar por el comienzo del "
                             "nombre agregue %: XXXXX%"},
          std::pair{"99999999", "No se encontró ningún beneficiario para \"99999999\"."}}) {
        desk.clear();
        EXPECT_EQ(busca(QString::fromUtf8(texto)).desenlace, Desenlace::NoEncontrado);
        EXPECT_EQ(desk.texts(), QStringList{QString::fromUtf8(mensaje)});
    }
}

// Names compare as the server's case-insensitive collation does, "ñ" and "Ñ" alike.
TEST_F(BuscaBenef, ANameMatchesWhateverTheCaseOfItsLetters)
{
    base.ejecutar(catalogo(), QStringLiteral("INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial) "
                                             "VALUES (1, 17444555, 'ACUÑA MARTA');"
                                             "INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, "
                                             "Cod_Plan) VALUES (1, 17444555, '17444555/00', 1);"));
    for (const char* texto : {"ACUÑA%", "acuña%", "Acuña Marta", "*uña m%", "%ña marta"}) {
        const ResultadoBenef r = busca(QString::fromUtf8(texto));
        ASSERT_EQ(r.desenlace, Desenlace::Encontrado) << texto;
        EXPECT_EQ(r.datos.Nro_Documento, QStringLiteral("17444555")) << texto;
    }
    EXPECT_EQ(browsers, 0);
    EXPECT_TRUE(desk.messages().empty()) << desk.texts().join(u'|').toStdString();
}

TEST_F(BuscaBenef, ADatabaseThatCannotBeSearchedIsShownNotTakenForNobody)
{
    estado().gConexionOS = base.conexion(QStringLiteral("bdOS77"));
    EXPECT_EQ(busca(QStringLiteral("28100001")).desenlace, Desenlace::NoEncontrado);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_FALSE(desk.messages()[0].text.trimmed().isEmpty());
}

TEST_F(BuscaBenef, Insurer20AsksTheIaposServiceByNumberOrAfterTheNameSearch)
{
    eligeObraSocial(20);
    const auto afiliado = [](const std::string& nroafil) -> RespuestaGuion {
        return {200, R"([{"nroafil":")" + nroafil + R"(","apenom":"ACTIVO ALBA","nrodoc":"28100001",)"
                     R"("tipodoc":"1","cod_plan":"1","edad":"42","sdt_cob":""}])"};
    };
    peer.responde(kIapos, afiliado("28100001"));
    // A number, or a letter and a number: straight to the service.
    for (const char* texto : {"28100001", "A28100001"}) {
        peer.olvida();
        const ResultadoBenef r = busca(QString::fromUtf8(texto));
        ASSERT_EQ(r.desenlace, Desenlace::Encontrado) << texto;
        EXPECT_EQ(r.datos.Nombre_RSocial, QStringLiteral("ACTIVO ALBA"));
        ASSERT_EQ(peer.cantidad(), 1u);
        EXPECT_EQ(peer.peticiones()[0].cuerpo, "nro_afil=" + std::string(texto));
    }
    // A name: the database first, then the service with the affiliate number found.
    peer.responde(kIapos, afiliado("28100001/00"));
    peer.olvida();
    EXPECT_EQ(busca(QStringLiteral("ACTIVO ALBA")).desenlace, Desenlace::Encontrado);
    ASSERT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(peer.peticiones()[0].cuerpo, "nro_afil=28100001%2F00");
    // Nobody by that name: the service is not asked; the operator reads that nobody matched.
    peer.olvida();
    EXPECT_EQ(busca(QStringLiteral("NADIE ASI")).desenlace, Desenlace::NoEncontrado);
    EXPECT_EQ(peer.cantidad(), 0u);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("No se encontró ningún beneficiario")));
    desk.clear();

    // An empty list names nobody, asked straight or after the name search: not found, told as any
    // number nobody knows.
    peer.responde(kIapos, {200, "[]"});
    for (const auto& [texto, numero] : {std::pair{"28100001", "28100001"}, std::pair{"ACTIVO ALBA", "28100001/00"}}) {
        desk.clear();
        EXPECT_EQ(busca(QString::fromUtf8(texto)).desenlace, Desenlace::NoEncontrado) << texto;
        EXPECT_EQ(desk.texts(),
                  QStringList{QStringLiteral("No se encontró ningún beneficiario para \"%1\".").arg(numero)})
            << texto;
    }
    // An answer that is not the service's (an error page with status 200): told as a failure of the
    // service, never taken for nobody; then, as when it is down, nobody.
    peer.responde(kIapos, {200, "<html>garbage"});
    desk.clear();
    EXPECT_EQ(busca(QStringLiteral("28100001")).desenlace, Desenlace::NoEncontrado);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("Error al conectar al Web Service\n\n")))
        << desk.messages()[0].text.toStdString();
    EXPECT_EQ(
        base.valor(catalogo(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Tmpws'"))
            .toInt(),
        0);

    // The service down: its own message, then nobody.
    desk.clear();
    testsupport::apuntaServiciosA(QStringLiteral("127.0.0.1:%1").arg(testsupport::PeerFalso::puertoCerrado()), 2);
    EXPECT_EQ(busca(QStringLiteral("28100001")).desenlace, Desenlace::NoEncontrado);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("Error al conectar al Web Service\n\n")));
}

TEST_F(BuscaBenef, Insurer6AcceptedByItsServiceIsRememberedOnce)
{
    eligeObraSocial(6);
    peer.responde(kOsseg, xml(respuestaOsseg("S", "O'HARA LUZ", "210 PLAN JOVEN OSSEG")));
    const ResultadoBenef r = busca(QStringLiteral(" 30111222 "));
    ASSERT_EQ(r.desenlace, Desenlace::Identificado);
    EXPECT_EQ(r.datos.Tipo_Documento, QStringLiteral("1"));
    EXPECT_EQ(r.datos.Nombre_RSocial, QStringLiteral("O HARA LUZ"));
    EXPECT_EQ(r.datos.Cod_Plan, QStringLiteral("210"));
    EXPECT_EQ(r.datos.DesPlan, QStringLiteral("PLAN JOVEN OSSEG"));
    EXPECT_EQ(r.datos.edad, QStringLiteral("44"));
    EXPECT_EQ(r.datos.NroAfil, QStringLiteral("30111222"));
    EXPECT_EQ(r.datos.MBeneficiarios_ID, QStringLiteral(" 30111222 "));
    ASSERT_EQ(peer.cantidad(), 1u);
    const std::string sobre = peer.peticiones()[0].cuerpo;
    EXPECT_NE(sobre.find("<web:Proveedor>5001</web:Proveedor>"), std::string::npos); // the demo operator's
    EXPECT_NE(sobre.find("<web:Responsable>7001</web:Responsable>"), std::string::npos);
    EXPECT_NE(sobre.find("<web:Nroafiliado>30111222</web:Nroafiliado>"), std::string::npos);
    EXPECT_NE(sobre.find("<web:Fechaproceso>2024/05/15</web:Fechaproceso>"), std::string::npos);

    // Two letters are enough; the same document again adds no second row.
    EXPECT_EQ(busca(QStringLiteral("30111222")).desenlace, Desenlace::Identificado);
    EXPECT_EQ(base.valor(catalogo(), QStringLiteral("SELECT COUNT(*) || ' ' || MAX(ApeyNom) || ' ' || MAX(NroAfil) "
                                                    "FROM AfilWS WHERE Nro_Documento = 30111222")),
              QStringLiteral("1 O HARA LUZ 30111222"));
    // A plan without description is the code alone.
    peer.responde(kOsseg, xml(respuestaOsseg("S", "PAZ ANA", "300")));
    const ResultadoBenef sinDescripcion = busca(QStringLiteral("12"));
    EXPECT_EQ(sinDescripcion.datos.Cod_Plan, QStringLiteral("300"));
    EXPECT_EQ(sinDescripcion.datos.DesPlan, QStringLiteral("300"));
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(BuscaBenef, Insurer6RefusedOrSilentStopsTheLookUp)
{
    eligeObraSocial(6);
    peer.responde(kOsseg, xml(respuestaOsseg("n", "PAZ ANA", "300 X", "AFILIADO CON BAJA")));
    EXPECT_EQ(busca(QStringLiteral("30111222")).desenlace, Desenlace::Rechazado);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("AFILIADO CON BAJA"));
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("NO AUTORIZA"));
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);

    // Garbage or no answer: the service's message, and the window stays as it is. An empty box
    // sends affiliate number 0.
    const RespuestaGuion fallas[] = {xml("<no es xml"), {500, "", "text/plain"}, RespuestaGuion{200, "", "", 0, false, true}};
    for (const RespuestaGuion& falla : fallas) {
        peer.responde(kOsseg, falla);
        desk.clear();
        peer.olvida();
        EXPECT_EQ(busca(QString()).desenlace, Desenlace::SinCambios);
        ASSERT_EQ(desk.messages().size(), 1u);
        EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("Error al conectar al Web Service")));
        ASSERT_GE(peer.cantidad(), 1u); // a connection closed unanswered may be tried again by the transport
        EXPECT_NE(peer.peticiones().back().cuerpo.find("<web:Nroafiliado>0</web:Nroafiliado>"), std::string::npos);
    }
    EXPECT_EQ(base.valor(catalogo(), QStringLiteral("SELECT COUNT(*) FROM AfilWS")).toInt(), 0);

    // A server-date text that is no date asks nothing.
    os.fechaServidorTxt = QStringLiteral("sin fecha");
    peer.olvida();
    EXPECT_EQ(busca(QStringLiteral("30111222")).desenlace, Desenlace::SinCambios);
    EXPECT_EQ(peer.cantidad(), 0u);
}

TEST_F(BuscaBenef, Insurer23AcceptedRefusedOrUnreadableByTheMakersService)
{
    eligeObraSocial(23);
    peer.responde(kOscera, {200, R"({"codestado":"b000","desestado":"ACTIVO","apeynom":"ROJAS TERESA"})"});
    const ResultadoBenef r = busca(QStringLiteral("20-3"));
    ASSERT_EQ(r.desenlace, Desenlace::Identificado);
    EXPECT_EQ(r.datos.Nro_Documento, QStringLiteral("20-3"));
    EXPECT_EQ(r.datos.Nombre_RSocial, QStringLiteral("ROJAS TERESA"));
    EXPECT_EQ(r.datos.Cod_Plan, QStringLiteral("400"));
    EXPECT_EQ(r.datos.DesPlan, QStringLiteral("OSCEARA NARANJA"));
    EXPECT_TRUE(r.datos.edad.isEmpty());
    ASSERT_EQ(peer.cantidad(), 1u);
    EXPECT_EQ(peer.peticiones()[0].cuerpo, "cuil_prestador=30712345679&nro_afil=20-3");
    EXPECT_EQ(peer.peticiones()[0].encabezado("cod_obsoc"), "13");
    EXPECT_TRUE(desk.messages().empty());

    peer.responde(kOscera, {200, R"({"codestado":"B010","desestado":"AFILIADO INEXISTENTE"})"});
    EXPECT_EQ(busca(QString()).desenlace, Desenlace::Rechazado);
    EXPECT_EQ(peer.peticiones().back().cuerpo, "cuil_prestador=30712345679&nro_afil=");
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("AFILIADO INEXISTENTE"));
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("NO AUTORIZA"));

    // An answer without a verdict (an empty list included), an error status or no answer: shown.
    const RespuestaGuion casos[] = {{200, "[]"}, {200, "<html>garbage"}, {503, "busy"}, {200, "", "", 0, false, true}};
    for (const RespuestaGuion& c : casos) {
        peer.responde(kOscera, c);
        desk.clear();
        EXPECT_EQ(busca(QStringLiteral("20-3")).desenlace, Desenlace::SinCambios) << c.cuerpo;
        EXPECT_EQ(desk.messages().size(), 1u) << c.cuerpo;
    }
    EXPECT_TRUE(desk.texts().value(0).startsWith(QStringLiteral("Error al conectar al Web Service\n\n")));
}

// However the beneficiary services fail, IAPOS's and insurer 23's at the maker and insurer 6's own,
// the operator reads the look-up's own message and, under it, in Spanish, which service failed and why.
TEST_F(BuscaBenef, AFailedBeneficiaryServiceIsToldInSpanishWithItsReason)
{
    struct Caso {
        const char* nombre;
        std::optional<RespuestaGuion> respuesta; // none: the port refuses the connection
        const char* motivo;
        const char* motivoSOAP; // insurer 6's, where its reader says it otherwise
    };
    const Caso casos[] = {
        {"rechazada", std::nullopt, "no se pudo conectar con el servidor 127.0.0.1:%1 (rechazó la conexión)",
         nullptr},
        {"demorada", RespuestaGuion{200, "tarde", "text/plain", 2500}, "no respondió en 1 segundos", nullptr},
        {"cerrada", RespuestaGuion{200, "", "", 0, false, true}, "cerró la conexión sin responder", nullptr},
        {"no http", RespuestaGuion{200, "SSH-2.0-OpenSSH_9.2\r\n", "", 0, false, false, true},
         "su respuesta no es HTTP", nullptr},
        {"estado", RespuestaGuion{500, "Fatal error"}, "el servidor respondió con el estado 500", nullptr},
        {"otro estado", RespuestaGuion{302, ""}, "el servidor respondió con el estado 302", nullptr},
        {"vacía", RespuestaGuion{200, "  "}, "el servidor respondió sin contenido", nullptr},
        // Not the service's data: refused before the procedure reads it.
        {"ilegible", RespuestaGuion{200, "<html>garbage"},
         "la respuesta del servidor no se pudo leer",
         "la respuesta no es XML válido"},
    };
    // What libcurl, the JSON or XML reader or the database would have said in their own language.
    const QStringList ingles = {QStringLiteral("Failed"),     QStringLiteral("Couldn't"),
                                QStringLiteral("connect to"), QStringLiteral("JSON"),
                                QStringLiteral("properly"),   QStringLiteral("value"),
                                QStringLiteral("timed out"),  QStringLiteral("garbage"),
                                QStringLiteral("HTTP/0.9"),   QStringLiteral("premature")};
    const struct {
        int codigo;
        const char* pagina;
        QString servicio;
    } servicios[] = {
        {20, kIapos, QStringLiteral("Consulta de afiliado (IAPOS)")},
        {23, kOscera, QStringLiteral("Consulta de afiliado (obra social 23)")},
        {6, kOsseg, QStringLiteral("Validación de beneficiario (OSSEG)")},
    };
    const int cerrado = testsupport::PeerFalso::puertoCerrado();
    for (const auto& sv : servicios) {
        eligeObraSocial(sv.codigo);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(sv.codigo) + " " + c.nombre);
            if (c.respuesta) {
                // A short limit only where the service is late on purpose: a busy machine may take
                // longer than that to bring any other answer.
                testsupport::apuntaServiciosA(peer, c.respuesta->demoraMs > 0 ? 1 : 0);
                peer.responde(sv.pagina, *c.respuesta);
            } else {
                testsupport::apuntaServiciosA(QStringLiteral("127.0.0.1:%1").arg(cerrado), 1);
            }
            desk.clear();
            busca(QStringLiteral("28100001"));
            ASSERT_EQ(desk.messages().size(), 1u) << desk.texts().join(u'|').toStdString();
            const QString texto = desk.messages()[0].text;
            EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Error al conectar al Web Service\n\n") +
                                         sv.servicio + QStringLiteral(": ")))
                << texto.toStdString();
            const QString motivo =
                QString::fromUtf8(sv.codigo == 6 && c.motivoSOAP ? c.motivoSOAP : c.motivo);
            EXPECT_TRUE(texto.contains(c.respuesta ? motivo : motivo.arg(cerrado))) << texto.toStdString();
            if (sv.codigo == 6 || QLatin1String(c.nombre) != QLatin1String("ilegible")) {
                for (const QString& palabra : ingles)
                    EXPECT_FALSE(texto.contains(palabra, Qt::CaseInsensitive)) << texto.toStdString();
            }
        }
    }
}
