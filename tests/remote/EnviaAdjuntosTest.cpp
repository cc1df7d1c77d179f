/*
 * Tests the attachment upload against a scripted peer: each test writes real files into a
 * temporary folder, passes their paths as one semicolon-separated list, and checks what reaches
 * the peer and what the operator is shown. The checks cover the multipart POST byte for byte under
 * the boundary the call picks, its headers and their order, how file names are encoded or refused,
 * and the refusals that stop the upload before anything is sent. They also cover how each failed
 * or accepted answer turns into the returned text. The fixture supplies the peer, the message
 * recorder desk and the helpers s and propios.
 */
#include "ConPeer.h"

#include "remote/EnviaAdjuntos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

using namespace testremoto;

namespace {

// Upload page scripted on the peer in every test; each request is expected here with the caller's
// query string appended.
const char* const kPagina = "/modulos/autorizaciones/save_img.php";

// The constructor scripts a status 200 answer padded with blanks, which the first test expects
// back as "ARCHIVO RECIBIDO", trimmed and upper-cased.
class EnviaAdjuntos : public ConPeer {
protected:
    EnviaAdjuntos() { peer.responde(kPagina, {200, "  archivo recibido  "}); }

    // Writes the given bytes to a file in this fixture's temporary folder and returns its full
    // path; an open failure is recorded as a test failure, but the path is still returned.
    QString archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    // The key and the code carry stray blanks so the header checks can show they are sent trimmed;
    // every test sends the same query "nroorden=1234".
    QString envia(const QString& lista)
    {
        return q::fncEnviaAdjuntos(QStringLiteral("nroorden=1234"), QStringLiteral(" Tk4demo9Qz "),
                                   QStringLiteral("14 "), lista, true);
    }

    // A folder of its own for each test, removed with the fixture, so file names never clash
    // between tests.
    QTemporaryDir dir;
};

// One expected part: the name exactly as it must appear inside the quotes, its Content-Type and
// its raw bytes.
struct Parte {
    const char* nombre;
    const char* tipo;
    QByteArray contenido;
};

// What the peer must receive, written out by hand from the layout.
QByteArray esperado(const QByteArray& b, const std::vector<Parte>& partes)
{
    // Parts are named file0, file1, … in list order, and each part's bytes end with CRLF; the
    // closing delimiter has no CRLF after it. With boundary B and one part "x", the body is
    // "--B\r\n", the two header lines, a blank line, then "x\r\n--B--".
    QByteArray cuerpo;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        cuerpo += "--" + b + "\r\n";
        cuerpo += "Content-Disposition: form-data; name=\"file" + QByteArray::number(int(i)) + "\"; filename=\"" +
                  partes[i].nombre + "\"\r\n";
        cuerpo += QByteArray("Content-Type: ") + partes[i].tipo + "\r\n\r\n";
        cuerpo += partes[i].contenido + "\r\n";
    }
    return cuerpo + "--" + b + "--";
}

TEST_F(EnviaAdjuntos, TheBodyIsByteExactForOneAndThreeFilesUnderOneBoundary)
{
    // The explicit length keeps the NUL and the bytes after it; built from the pointer alone, the
    // array would stop at the NUL.
    const QByteArray pdf("%PDF-1.4\r\n\0\xff binario\n", 20);
    const QString a = archivo(QStringLiteral("informe.pdf"), pdf);
    const QString b = archivo(QStringLiteral("FOTO.JPG"), "jpg-bytes");
    // An empty file must still give a part of its own, with nothing between its blank line and the
    // CRLF.
    const QString vacio = archivo(QStringLiteral("vacio.png"), {});

    struct Caso {
        QString lista;
        std::vector<Parte> partes;
    };
    // One file; three files with an empty one between and an upper-case ".JPG" that must map to
    // image/jpeg; and the same path twice, which must give two identical parts rather than one.
    const Caso casos[] = {
        {a, {{"informe.pdf", "application/pdf", pdf}}},
        {a + u';' + vacio + u';' + b,
         {{"informe.pdf", "application/pdf", pdf}, {"vacio.png", "image/png", {}}, {"FOTO.JPG", "image/jpeg", "jpg-bytes"}}},
        {a + u';' + a, {{"informe.pdf", "application/pdf", pdf}, {"informe.pdf", "application/pdf", pdf}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(s(c.lista));
        // Clears the recorded requests so that each case expects exactly one.
        peer.olvida();
        EXPECT_EQ(s(envia(c.lista)), "ARCHIVO RECIBIDO");
        ASSERT_EQ(peer.cantidad(), 1u);
        const auto p = peer.peticiones().at(0);
        EXPECT_EQ(p.metodo, "POST");
        EXPECT_EQ(p.destino, std::string(kPagina) + "?nroorden=1234");
        // All four headers must arrive, and in this order.
        EXPECT_EQ(propios(p, {"Content-Type", "claveapi", "cod_obsoc", "Content-Length"}),
                  (std::vector<std::string>{"Content-Type", "claveapi", "cod_obsoc", "Content-Length"}));
        const QByteArray tipo = QByteArray::fromStdString(p.encabezado("Content-Type"));
        // The boundary is six dashes and 32 upper-case hex digits; capturing it lets the expected
        // body be rebuilt with whatever boundary this call drew.
        const QRegularExpression forma(QStringLiteral("^multipart/form-data; boundary=(------[0-9A-F]{32})$"));
        const auto m = forma.match(QString::fromLatin1(tipo));
        ASSERT_TRUE(m.hasMatch()) << tipo.toStdString();
        const QByteArray limite = m.captured(1).toLatin1();
        EXPECT_EQ(QByteArray::fromStdString(p.cuerpo), esperado(limite, c.partes));
        // The length must match the real body, binary bytes included.
        EXPECT_EQ(p.encabezado("Content-Length"), std::to_string(p.cuerpo.size()));
        EXPECT_EQ(p.encabezado("claveapi"), "Tk4demo9Qz");
        EXPECT_EQ(p.encabezado("cod_obsoc"), "14");
    }
    // Successful sends show the operator nothing.
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(EnviaAdjuntos, WithoutFilesTheBodyIsTheClosingBoundaryAndTheListGoesToTheMailPage)
{
    // With no parts, the body is only the closing delimiter: "--" + "------B" + "--". A list of
    // blanks goes instead as a url-encoded POST of the query to the mail page, and the
    // 60-character answer comes back cut to its first 50 characters.
    EXPECT_EQ(q::cuerpoMultiparte({}, "------B"), QByteArray("--------B--"));
    peer.responde("/modulos/enviamail/envia_raw.php", {200, std::string(60, 'm')});
    EXPECT_EQ(envia(QStringLiteral("  ")), QString(50, u'm'));
    const auto p = peer.peticiones().at(0);
    EXPECT_EQ(p.destino, "/modulos/enviamail/envia_raw.php");
    EXPECT_EQ(p.cuerpo, "nroorden=1234");
    EXPECT_EQ(p.encabezado("Content-Type"), "application/x-www-form-urlencoded");
}

// A quote, a line break or a letter outside ASCII in a file name cannot break the part's header:
// the name goes in the single-byte code page with '"', CR and LF percent-encoded.
TEST_F(EnviaAdjuntos, AFileNameIsEscapedInsideItsQuotes)
{
    // The quote becomes %22, CR LF become %0D%0A, and "ñ" becomes the single byte 0xF1.
    const QString raro = archivo(QStringLiteral("in\"forme\r\nX: ñ.pdf"), "x");
    envia(raro);
    const std::string cuerpo = peer.peticiones().at(0).cuerpo;
    EXPECT_NE(cuerpo.find("; filename=\"in%22forme%0D%0AX: \xf1.pdf\"\r\n"), std::string::npos);
    // The type is looked up from the extension without regard to case.
    EXPECT_EQ(q::tipoContenidoAdjunto(QStringLiteral("XLSX")),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

// The names go in the Windows code page the page reads: "–" and "€" as its bytes 0x96 and 0x80, not
// as "?"; a name with letters that page has none for is refused, with nothing sent.
TEST_F(EnviaAdjuntos, FileNamesGoInTheWindowsCodePageOrAreRefused)
{
    // The expected header holds the code-page bytes 0x96, 0x80, 0x93, 0xF1 and 0x94 for "–", "€",
    // "“", "ñ" and "”".
    const QString bien = archivo(QStringLiteral("informe – 5€ “ñ”.pdf"), "x");
    envia(bien);
    ASSERT_EQ(peer.cantidad(), 1u);
    EXPECT_NE(peer.peticiones().at(0).cuerpo.find("; filename=\"informe \x96 5\x80 \x93\xf1\x94.pdf\"\r\n"),
              std::string::npos);
    EXPECT_TRUE(desk.messages().empty());

    const QString mal = archivo(QStringLiteral("снимок ✓.png"), "x");
    // One file whose name has no encoding in the code page stops the whole list: the result is
    // empty, the peer still holds only the earlier request, and the message lists the characters
    // it could not encode, without the space.
    EXPECT_TRUE(envia(bien + u';' + mal).isEmpty());
    EXPECT_EQ(peer.cantidad(), 1u);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.contains(QStringLiteral(
        "El nombre del archivo «снимок ✓.png» tiene caracteres que el servicio no admite (снимок✓)")))
        << s(desk.messages()[0].text);
}

// Nothing is sent when one file of the list is missing or of a kind the page does not take, and
// the operator is told which files were not sent and why.
TEST_F(EnviaAdjuntos, AMissingFileOrAnUnknownKindSendsNothingAndTellsTheOperator)
{
    const QString a = archivo(QStringLiteral("a.pdf"), "pdf");
    const QString gif = archivo(QStringLiteral("b.gif"), "gif");
    const QString falta = dir.filePath(QStringLiteral("borrado.jpg"));
    struct Caso {
        QString lista;
        QString motivo;
    };
    // A missing path; a kind with no known type; an empty entry from ";;", reported as a missing
    // file with an empty name; and a folder path, reported as not found.
    const Caso casos[] = {
        {a + u';' + falta, QStringLiteral("No se encuentra el archivo «%1»").arg(falta)},
        {a + u';' + gif, QStringLiteral("No se admiten archivos del tipo de «b.gif»")},
        {a + QStringLiteral(";;") + a, QStringLiteral("No se encuentra el archivo «»")},
        {dir.path(), QStringLiteral("No se encuentra el archivo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(s(c.lista));
        desk.clear();
        EXPECT_TRUE(envia(c.lista).isEmpty());
        ASSERT_EQ(desk.messages().size(), 1u);
        const desktop::Message& m = desk.messages().at(0);
        EXPECT_EQ(m.icon, desktop::Icon::Critical);
        EXPECT_EQ(m.title, QStringLiteral("Adjuntos"));
        // The message opens with a fixed line and then lists the paths exactly as given, one per
        // line, empty entries included.
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("No se enviaron los adjuntos de la orden:\n\n") +
                                      c.lista.split(u';').join(u'\n')))
            << s(m.text);
        EXPECT_TRUE(m.text.contains(c.motivo)) << s(m.text);
        // The reason is also kept in the shared error text, not only shown.
        EXPECT_FALSE(q::estado().gErrTexto2.isEmpty());
    }
    // Across every refused case, nothing reached the peer.
    EXPECT_EQ(peer.cantidad(), 0u);
}

// A failed upload (an error status, an answer of status 200 that says it failed, no answer, a
// closed port) is shown naming the files, in the server's own words where it gave some; the result
// is empty, never the failure's text or the error page taken for an acceptance.
TEST_F(EnviaAdjuntos, AFailedUploadNamesTheFiles)
{
    const QString a = archivo(QStringLiteral("a.pdf"), "pdf");
    const QString b = archivo(QStringLiteral("b.png"), "png");
    struct Caso {
        const char* nombre;
        testsupport::RespuestaGuion guion;
        const char* motivo;
    };
    // Error text is taken from faultstring in a SOAP 1.1 fault, from Reason/Text in SOAP 1.2, and
    // from faultcode when no text is given. Plain text gives only its first line, decoded by its
    // charset, and HTML has its tags and doubled blanks removed.
    const Caso casos[] = {
        {"500", {500, "base de adjuntos llena"},
         "El servidor respondió con el estado 500 (error interno del servidor): base de adjuntos llena."},
        {"cortada", {200, "recibido, pero se corta", "text/plain", 0, true}, "Se interrumpió la comunicación"},
        {"lenta", {200, "tarde", "text/plain", 2500}, "no respondió en 1 segundos."},
        {"fault 1.1",
         {200,
          "<?xml version='1.0'?><soapenv:Envelope xmlns:soapenv='http://schemas.xmlsoap.org/soap/envelope/'>"
          "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Disco lleno"
          "</faultstring><detail><Text>otro</Text></detail></soapenv:Fault></soapenv:Body></soapenv:Envelope>",
          "text/xml; charset=utf-8"},
         "El servicio respondió con una falla: Disco lleno."},
        {"fault 1.2",
         {200,
          "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope'><e:Body><e:Fault><e:Code><e:Value>"
          "e:Receiver</e:Value><e:Subcode><e:Value>x:Cuota</e:Value></e:Subcode></e:Code><e:Reason>"
          "<e:Text xml:lang='es'>Cuota de almacenamiento agotada</e:Text></e:Reason></e:Fault></e:Body>"
          "</e:Envelope>",
          "application/soap+xml"},
         "El servicio respondió con una falla: Cuota de almacenamiento agotada."},
        {"fault sin texto", {200, "<Envelope><Body><Fault><faultcode>Server</faultcode></Fault></Body></Envelope>",
                             "text/xml"},
         "El servicio respondió con una falla: Server."},
        {"texto", {200, "Error: base de datos no disponible\nreintente", "text/plain; charset=utf-8"},
         "El servidor respondió con un error: «Error: base de datos no disponible»."},
        {"texto sin dos puntos", {200, "  ERROR al grabar el archivo  ", ""},
         "El servidor respondió con un error: «ERROR al grabar el archivo»."},
        {"latin1", {200, "No se pudo mover el archivo a la carpeta de im\xe1genes", "text/plain; charset=iso-8859-1"},
         "El servidor respondió con un error: «No se pudo mover el archivo a la carpeta de imágenes»."},
        {"php",
         {200, "<br />\n<b>Fatal error</b>:  Uncaught PDOException: could not find driver in "
               "/var/www/save_img.php:12",
          "text/html; charset=UTF-8"},
         "El servidor respondió con un error: «Fatal error: Uncaught PDOException: could not find driver in "
         "/var/www/save_img.php:12»."},
        {"cerrada", {200, "", "text/plain", 0, false, true}, "Se interrumpió la comunicación"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        desk.clear();
        // Only the delayed case gets a one-second limit, which its expected "1 segundos" reflects.
        testsupport::apuntaServiciosA(peer, c.guion.demoraMs > 0 ? 1 : 0);
        // The script is used for this one send, so later cases are not answered with it.
        peer.respondeUnaVez(kPagina, c.guion);
        EXPECT_TRUE(envia(a + u';' + b).isEmpty());
        ASSERT_EQ(desk.messages().size(), 1u);
        // The failure message lists the files one per line, in the order sent.
        EXPECT_TRUE(desk.messages().at(0).text.contains(a + u'\n' + b)) << s(desk.messages().at(0).text);
        EXPECT_TRUE(desk.messages().at(0).text.contains(QString::fromUtf8(c.motivo)))
            << s(desk.messages().at(0).text);
    }
    desk.clear();
    // A closed local port makes the connection itself fail.
    testsupport::apuntaServiciosA(QStringLiteral("127.0.0.1:%1").arg(testsupport::PeerFalso::puertoCerrado()));
    EXPECT_TRUE(envia(a).isEmpty());
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages().at(0).text.contains(QStringLiteral("No se pudo conectar con el servidor")));
}

// Status 200 is the page's acceptance unless its body says otherwise: an empty body, a word of
// acceptance, data, a page and a sentence that only mentions an error further on are taken, each
// file sent once and nothing told.
TEST_F(EnviaAdjuntos, AnAnswerOfStatus200ThatDoesNotSayItFailedIsTaken)
{
    const QString a = archivo(QStringLiteral("a.pdf"), "pdf");
    struct Caso {
        const char* nombre;
        testsupport::RespuestaGuion guion;
        const char* resultado;
    };
    // "blancos" shows that only spaces are trimmed: " \r\n " comes back as "\r\n". Every accepted
    // answer is returned upper-cased, JSON and HTML included.
    const Caso casos[] = {
        {"vacia", {200, ""}, ""},
        {"blancos", {200, " \r\n "}, "\r\n"},
        {"ok", {200, "ok"}, "OK"},
        {"numero", {200, "1"}, "1"},
        {"json", {200, R"({"error":0,"archivos":["a.pdf"]})", "application/json"}, R"({"ERROR":0,"ARCHIVOS":["A.PDF"]})"},
        // A PHP page's JSON goes out as text/html or text/plain unless the page says otherwise.
        {"json como pagina", {200, R"({"error":false,"archivos":2})", "text/html"}, R"({"ERROR":FALSE,"ARCHIVOS":2})"},
        {"json como texto", {200, R"([{"error":0}])", "text/plain"}, R"([{"ERROR":0}])"},
        {"pagina", {200, "<html><body>Archivos guardados</body></html>", "text/html"},
         "<HTML><BODY>ARCHIVOS GUARDADOS</BODY></HTML>"},
        {"sin errores", {200, "Guardado sin errores", "text/plain"}, "GUARDADO SIN ERRORES"},
        {"mencion de fault", {200, "Fault tolerance: ok", "text/plain"}, "FAULT TOLERANCE: OK"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        desk.clear();
        peer.olvida();
        peer.respondeUnaVez(kPagina, c.guion);
        // This form returns no value on failure and a value, possibly empty, on acceptance, so an
        // empty body can be told apart from a failure.
        const std::optional<QString> r = q::enviaAdjuntos(QStringLiteral("nroorden=1"), QStringLiteral("k"),
                                                          QStringLiteral("14"), a, true);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(s(*r), c.resultado);
        EXPECT_EQ(peer.cantidad(), 1u);
        EXPECT_TRUE(desk.messages().empty()) << s(desk.texts().join(u'|'));
    }
}

} // namespace
