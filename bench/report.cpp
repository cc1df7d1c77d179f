// The order report: 200 one-page ambulatory orders grouped, laid out and written to one PDF
// through the report engine, against the same texts, frames, lines and bar codes drawn straight
// onto a QPdfWriter from positions worked out beforehand. Prints the ratio.
#include "support/Bench.h"

#include "orders/DisenosOrden.h"
#include "platform/report/CodigoBarras.h"
#include "platform/report/Maquetado.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The 200 orders expand to 600 rows below, three per order, so each order fills one page.
constexpr int kOrdenes = 200;

// Fields set once per order are identical on an order's three rows; only Marca, Cod_Practica,
// Descripcion, Cantidad, Coseguro and TipoConsumo vary by line.
std::vector<q::report::Fila> filas()
{
    std::vector<q::report::Fila> v;
    for (int o = 0; o < kOrdenes; ++o)
        for (int l = 0; l < 3; ++l) {
            q::report::Fila f;
            f.fija(QStringLiteral("Nro_Orden"), 10000 + o);
            f.fija(QStringLiteral("Institucion"), QStringLiteral("SANATORIO DEL PARQUE"));
            f.fija(QStringLiteral("DesObSoc"), QStringLiteral("OSSEG"));
            f.fija(QStringLiteral("CodMed"), 7001);
            f.fija(QStringLiteral("Apellidos"), QStringLiteral("PEREZ JUAN"));
            f.fija(QStringLiteral("Numero"), 30000000 + o);
            f.fija(QStringLiteral("APENOM"), QStringLiteral("BENEFICIARIO %1").arg(o));
            f.fija(QStringLiteral("NroAfil"), QStringLiteral("AF-%1").arg(o));
            f.fija(QStringLiteral("Cod_Plan"), 9);
            f.fija(QStringLiteral("DesPlan"), QStringLiteral("PLAN ORO"));
            f.fija(QStringLiteral("Fecha_Autoriza"), QStringLiteral("04/03/2026"));
            // The order number is zero-padded to ten digits, so 10000 becomes "0000010000".
            f.fija(QStringLiteral("NroOrdenImpreso"), QStringLiteral("%1").arg(10000 + o, 10, 10, QLatin1Char('0')));
            // Only the middle line of each order carries "##"; the other two get an empty string.
            f.fija(QStringLiteral("Marca"), l == 1 ? QStringLiteral("##") : QString());
            f.fija(QStringLiteral("Cod_Practica"), QStringLiteral("42010%1").arg(l));
            f.fija(QStringLiteral("Descripcion"), QStringLiteral("PRACTICA NUMERO %1").arg(l));
            f.fija(QStringLiteral("Cantidad"), 1 + l);
            // The copayments per order are 0, 100.5 and 201.
            f.fija(QStringLiteral("Coseguro"), 100.5 * l);
            f.fija(QStringLiteral("TipoConsumo"), QStringLiteral("Normal"));
            v.push_back(std::move(f));
        }
    return v;
}

// Every per-order field is a grouping key and no per-line field is; the pair passed beside it maps
// SumaCos to Coseguro.
const QStringList kPor{QStringLiteral("Nro_Orden"), QStringLiteral("Institucion"), QStringLiteral("DesObSoc"),
                       QStringLiteral("CodMed"), QStringLiteral("Apellidos"), QStringLiteral("Numero"),
                       QStringLiteral("APENOM"), QStringLiteral("Cod_Plan"), QStringLiteral("DesPlan"),
                       QStringLiteral("Fecha_Autoriza"), QStringLiteral("NroAfil"), QStringLiteral("NroOrdenImpreso")};

// Groups the rows, then lays them out with the drInfAutorizacion design; main also calls it once,
// untimed, so the baseline paints the engine's own positions.
q::report::Documento documento(const std::vector<q::report::Fila>& v)
{
    return q::report::maquetar(q::drInfAutorizacion(),
                               q::report::agrupar(v, kPor, {{QStringLiteral("SumaCos"), QStringLiteral("Coseguro")}}));
}

// The timed engine side: grouping, layout and PDF writing together. A failed export is printed and
// the run goes on.
void motor(const std::vector<q::report::Fila>& v, const QString& ruta)
{
    if (!q::report::exportarPdf(documento(v), ruta))
        std::printf("engine: PDF not written\n");
}

// The baseline: every piece with its place and text known in advance, painted with plain calls.
struct Trazo {
    q::report::Clase clase;
    QRect rect;
    QString texto;
    int flags;
};

// Turns the laid-out pages into ready rectangles, texts and flags, so the baseline does no layout
// while timed. Alignment maps Derecha to AlignRight and Centro to AlignHCenter; anything else
// becomes AlignLeft.
std::vector<std::vector<Trazo>> trazos(const q::report::Documento& doc)
{
    std::vector<std::vector<Trazo>> paginas;
    for (const auto& p : doc.paginas) {
        auto& t = paginas.emplace_back();
        for (const auto& x : p.piezas) {
            const int a = x.control->alinea == q::report::Alinea::Derecha ? Qt::AlignRight
                          : x.control->alinea == q::report::Alinea::Centro ? Qt::AlignHCenter
                                                                            : Qt::AlignLeft;
            t.push_back({x.control->clase, x.rect, x.texto, a | Qt::AlignTop | Qt::TextWordWrap});
        }
    }
    return paginas;
}

void crudo(const std::vector<std::vector<Trazo>>& paginas, const QString& ruta)
{
    QPdfWriter pdf(ruta);
    // At 1440 per inch, the 165-pixel font below is 165/20 = 8.25 points, and the 15-pixel pen is
    // 0.75 points.
    pdf.setResolution(1440);
    pdf.setPageLayout(q::report::paginaPorOmision());
    QPainter p(&pdf);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(165);
    p.setFont(f);
    const QPen linea(Qt::black, 15);
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        // QPdfWriter already holds a page when painting starts, so a new page is opened only
        // before the second page onward.
        if (i > 0)
            pdf.newPage();
        for (const Trazo& t : paginas[i]) {
            switch (t.clase) {
            case q::report::Clase::Etiqueta:
            case q::report::Clase::Dato:
                // Empty texts are skipped, so nothing is painted for them.
                if (!t.texto.isEmpty()) {
                    p.setPen(Qt::black);
                    p.drawText(t.rect, t.flags, t.texto);
                }
                break;
            case q::report::Clase::Barras: q::report::dibujarBarras(p, t.rect, q::report::barrasI2de5(t.texto)); break;
            case q::report::Clase::Linea:
                p.setPen(linea);
                // A rectangle of height 0 draws a horizontal line across its width; for example,
                // 500 by 0 at (0,0) ends at (500,0). Any other rectangle draws a vertical line
                // down its height.
                p.drawLine(t.rect.topLeft(), t.rect.height() == 0 ? t.rect.topLeft() + QPoint(t.rect.width(), 0)
                                                                    : t.rect.topLeft() + QPoint(0, t.rect.height()));
                break;
            case q::report::Clase::Marco:
                p.setPen(linea);
                p.drawRoundedRect(t.rect, 120, 120);
                break;
            case q::report::Clase::Imagen: break;
            }
        }
    }
}

// The rows are built once, outside the timed loop, and only the engine side runs here, three
// iterations.
void BM_MotorInforme(benchmark::State& state)
{
    const auto v = filas();
    QTemporaryDir dir;
    for (auto _ : state)
        motor(v, dir.filePath(QStringLiteral("motor.pdf")));
}
BENCHMARK(BM_MotorInforme)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    bench::Arranque arranque(argc, argv);
    const auto v = filas();
    // Both sides get their inputs here, before any timing, so only the writing of the PDF is
    // compared.
    const auto paginas = trazos(documento(v));
    QTemporaryDir dir;
    constexpr int kRondas = 7;
    // The two sides run in turns over seven rounds, each writing its own file in the same
    // temporary folder.
    const bench::Rondas x = bench::alternaMs(
        kRondas, [&] { motor(v, dir.filePath(QStringLiteral("motor.pdf"))); },
        [&] { crudo(paginas, dir.filePath(QStringLiteral("crudo.pdf"))); });
    std::printf("%d orders, %zu pages\n", kOrdenes, paginas.size());
    bench::explicaR(kRondas);
    bench::figura("report engine / straight drawing on a QPdfWriter", x, 2);
    return 0;
}
