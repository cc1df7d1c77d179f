/*
 * Tests the report engine: agrupar turns flat rows into groups with their sums, maquetar lays a
 * design's sections out into pages of placed boxes measured in twips, and the laid-out document is
 * exported to PDF, shown in a preview that prints, or painted into an image. The helpers build
 * rows, labels and data controls; disenoPrueba gives a design with page and group headers and
 * footers and a detail whose note grows, and gente puts every person in one town under one code so
 * there is a single group. pieza finds the nth box of a named control on a page.
 */
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/report/CodigoBarras.h"
#include "platform/report/Maquetado.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pdf.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

using namespace q::report;

namespace {

// Builds a row by setting each field name, read as Latin-1, to its value.
Fila fila(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    Fila f;
    for (const auto& [campo, valor] : valores)
        f.fija(QString::fromLatin1(campo), valor);
    return f;
}

// A label with fixed text; positions and sizes are in twips.
Control etiqueta(const char* nombre, int izq, int arriba, int ancho, int alto, const QString& texto)
{
    Control c;
    c.nombre = QString::fromLatin1(nombre);
    c.izq = izq, c.arriba = arriba, c.ancho = ancho, c.alto = alto, c.texto = texto;
    return c;
}

// A data control shows the value of campo from the row being laid out.
Control dato(const char* nombre, int izq, int arriba, int ancho, int alto, const char* campo, const char* miembro = "")
{
    Control c = etiqueta(nombre, izq, arriba, ancho, alto, {});
    c.clase = Clase::Dato;
    c.campo = QString::fromLatin1(campo);
    c.miembro = QString::fromLatin1(miembro);
    return c;
}

// A list of people per town: a header with the town and a bar code, one detail per person with a
// growing note, a total, a page footer.
std::shared_ptr<Diseno> disenoPrueba()
{
    auto d = std::make_shared<Diseno>();
    d->nombre = QStringLiteral("Prueba");
    // Width 10000 and margin 550; the footer and page-two checks below compute from this margin.
    d->ancho = 10000;
    d->margen = 550;
    Control barras = dato("Barras", 6000, 0, 2400, 500, "Codigo");
    barras.clase = Clase::Barras;
    Control marco = etiqueta("Marco", 0, 0, 9000, 700, {});
    marco.clase = Clase::Marco;
    Control raya = etiqueta("Raya", 0, 0, 9000, 0, {});
    raya.clase = Clase::Linea;
    Control nota = dato("Nota", 3000, 0, 3000, 240, "Nota", "Gente");
    nota.crece = true;
    // Each section gives its name, band, height and controls; the page header is 0 high, so the
    // first detail on a new page starts at the margin, and the page footer is 1000 high.
    d->secciones = {
        {QStringLiteral("Pagina"), Banda::EncabezadoPagina, 0, {}},
        {QStringLiteral("Cabeza"), Banda::EncabezadoGrupo, 800,
         {marco, etiqueta("Rotulo", 100, 100, 1000, 240, QStringLiteral("Ciudad:")), dato("Ciudad", 1200, 100, 3000, 240, "Ciudad"), barras}},
        {QStringLiteral("Cuerpo"), Banda::Detalle, 500,
         {dato("Nombre", 100, 0, 2800, 240, "Nombre", "Gente"), nota, etiqueta("Debajo", 3000, 260, 1000, 240, QStringLiteral("Fin"))}},
        {QStringLiteral("Pie"), Banda::PieGrupo, 300, {dato("Total", 100, 0, 2000, 240, "Total")}},
        {QStringLiteral("PiePagina"), Banda::PiePagina, 1000,
         {raya,
          etiqueta("Firma", 100, 100, 3000, 240, QStringLiteral("Firma del responsable")),
          etiqueta("Hoja", 5000, 100, 3000, 240, QStringLiteral("Pag. Nro. %p"))}},
    };
    return d;
}

std::vector<Grupo> gente(int cuantos, const QString& nota = QStringLiteral("corta"))
{
    std::vector<Fila> filas;
    for (int i = 0; i < cuantos; ++i)
        filas.push_back(fila({{"Ciudad", QStringLiteral("Rosario")}, {"Codigo", QStringLiteral("0000012345")},
                              {"Nombre", QStringLiteral("Persona %1").arg(i + 1)}, {"Nota", nota}, {"Importe", 1.1}}));
    // One group keyed on town and code, with Total summing Importe: 3 people give 3.3, 60 give 66.
    return agrupar(filas, {QStringLiteral("Ciudad"), QStringLiteral("Codigo")}, {{QStringLiteral("Total"), QStringLiteral("Importe")}});
}

// Counts matches down with cual, returning the (cual + 1)th box of that name in page order; a
// missing one throws so the test fails instead of reading garbage.
const Pieza& pieza(const Pagina& p, const char* nombre, int cual = 0)
{
    for (const Pieza& x : p.piezas)
        if (x.control->nombre == QLatin1String(nombre) && cual-- == 0)
            return x;
    throw std::out_of_range(nombre);
}

} // namespace

TEST(ReportDatos, GroupsInFirstAppearanceOrderWithExactSums)
{
    const std::vector<Fila> filas{
        fila({{"Orden", 7}, {"Nombre", QStringLiteral("A")}, {"Cos", 0.1}}),
        fila({{"Orden", 9}, {"Nombre", QStringLiteral("B")}, {"Cos", 5}}),
        fila({{"orden", 7}, {"NOMBRE", QStringLiteral("A")}, {"cos", 0.2}}),
        fila({{"Orden", 7}, {"Nombre", QStringLiteral("")}, {"Cos", QVariant()}}),
        fila({{"Orden", 7}, {"Nombre", QVariant()}, {"Cos", 1}}),
    };
    // Row 3 uses lower-case field names yet joins the first group, so field names match without
    // regard to case.
    const auto grupos = agrupar(filas, {QStringLiteral("Orden"), QStringLiteral("Nombre")}, {{QStringLiteral("Suma"), QStringLiteral("Cos")}});
    ASSERT_EQ(grupos.size(), 4u); // an empty name and a Null name are apart
    EXPECT_EQ(grupos[0].fila.valor(QStringLiteral("orden")).toInt(), 7);
    EXPECT_EQ(grupos[0].detalle.size(), 2u);
    EXPECT_EQ(grupos[0].fila.valor(QStringLiteral("Suma")).toDouble(), 0.3); // not 0.30000000000000004
    EXPECT_EQ(grupos[1].fila.valor(QStringLiteral("Nombre")).toString(), QStringLiteral("B"));
    // The third group is (7, "") with a single Null amount, which adds nothing and leaves 0.
    EXPECT_EQ(grupos[2].fila.valor(QStringLiteral("Suma")).toDouble(), 0.0);
    EXPECT_TRUE(grupos[3].fila.valor(QStringLiteral("Nombre")).isNull());
}

TEST(ReportDatos, ValueTexts)
{
    // Null gives an empty text; a midnight date-time prints as a day-first date, and "0.00" forces
    // two decimals.
    EXPECT_EQ(textoDeValor(QVariant(), {}), QString());
    EXPECT_EQ(textoDeValor(1500.5, {}), QStringLiteral("1500.5"));
    EXPECT_EQ(textoDeValor(QDateTime(QDate(2026, 3, 4), QTime(0, 0)), {}), QStringLiteral("04/03/2026"));
    EXPECT_EQ(textoDeValor(12.5, QStringLiteral("0.00")), QStringLiteral("12.50"));
}

TEST(ReportMaquetado, GrowingBoxPushesWhatIsBelowAndItsSection)
{
    // Repeated four times so the note needs several lines in its 3000-twip box.
    const QString larga = QStringLiteral("una nota muy larga que no entra en una sola linea del renglon ").repeated(4);
    const Documento doc = maquetar(disenoPrueba(), gente(2, larga));
    ASSERT_EQ(doc.paginas.size(), 1u);
    const Pagina& p = doc.paginas[0];
    const Pieza& nota = pieza(p, "Nota");
    // The note grew past three of its 240-twip lines.
    EXPECT_GT(nota.rect.height(), 240 * 3);
    EXPECT_EQ(pieza(p, "Nombre").rect.height(), 240); // the box beside keeps its height
    const int extra = nota.rect.height() - 240;
    // The label under the note moves down by exactly the growth.
    EXPECT_EQ(pieza(p, "Debajo").rect.top(), nota.rect.top() + 260 + extra);
    // The second detail starts after the grown first one.
    EXPECT_EQ(pieza(p, "Nombre", 1).rect.top(), pieza(p, "Nombre").rect.top() + 500 + extra);
}

TEST(ReportMaquetado, SectionsThatDoNotFitStartAPageAndEveryPageHasItsFooter)
{
    const Documento doc = maquetar(disenoPrueba(), gente(60));
    ASSERT_GE(doc.paginas.size(), 2u);
    // Page height in points times 20 gives twips.
    const int papel = static_cast<int>(paginaPorOmision().fullRect(QPageLayout::Point).height() * 20);
    // Top of the page footer: the paper's height less the 550 margin and the 1000-twip footer.
    const int pie = papel - 550 - 1000;
    for (const Pagina& p : doc.paginas) {
        // The signature sits 100 twips into the footer on every page.
        EXPECT_EQ(pieza(p, "Firma").rect.top(), pie + 100);
        for (const Pieza& x : p.piezas) {
            if (x.control->nombre != QLatin1String("Firma") && x.control->nombre != QLatin1String("Raya") &&
                x.control->nombre != QLatin1String("Hoja")) {
                // Every other box ends above the footer, so sections that do not fit have moved to
                // the next page.
                EXPECT_LE(x.rect.top() + x.control->alto, pie);
            }
        }
    }
    EXPECT_EQ(pieza(doc.paginas[1], "Nombre").rect.top(), 550); // the first detail of page 2 at the margin
    // %p in a label becomes the page number.
    EXPECT_EQ(pieza(doc.paginas[1], "Hoja").texto, QStringLiteral("Pag. Nro. 2"));
    // The group total lands on the last page: 60 × 1.1 = 66.
    EXPECT_EQ(pieza(doc.paginas.back(), "Total").texto, QStringLiteral("66"));
}

TEST(ReportCodigoBarras, OnlyDigitsMakeBars)
{
    EXPECT_FALSE(barrasI2de5(QStringLiteral("0000012345")).barras.empty());
    EXPECT_FALSE(barrasI2de5(QStringLiteral("123")).barras.empty()); // odd: padded with a zero
    // An empty text and a text with a letter make no bars.
    EXPECT_TRUE(barrasI2de5(QString()).barras.empty());
    EXPECT_TRUE(barrasI2de5(QStringLiteral("12A4")).barras.empty());
}

TEST(ReportPdf, TextsInOrderAndABarCodeThatReadsBack)
{
    const QString carpeta = testsupport::carpetaSalida(QStringLiteral("report-pdf"));
    const QString pdf = carpeta + QStringLiteral("/prueba.pdf");
    ASSERT_TRUE(exportarPdf(maquetar(disenoPrueba(), gente(3)), pdf));
    const QString texto = testsupport::textoPdf(pdf);
    const QStringList enOrden{QStringLiteral("Ciudad:"), QStringLiteral("Rosario"), QStringLiteral("Persona 1"),
                              QStringLiteral("Persona 3"), QStringLiteral("3.3"), QStringLiteral("Firma del responsable")};
    // Each text must appear at or after the previous one; std::max keeps the mark when indexOf
    // returns -1, so one missing text does not reset the order check.
    qsizetype desde = 0;
    for (const QString& t : enOrden) {
        const qsizetype en = texto.indexOf(t, desde);
        EXPECT_GE(en, desde) << t.toStdString() << "\n" << texto.toStdString();
        desde = std::max(desde, en);
    }
    const QStringList paginas = testsupport::paginasPng(pdf, carpeta);
    ASSERT_EQ(paginas.size(), 1);
    // The bar code, read back from the rendered page, holds the group's code as Interleaved 2 of
    // 5.
    EXPECT_EQ(testsupport::codigosLeidos(paginas[0]), QStringList{QStringLiteral("I2/5:0000012345")});
}

TEST(ReportVistaPrevia, PrintsOnThePickedPrinterSavesPdfAndEndsOnce)
{
    // Answers the desktop's dialogs and records its messages: printer() gives the printer the next
    // print dialog picks.
    desktop::ScriptedDesktop desk;
    const QString carpeta = testsupport::carpetaSalida(QStringLiteral("report-vista"));
    // Created without a parent; closing it leads to its deletion, flushed below.
    auto* vista = new VistaPrevia(maquetar(disenoPrueba(), gente(60)));
    QSignalSpy fin(vista, &VistaPrevia::cerrada);
    int preparada = 0;
    vista->setPreparaImpresora([&](QPrinter& p) {
        ++preparada;
        p.setOutputFormat(QPrinter::PdfFormat); // no printer here: into a file
        p.setOutputFileName(carpeta + QStringLiteral("/impreso.pdf"));
    });
    vista->show();
    vista->irAPagina(99);
    // Asking for page 99 ends on the last page.
    EXPECT_EQ(vista->pagina(), static_cast<int>(vista->documento().paginas.size()) - 1);

    desk.printer(QString()); // cancelled: nothing printed
    EXPECT_FALSE(vista->imprime());
    EXPECT_EQ(preparada, 0);
    desk.printer(QStringLiteral("Oficina"));
    EXPECT_TRUE(vista->imprime());
    // The printer setup runs only when a printer was picked, once per print.
    EXPECT_EQ(preparada, 1);
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/impreso.pdf")));

    EXPECT_TRUE(vista->exportaPdf(carpeta + QStringLiteral("/guardado.pdf")));
    EXPECT_TRUE(testsupport::textoPdf(carpeta + QStringLiteral("/guardado.pdf")).contains(QStringLiteral("Persona 60")));
    EXPECT_FALSE(vista->exportaPdf(QStringLiteral("/nonexistent/dir/x.pdf")));
    // The failed export reports the file it could not write through the desktop.
    EXPECT_EQ(desk.texts(), QStringList{QStringLiteral("No se pudo escribir /nonexistent/dir/x.pdf")});

    vista->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After close and deferred deletion, cerrada has been emitted exactly once.
    EXPECT_EQ(fin.count(), 1);
}

TEST(ReportMaquetado, NestedGroupsPrintEachLevelsHeaderAroundItsRows)
{
    // Towns, their streets, their people: an empty town prints its header and footer only.
    auto d = std::make_shared<Diseno>();
    d->margen = 500;
    const Seccion calle{QStringLiteral("Calle"), Banda::EncabezadoGrupo, 300, {dato("Calle", 0, 0, 3000, 240, "Calle")}, 1};
    const Seccion finCalle{QStringLiteral("FinCalle"), Banda::PieGrupo, 300,
                           {etiqueta("Fin", 0, 0, 3000, 240, QStringLiteral("fin"))}, 1};
    d->secciones = {{QStringLiteral("Ciudad"), Banda::EncabezadoGrupo, 300, {dato("Ciudad", 0, 0, 3000, 240, "Ciudad")}},
                    calle,
                    {QStringLiteral("Persona"), Banda::Detalle, 300, {dato("Nombre", 0, 0, 3000, 240, "Nombre", "Gente")}},
                    finCalle,
                    {QStringLiteral("FinCiudad"), Banda::PieGrupo, 300, {dato("Total", 0, 0, 3000, 240, "Ciudad")}}};
    Grupo rosario{fila({{"Ciudad", QStringLiteral("Rosario")}}), {}, {}};
    for (const char* c : {"Oroño", "Pellegrini"}) {
        Grupo g{fila({{"Calle", QString::fromUtf8(c)}}), {}, {}};
        g.detalle = {fila({{"Nombre", QStringLiteral("Ana")}}), fila({{"Nombre", QStringLiteral("Luis")}})};
        rosario.subgrupos.push_back(std::move(g));
    }
    // Funes has no streets or people, so it prints only its header and footer; the footer shows
    // the town, hence "Funes" twice.
    const Documento doc = maquetar(d, {Grupo{fila({{"Ciudad", QStringLiteral("Funes")}}), {}, {}}, rosario});
    ASSERT_EQ(doc.paginas.size(), 1u);
    QStringList textos;
    for (const Pieza& p : doc.paginas[0].piezas)
        textos << p.texto;
    // Rosario's header, each street with its two people and "fin", then Rosario's footer.
    EXPECT_EQ(textos, (QStringList{"Funes", "Funes", "Rosario", QString::fromUtf8("Oroño"), "Ana", "Luis", "fin",
                                   "Pellegrini", "Ana", "Luis", "fin", "Rosario"}));
}

namespace {

// One label drawn alone through the engine, one twip a pixel, on white.
QImage rotuloPintado(const QString& texto, int ancho, int alto)
{
    auto d = std::make_shared<Diseno>();
    // Width 4000 matches the image, one pixel a twip.
    d->ancho = 4000;
    d->secciones = {{QStringLiteral("Cabeza"), Banda::EncabezadoInforme, 1500,
                     {etiqueta("Rotulo", 100, 100, ancho, alto, texto)}}};
    // No groups: only the report header is laid out, on a single page.
    const Documento doc = maquetar(d, {});
    QImage img(4000, 1500, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    pintarPagina(painter, doc, doc.paginas.at(0));
    painter.end();
    return img;
}

// True when any pixel in rows desde up to but not including hasta is not white.
bool hayTinta(const QImage& img, int desde, int hasta)
{
    for (int y = desde; y < hasta; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

// The layouts' heights fit the fonts they were drawn with; a box shorter than the font's line still
// shows whole letters (descenders below it included), in the place it had: every row down to the
// end of the first line is what the same text paints in a box tall enough.
TEST(ReportMaquetado, TextInABoxShorterThanItsFontKeepsWholeLetters)
{
    const struct {
        const char* texto;
        int ancho;
        int alto;
        bool envuelve; // wider than its box: its lines wrap
    } casos[] = {
        {"Diagnóstico:", 930, 180, false}, // the order's label, as its layout has it
        {"Código", 1000, 150, false},
        {"Coseguro", 1200, 120, false},
        {"Plan de pagos", 3000, 60, false},
        {"Diagnostico largo que no entra", 1200, 180, true}, // cut below its first line
    };
    QFont arial(QStringLiteral("Arial")); // the engine's font by default, in twips
    arial.setPixelSize(165);
    arial.setHintingPreference(QFont::PreferNoHinting);
    // Bottom of the first text line: the label's top of 100 plus the font's line height rounded
    // up.
    const int finLinea = 100 + static_cast<int>(std::ceil(QFontMetricsF(arial).height()));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const QImage corto = rotuloPintado(texto, c.ancho, c.alto);
        const QImage alto = rotuloPintado(texto, c.ancho, 1200);
        // Checks that each case is meaningful: in the tall box, ink does reach below where the
        // short box ends.
        ASSERT_TRUE(hayTinta(alto, 100 + c.alto, finLinea)) << "the font's line must reach below the box";
        EXPECT_TRUE(hayTinta(corto, 100 + c.alto, finLinea));
        // Down to the end of the first line, the short box paints the same pixels as the tall one.
        EXPECT_EQ(corto.copy(0, 0, corto.width(), finLinea), alto.copy(0, 0, alto.width(), finLinea));
        // Nothing below the last line that fits whole in the short box.
        ASSERT_EQ(hayTinta(alto, finLinea, alto.height()), c.envuelve);
        // The short box paints nothing below its first line, whole lines only.
        EXPECT_FALSE(hayTinta(corto, finLinea, corto.height()));
    }
}
