/*
 * Tests the web service call: a service number picks the page, and the caller's body goes in a
 * url-encoded POST with the trimmed API key and code as headers. An answer with status 200 and a
 * non-empty body comes back decoded by its charset. Every other outcome gives empty text, with the
 * reason left in the shared error text. The tests also check that header values cannot inject
 * headers, that a modal wait box covers the call, and how q::web::formulario encodes form values.
 */
#include "ConPeer.h"

#include "remote/LlamaWS.h"
#include "remote/Web.h"
#include "startup/frmEsperando.h"
#include "support/CuandoSeVea.h"

#include <QApplication>
#include <QTimer>

using namespace testremoto;
using testsupport::RespuestaGuion;

namespace {

class LlamaWS : public ConPeer {};

// One service number with the page, code and body it must produce.
struct Servicio {
    int indice;
    const char* pagina;
    const char* codObSoc;
    const char* cuerpo;
};

// Every service as its caller sends it: the page, the headers in order and the body unchanged
// (a value holding "&" or "=" included: the body is the caller's text).
TEST_F(LlamaWS, EachServiceReachesItsPageWithTheHeadersInOrderAndTheBodyUnchanged)
{
    // Numbers 0 to 6; the bodies hold extra "=" and "&" to show the body is sent as given, not
    // re-encoded.
    const Servicio servicios[] = {
        {0, "/modulos/ws/afil_osceara.php", "13", "cuil_prestador=30712345679&nro_afil=123"},
        {1, "/modulos/ws/cargasol_osceara.php", "13", "fecha_pres=15/05/2024&det_practicas=a=b&c"},
        {2, "/modulos/ws/consultasol_osceara.php", "13", "cuil_prestador=1&nro_afil=2&nro_sol=3"},
        {3, "/modulos/ws/anulasol_osceara.php", "13", "cuil_prestador=1&nro_afil=2&nro_sol=3"},
        {4, "/modulos/ws/afil_iapos.php", "20", "nro_afil=20123456/00"},
        {5, "/modulos/ws/tramos_iaposnn.php", "14", "nro_orden=1001"},
        {6, "/modulos/ws/anultramos_iapos.php", "14", "nro_orden=1001"},
    };
    // Blanks around the key check that the header carries it trimmed.
    q::estado().gClaveApi = QStringLiteral("  Tk4demo9Qz ");
    for (const Servicio& sv : servicios) {
        peer.responde(sv.pagina, {200, "respuesta " + std::to_string(sv.indice)});
        const QString r = q::fncLlamaWS(sv.indice, QString::fromLatin1(sv.cuerpo),
                                        QStringLiteral(" ") + QString::fromLatin1(sv.codObSoc) + u' ');
        EXPECT_EQ(s(r), "respuesta " + std::to_string(sv.indice));
    }
    const auto peticiones = peer.peticiones();
    // One request per service, recorded in call order, so they can be matched by position.
    ASSERT_EQ(peticiones.size(), std::size(servicios));
    for (std::size_t i = 0; i < peticiones.size(); ++i) {
        const auto& p = peticiones[i];
        SCOPED_TRACE(servicios[i].pagina);
        EXPECT_EQ(p.metodo, "POST");
        EXPECT_EQ(p.destino, servicios[i].pagina);
        EXPECT_EQ(propios(p, {"Content-Type", "claveapi", "cod_obsoc"}),
                  (std::vector<std::string>{"Content-Type", "claveapi", "cod_obsoc"}));
        EXPECT_EQ(p.encabezado("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(p.encabezado("claveapi"), "Tk4demo9Qz");
        EXPECT_EQ(p.encabezado("cod_obsoc"), servicios[i].codObSoc);
        EXPECT_EQ(p.cuerpo, servicios[i].cuerpo);
    }
    EXPECT_TRUE(desk.messages().empty());
}

struct CasoRespuesta {
    const char* nombre;
    RespuestaGuion guion;
    const char* resultado;
    const char* error; // part of ErrorProceso; empty when the call answered
};

// A status other than 200, an empty body and every transport failure give the empty text that
// callers show as "Error al conectar al Web Service" (never a failure's description taken for an
// answer); ErrorProceso names the service and what failed.
TEST_F(LlamaWS, EachClassOfAnswerGivesTheAnswerOrTheEmptyTextWithTheReason)
{
    // Just over 2 MiB, well past the 1 MB limit the error names.
    const std::string grande(2 * 1024 * 1024 + 10, 'x');
    const CasoRespuesta casos[] = {
        {"ok", {200, "{\"afiliado\":\"PEREZ\"}"}, "{\"afiliado\":\"PEREZ\"}", ""},
        {"utf8", {200, "Mensaje: Ok ñandú"}, "Mensaje: Ok ñandú", ""},
        {"latin1", {200, "\xd1" "and\xfa", "text/plain; charset=iso-8859-1"}, "Ñandú", ""},
        {"vacia", {200, ""}, "", "el servidor respondió sin contenido"},
        {"500", {500, "Fatal error: base caída"}, "", "500 - Consulta de afiliado (IAPOS): el servidor respondió "
                                                       "con el estado 500 (error interno del servidor): Fatal "
                                                       "error: base caída"},
        {"404", {404, "Not found"}, "", "estado 404"},
        {"lenta", {200, "tarde", "text/plain", 3000}, "", "no respondió en 1 segundos"},
        {"cortada", {200, "{\"afiliado\":\"PEREZ JUAN\"}", "text/plain", 0, true}, "",
         "se interrumpió la comunicación"},
        {"cerrada", {200, "", "text/plain", 0, false, true}, "", "-1 - Consulta de afiliado (IAPOS): se interrumpió"},
        {"no http", {200, "SSH-2.0-OpenSSH_9.2\r\n", "", 0, false, false, true}, "", "su respuesta no es HTTP"},
        {"excedida", {200, grande, "application/octet-stream"}, "", "supera el límite de 1 MB"},
    };
    for (const CasoRespuesta& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A short time-out only where it is the point: a loaded machine may be slow to answer.
        testsupport::apuntaServiciosA(peer, c.guion.demoraMs > 0 ? 1 : 0, 1);
        // Cleared so that each case can only find its own reason.
        q::estado().gErrTexto2.clear();
        peer.responde("/modulos/ws/afil_iapos.php", c.guion);
        EXPECT_EQ(s(q::fncLlamaWS(4, QStringLiteral("nro_afil=1"), QStringLiteral("20"))), c.resultado);
        // An empty error means the case succeeded and there is no reason to check.
        if (*c.error) {
            EXPECT_NE(q::estado().gErrTexto2.indexOf(QString::fromUtf8(c.error)), -1) << s(q::estado().gErrTexto2);
        }
    }
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(LlamaWS, AnUnreachableHostOrAnUnknownServiceSendsNothingAndSaysWhy)
{
    // A refused connection also sets the error number to -1.
    testsupport::apuntaServiciosA(QStringLiteral("127.0.0.1:%1").arg(testsupport::PeerFalso::puertoCerrado()));
    EXPECT_TRUE(q::fncLlamaWS(0, QStringLiteral("nro_afil=1"), QStringLiteral("13")).isEmpty());
    EXPECT_TRUE(q::estado().gErrTexto2.contains(QStringLiteral("no se pudo conectar con el servidor 127.0.0.1")))
        << s(q::estado().gErrTexto2);
    EXPECT_EQ(q::estado().gErrNro2, -1);

    testsupport::apuntaServiciosA(peer);
    // -1 and 7 lie just outside the numbers 0 to 6 that have pages.
    for (const int fuera : {-1, 7}) {
        EXPECT_TRUE(q::fncLlamaWS(fuera, QStringLiteral("nro_afil=1"), QStringLiteral("13")).isEmpty());
        EXPECT_TRUE(q::estado().gErrTexto2.contains(QStringLiteral("no existe el servicio número %1").arg(fuera)));
    }
    // A host value that carries a path is refused before any connection.
    testsupport::apuntaServiciosA(QStringLiteral("host/con/camino"));
    EXPECT_TRUE(q::fncLlamaWS(4, QStringLiteral("nro_afil=1"), QStringLiteral("20")).isEmpty());
    EXPECT_TRUE(q::estado().gErrTexto2.contains(QStringLiteral("no es válida")));
    // None of these attempts reached the peer.
    EXPECT_EQ(peer.cantidad(), 0u);
}

TEST_F(LlamaWS, AHeaderValueCannotAddHeadersOfItsOwn)
{
    peer.responde("/modulos/ws/afil_iapos.php", {200, "ok"});
    // CR and LF are removed from the value rather than starting a new header line, and the same
    // holds for the code's trailing LF.
    q::estado().gClaveApi = QStringLiteral("clave\r\nX-Inyectado: 1");
    q::fncLlamaWS(4, QStringLiteral("nro_afil=1"), QStringLiteral("20\n"));
    const auto p = peer.peticiones().at(0);
    EXPECT_EQ(p.encabezado("claveapi"), "claveX-Inyectado: 1");
    EXPECT_EQ(p.encabezado("X-Inyectado"), "");
    EXPECT_EQ(p.encabezado("cod_obsoc"), "20");
}

// While the call waits, the whole program waits with it: an application-modal wait box with the
// program's wait text takes the input, timers and painting go on, and the box goes with the answer.
TEST_F(LlamaWS, TheProgramWaitsUnderOneModalBoxWhileTheCallWaits)
{
    peer.responde("/modulos/ws/afil_iapos.php", {200, "respuesta", "text/plain"});
    QString textoEnEspera;
    bool modalEnEspera = false;
    int tics = 0;
    // Ticks every 20 ms; a count above 2 shows that the event loop kept running while the call
    // waited.
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] { ++tics; });
    tic.start(20);
    // Looked at once timers have run under the box a few times.
    const testsupport::CuandoSeVea caja(
        [&] { return testsupport::CuandoSeVea::enEspera() && tics > 2; },
        [&] {
            // Reads the active modal widget at the moment the wait is seen, because it is gone
            // once the call returns.
            const auto* w = qobject_cast<q::frmEsperando*>(QApplication::activeModalWidget());
            modalEnEspera = w && w->isVisible() && w->windowModality() == Qt::ApplicationModal;
            textoEnEspera = w ? w->textoMostrado() : QString();
        },
        &peer);
    EXPECT_EQ(q::fncLlamaWS(4, QStringLiteral("nro_afil=1"), QStringLiteral("20")),
              QStringLiteral("respuesta"));
    EXPECT_TRUE(modalEnEspera);
    EXPECT_EQ(textoEnEspera, QStringLiteral("Procesando espere..."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(peer.cantidad(), 1u);
    EXPECT_GT(tics, 2); // timers ran during the wait
}

TEST(Formulario, EncodesEachValueSoItStaysOneField)
{
    // Space, "&", "=", "+", the UTF-8 bytes of "ñ" and "%" are percent-encoded so no value can
    // split into new fields; an empty value still yields "copia=".
    EXPECT_EQ(s(q::web::formulario({{QStringLiteral("nro_afil"), QStringLiteral("12 & 3=4+ñ%")},
                                    {QStringLiteral("copia"), QString()}})),
              "nro_afil=12%20%26%203%3D4%2B%C3%B1%25&copia=");
}

} // namespace
