/*
 * Checks how a page is chosen from a selector, a list flag and an insurer code, and how a document
 * is fetched from that page against a scripted peer. The fixture points the temp folder at a
 * private QTemporaryDir, sets operator 37 and scripts a standing PDF answer for the two order
 * pages. The success test checks the request sent and the files handed to the desktop. The failure
 * test scripts one answer per case and expects no open and a single critical message. Without the
 * list flag, fncServicioWeb returns the answer text cut to fifty characters.
 */
#include "ConPeer.h"

#include "remote/ServicioWeb.h"
#include "remote/Web.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace testremoto;
using testsupport::RespuestaGuion;

namespace {

// The bytes contain an embedded NUL, so strlen would stop early; kPdf takes sizeof minus the
// terminating NUL to keep every byte for the byte-for-byte comparison of the saved file.
constexpr char kPdfBytes[] = "%PDF-1.4\n\0\xe2\xe3 documento\n%%EOF";
const std::string kPdf(kPdfBytes, sizeof kPdfBytes - 1);

class ServicioWeb : public ConPeer {
protected:
    ServicioWeb()
    {
        // gDirTemp ends in a separator. The success test expects each saved file's folder to sit
        // directly inside temp.path().
        q::estado().gDirTemp = temp.path() + u'/';
        // The operator id shows up in every saved file name as the "37_" matched by the name
        // pattern in the success test.
        q::estado().OperadorSesion.gOperadoresID = 37;
        // Both order pages answer with the same PDF on every call, so a test only scripts a
        // one-off answer when it needs a failure.
        peer.responde("/modulos/orden/listarOrdenPractica.php", {200, kPdf, "application/pdf"});
        peer.responde("/modulos/orden/listar.php", {200, kPdf, "application/pdf"});
    }
    // Empty fields stay in the body as "copia=" and "diagno=", and "a & b" is sent percent-encoded
    // as "a%20%26%20b", as the success test expects.
    QString cuerpo() const
    {
        return q::web::formulario({{QStringLiteral("nroorden"), QStringLiteral("1001")},
                                   {QStringLiteral("sucursal"), QStringLiteral("2")},
                                   {QStringLiteral("copia"), QString()},
                                   {QStringLiteral("tipoorden"), QStringLiteral("0")},
                                   {QStringLiteral("observa"), QStringLiteral("a & b")},
                                   {QStringLiteral("diagno"), QString()}});
    }

    QTemporaryDir temp;
};

// An empty expected page means the combination has no page.
TEST(PaginaServicioWeb, TheSelectorTheListFlagAndTheInsurerChooseThePage)
{
    struct Caso {
        int selector;
        int lista;
        const char* codObSoc;
        const char* pagina;
    };
    // Selectors 0 to 2 have a page even with list flag 0, while 3 and 4 need the flag. Selectors 5
    // and 6 need the code "14" exactly: "14 " with a trailing blank gets nothing, so the insurer
    // code is not trimmed. Selectors 7 and -1 never have a page.
    const Caso casos[] = {
        {0, 1, "13", "/modulos/reintegro/listar.php"},
        {0, 0, "13", "/modulos/reintegro/envia_reintegro.php"},
        {1, 0, "13", "/modulos/ordencompra/enviaocdesdehasta.php"},
        {2, 0, "13", "/modulos/cupon/envia_cupon.php"},
        {3, 1, "13", "/modulos/credencial/listar.php"},
        {3, 0, "13", ""},
        {4, 1, "99", "/modulos/orden/listarOrdenPractica.php"},
        {4, 0, "99", ""},
        {5, 1, "14", "/modulos/orden/listar.php"},
        {5, 1, "13", ""},
        {5, 1, "14 ", ""},
        {6, 1, "14", "/modulos/orden/listardh.php"},
        {6, 1, "20", ""},
        {7, 1, "14", ""},
        {-1, 1, "14", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(s(q::paginaServicioWeb(c.selector, c.lista, QString::fromLatin1(c.codObSoc))), c.pagina)
            << c.selector << " " << c.lista << " " << c.codObSoc;
}

// The request as the page receives it; the PDF saved byte for byte under a name of its own in a
// private folder of the temp folder, and opened through the desktop.
TEST_F(ServicioWeb, APdfIsSavedUnderItsOwnNameAndOpened)
{
    // The key is passed with blanks around it, and the claveapi header is expected without them.
    // Selector 5 with insurer "14" goes to listar.php.
    ASSERT_TRUE(q::abreServicioWeb(cuerpo(), QStringLiteral(" Tk4demo9Qz "), QStringLiteral("14"), 5));
    // Selector 4 with insurer "99" makes the second request, to listarOrdenPractica.php.
    ASSERT_TRUE(q::abreServicioWeb(cuerpo(), QStringLiteral("Tk4demo9Qz"), QStringLiteral("99"), 4));
    ASSERT_EQ(peer.cantidad(), 2u);
    const auto p = peer.peticiones().at(0);
    EXPECT_EQ(p.destino, "/modulos/orden/listar.php");
    EXPECT_EQ(propios(p, {"Content-Type", "claveapi", "cod_obsoc"}),
              (std::vector<std::string>{"Content-Type", "claveapi", "cod_obsoc"}));
    EXPECT_EQ(p.encabezado("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(p.encabezado("claveapi"), "Tk4demo9Qz");
    EXPECT_EQ(p.cuerpo, "nroorden=1001&sucursal=2&copia=&tipoorden=0&observa=a%20%26%20b&diagno=");
    EXPECT_EQ(peer.peticiones().at(1).destino, "/modulos/orden/listarOrdenPractica.php");

    // Two documents within the same second: two files, neither overwritten.
    const QStringList abiertos = desk.openedDocuments();
    ASSERT_EQ(abiertos.size(), 2);
    // Both files can share the fourteen-digit timestamp part of their name, so something after the
    // operator id must keep them apart.
    EXPECT_NE(abiertos[0], abiertos[1]);
    for (const QString& ruta : abiertos) {
        const QFileInfo info(ruta);
        // Expected name: "RI", fourteen digits, operator 37, an underscore, a word-character
        // suffix, then ".pdf".
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^RI\\d{14}37_\\w+\\.pdf$")).match(info.fileName()).hasMatch())
            << s(info.fileName());
        // Exactly one folder level sits between the temp folder and the file.
        EXPECT_EQ(QFileInfo(info.path()).path(), temp.path());
        // The private folder grants no read to group or others and no execute to others.
        EXPECT_EQ(QFileInfo(info.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                  QFile::Permissions());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), kPdf);
    }
    EXPECT_TRUE(desk.messages().empty());
}

// A 404, an empty body, a body that is no PDF, no answer or a selector without a page: nothing is
// saved or opened, and the operator is told which page failed and why, in the page's own words.
TEST_F(ServicioWeb, WhatIsNotAPdfIsNeitherSavedNorOpened)
{
    struct Caso {
        const char* nombre;
        RespuestaGuion guion;
        int selector;
        const char* codObSoc;
        const char* motivo;
    };
    // A 404 is rejected even though its body starts like a PDF, and the message quotes that body.
    // HTML shows either its "Error:" text or its title. Selector 5 with insurer "13" has no page
    // at all.
    const Caso casos[] = {
        {"404", {404, "%PDF-1.4 not found"}, 4, "14", "El servidor respondió con el estado 404 (la página pedida no existe): %PDF-1.4 not found"},
        {"vacía", {200, ""}, 4, "14", "El servidor respondió sin contenido"},
        {"html", {200, "<html>Error: orden inexistente</html>", "text/html"}, 4, "14",
         "El servidor respondió con un error: «Error: orden inexistente»"},
        {"otra pagina", {200, "<html><head><title>Ingreso</title></head><body></body></html>", "text/html"}, 4,
         "14", "La respuesta no es un documento PDF: Ingreso"},
        {"cortada", {200, kPdf, "application/pdf", 0, true}, 4, "14", "Se interrumpió la comunicación"},
        {"otra obra social", {200, kPdf}, 5, "13", "No existe ese documento para la obra social «13»"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        desk.clear();
        // olvida clears the recorded requests, so cantidad below counts only this case's request.
        peer.olvida();
        peer.respondeUnaVez("/modulos/orden/listarOrdenPractica.php", c.guion);
        EXPECT_FALSE(q::abreServicioWeb(cuerpo(), QStringLiteral("k"), QString::fromLatin1(c.codObSoc), c.selector));
        EXPECT_TRUE(desk.openedDocuments().isEmpty());
        ASSERT_EQ(desk.messages().size(), 1u);
        EXPECT_EQ(desk.messages().at(0).icon, desktop::Icon::Critical);
        EXPECT_TRUE(desk.messages().at(0).text.contains(QString::fromUtf8(c.motivo))) << s(desk.messages().at(0).text);
        EXPECT_FALSE(q::estado().gErrTexto2.isEmpty());
        // Selector 5 with "13" has no page, as in the selector table, so nothing reaches the peer;
        // every other case makes exactly one request.
        EXPECT_EQ(peer.cantidad(), c.selector == 5 ? 0u : 1u);
    }
    // No file was left in the documents' folder.
    EXPECT_TRUE(QDir(q::carpetaDocumentos()).entryList(QDir::Files).isEmpty());

    desk.clear();
    // The peer still sends a good PDF; only the desktop's open fails, and that alone makes the
    // call return false with its own message.
    desk.setOpenSucceeds(false);
    EXPECT_FALSE(q::abreServicioWeb(cuerpo(), QStringLiteral("k"), QStringLiteral("14"), 4));
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages().at(0).text.startsWith(QStringLiteral("No se pudo abrir el documento")));
}

TEST_F(ServicioWeb, WithoutTheListFlagTheAnswerIsItsFirstFiftyCharacters)
{
    // Eighty characters are scripted at envia_cupon.php, the page the selector table gives for
    // selector 2.
    peer.responde("/modulos/cupon/envia_cupon.php", {200, std::string(80, 'c')});
    // List flag 0 with selector 2: the returned text is the first fifty of the eighty characters.
    EXPECT_EQ(q::fncServicioWeb(cuerpo(), QStringLiteral("k"), QStringLiteral("14"), 0, 2), QString(50, u'c'));
}

} // namespace
