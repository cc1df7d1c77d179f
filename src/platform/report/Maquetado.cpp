#include "platform/report/Maquetado.h"

#include "platform/report/CodigoBarras.h"
#include "platform/vb/Format.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace q::report {

namespace {

constexpr int kGrosorLinea = 15; // one pixel at 96 dpi
constexpr int kRadioMarco = 120;
constexpr int kTextoFlags = Qt::AlignTop | Qt::TextWordWrap;

QFont fuenteQt(const Fuente& f)
{
    QFont fuente(f.familia);
    // Sizes in twips, as the painter's units are: the text keeps its size on every device.
    fuente.setPixelSize(std::max(1, static_cast<int>(std::lround(f.puntos * kTwipsPorPunto))));
    fuente.setBold(f.negrita);
    fuente.setItalic(f.cursiva);
    fuente.setHintingPreference(QFont::PreferNoHinting);
    return fuente;
}

int alineacion(Alinea a)
{
    switch (a) {
    case Alinea::Derecha: return Qt::AlignRight;
    case Alinea::Centro: return Qt::AlignHCenter;
    case Alinea::Izquierda: break;
    }
    return Qt::AlignLeft;
}

const Fuente& fuenteDe(const Diseno& d, const Control& c) { return c.fuente ? *c.fuente : d.fuente; }

class Maquetador {
public:
    Maquetador(const Diseno& d, const QPageLayout& pagina) : d_(d)
    {
        const QRectF papel = pagina.fullRect(QPageLayout::Point);
        arriba_ = d.margen;
        const Seccion* pie = seccionDe(Banda::PiePagina);
        pie_ = pie ? pie->alto : 0;
        abajo_ = static_cast<int>(papel.height() * kTwipsPorPunto) - d.margen - pie_;
    }

    std::vector<Pagina> maquetar(const std::vector<Grupo>& grupos)
    {
        nuevaPagina(nullptr);
        colocar(seccionDe(Banda::EncabezadoInforme), nullptr, nullptr);
        for (const Grupo& g : grupos)
            ponerGrupo(g, 0);
        colocar(seccionDe(Banda::PieInforme), grupo_, nullptr);
        cerrarPagina();
        return std::move(paginas_);
    }

private:
    // The sections of a level's group print with that group's row as the outer one.
    void ponerGrupo(const Grupo& g, int nivel)
    {
        grupo_ = &g.fila;
        const Seccion* cabeza = seccionDe(Banda::EncabezadoGrupo, nivel);
        colocar(cabeza, &g.fila, nullptr);
        // From here to the group's footer, a page the group runs onto starts with its header again.
        abiertos_.push_back({cabeza && cabeza->repite ? cabeza : nullptr, &g.fila});
        for (const Grupo& sub : g.subgrupos)
            ponerGrupo(sub, nivel + 1);
        const Seccion* detalle = seccionDe(Banda::Detalle);
        for (const Fila& f : g.detalle)
            colocar(detalle, &g.fila, &f);
        grupo_ = &g.fila;
        colocar(seccionDe(Banda::PieGrupo, nivel), &g.fila, nullptr);
        abiertos_.pop_back();
    }

    const Seccion* seccionDe(Banda b, int nivel = 0) const
    {
        for (const Seccion& s : d_.secciones)
            if (s.banda == b && s.nivel == nivel)
                return &s;
        return nullptr;
    }

    QString texto(const Control& c, const Fila* exterior, const Fila* interior) const
    {
        switch (c.clase) {
        case Clase::Etiqueta:
            // The designer's tokens: "%p" the page number, "%d" the date of the print.
            if (!c.texto.contains(u'%'))
                return c.texto;
            return QString(c.texto)
                .replace(QStringLiteral("%p"), QString::number(paginas_.size()))
                .replace(QStringLiteral("%d"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        case Clase::Dato:
        case Clase::Barras: {
            const Fila* fila = c.miembro.isEmpty() ? exterior : interior;
            return fila ? textoDeValor(fila->valor(c.campo), c.formato) : QString();
        }
        default: return {};
        }
    }

    // Places a section at the cursor (or, for the page footer, at `y`), growing the boxes that grow
    // and moving down what lies below them. Returns the height it took.
    int poner(const Seccion& s, int y, const Fila* exterior, const Fila* interior)
    {
        struct Crecida {
            int borde; // bottom of the box as designed
            int extra;
        };
        std::vector<Pieza> piezas;
        std::vector<Crecida> crecidas;
        piezas.reserve(s.controles.size());
        for (const Control& c : s.controles) {
            Pieza p{&c, QRect(d_.margen + c.izq, y + c.arriba, c.ancho, c.alto), texto(c, exterior, interior)};
            if (c.crece && !p.texto.isEmpty()) {
                const QFontMetricsF m(fuenteQt(fuenteDe(d_, c)));
                const int necesita = static_cast<int>(std::ceil(
                    m.boundingRect(QRectF(0, 0, c.ancho, 1e6), kTextoFlags | alineacion(c.alinea), p.texto).height()));
                if (necesita > c.alto) {
                    crecidas.push_back({c.arriba + c.alto, necesita - c.alto});
                    p.rect.setHeight(necesita);
                }
            }
            piezas.push_back(std::move(p));
        }
        int extraTotal = 0;
        for (const Crecida& cr : crecidas)
            extraTotal = std::max(extraTotal, cr.extra);
        if (!crecidas.empty())
            for (Pieza& p : piezas) {
                int baja = 0;
                for (const Crecida& cr : crecidas)
                    if (p.control->arriba >= cr.borde)
                        baja = std::max(baja, cr.extra);
                p.rect.translate(0, baja);
            }
        auto& destino = paginas_.back().piezas;
        std::move(piezas.begin(), piezas.end(), std::back_inserter(destino));
        return s.alto + extraTotal;
    }

    void colocar(const Seccion* s, const Fila* exterior, const Fila* interior)
    {
        if (!s || s->alto <= 0)
            return;
        // A section that would cross the page footer starts a page, unless the page is still empty
        // (then it would never fit: it prints cut instead of looping).
        if (y_ + s->alto > abajo_ && y_ > inicioCuerpo_)
            nuevaPagina(exterior);
        const std::size_t antes = paginas_.back().piezas.size();
        const int alto = poner(*s, y_, exterior, interior);
        if (y_ + alto > abajo_ && y_ > inicioCuerpo_) { // it grew past the page: move it over
            auto& piezas = paginas_.back().piezas;
            std::vector<Pieza> movidas(std::make_move_iterator(piezas.begin() + static_cast<std::ptrdiff_t>(antes)),
                                       std::make_move_iterator(piezas.end()));
            piezas.resize(antes);
            const int desde = y_;
            nuevaPagina(exterior);
            for (Pieza& p : movidas) {
                p.rect.translate(0, y_ - desde);
                paginas_.back().piezas.push_back(std::move(p));
            }
        }
        y_ += alto;
    }

    void nuevaPagina(const Fila* exterior)
    {
        if (!paginas_.empty())
            cerrarPagina();
        paginas_.emplace_back();
        y_ = arriba_;
        if (const Seccion* s = seccionDe(Banda::EncabezadoPagina); s && s->alto > 0)
            y_ += poner(*s, y_, exterior, nullptr);
        for (const auto& [cabeza, fila] : abiertos_)
            if (cabeza && cabeza->alto > 0)
                y_ += poner(*cabeza, y_, fila, nullptr);
        inicioCuerpo_ = y_;
    }

    void cerrarPagina()
    {
        if (const Seccion* s = seccionDe(Banda::PiePagina); s && s->alto > 0)
            poner(*s, abajo_, grupo_, nullptr);
    }

    const Diseno& d_;
    std::vector<Pagina> paginas_;
    const Fila* grupo_ = nullptr;
    // The groups being printed, outermost first: the header to repeat (null when it does not) and
    // the group's row.
    std::vector<std::pair<const Seccion*, const Fila*>> abiertos_;
    int arriba_ = 0;
    int abajo_ = 0;
    int pie_ = 0;
    int y_ = 0;
    int inicioCuerpo_ = 0;
};

void pintarTexto(QPainter& painter, const Diseno& d, const Pieza& p)
{
    if (p.texto.isEmpty())
        return;
    const QFont fuente = fuenteQt(fuenteDe(d, *p.control));
    painter.setFont(fuente);
    // Never Qt's own cut at the box: the layouts' heights fit the fonts they were drawn with, and a
    // box shorter than this font's line would lose the descenders.
    const int flags = kTextoFlags | alineacion(p.control->alinea) | Qt::TextDontClip;
    const QFontMetricsF m(fuente);
    // Only a text that overflows its box is cut: clipping costs a save and a path on every device.
    const bool cabe = !p.texto.contains(QLatin1Char('\n')) && m.horizontalAdvance(p.texto) <= p.rect.width();
    if (cabe) {
        painter.drawText(p.rect, flags, p.texto);
        return;
    }
    // Cut below the last line that fits whole (the first one always shows), never through a line.
    const double paso = std::max(m.lineSpacing(), 1.0);
    const double enteras = std::max(0.0, std::floor((p.rect.height() - m.height()) / paso));
    QRectF corte(p.rect);
    corte.setHeight(enteras * paso + m.height());
    painter.save();
    painter.setClipRect(corte);
    painter.drawText(p.rect, flags, p.texto);
    painter.restore();
}

void pintarImagen(QPainter& painter, const Pieza& p)
{
    const QImage& img = p.control->imagen;
    if (img.isNull() || p.rect.isEmpty())
        return;
    // Zoomed to the box, keeping its proportions, centred.
    QSizeF tam = img.size();
    tam.scale(p.rect.size(), Qt::KeepAspectRatio);
    QRectF destino(QPointF(), tam);
    destino.moveCenter(QRectF(p.rect).center());
    painter.drawImage(destino, img);
}

} // namespace

QPageLayout paginaPorOmision()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

Documento maquetar(std::shared_ptr<const Diseno> diseno, const std::vector<Grupo>& grupos, const QPageLayout& pagina)
{
    Documento doc;
    doc.pagina = pagina;
    doc.paginas = Maquetador(*diseno, pagina).maquetar(grupos);
    doc.diseno = std::move(diseno);
    return doc;
}

void pintarPagina(QPainter& painter, const Documento& documento, const Pagina& pagina)
{
    const Diseno& d = *documento.diseno;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen linea(Qt::black, kGrosorLinea);
    for (const Pieza& p : pagina.piezas) {
        switch (p.control->clase) {
        case Clase::Etiqueta:
        case Clase::Dato:
            painter.setPen(Qt::black);
            pintarTexto(painter, d, p);
            break;
        case Clase::Barras:
            dibujarBarras(painter, p.rect, barrasI2de5(p.texto));
            break;
        case Clase::Imagen:
            pintarImagen(painter, p);
            break;
        case Clase::Linea:
            painter.setPen(linea);
            if (p.control->alto == 0)
                painter.drawLine(p.rect.left(), p.rect.top(), p.rect.left() + p.control->ancho, p.rect.top());
            else
                painter.drawLine(p.rect.left(), p.rect.top(), p.rect.left(), p.rect.top() + p.control->alto);
            break;
        case Clase::Marco:
            painter.setPen(linea);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(p.rect, kRadioMarco, kRadioMarco);
            break;
        }
    }
    painter.restore();
}

bool pintar(const Documento& documento, QPagedPaintDevice& dispositivo)
{
    QPainter painter;
    if (!painter.begin(&dispositivo))
        return false;
    const double escala = dispositivo.logicalDpiX() / static_cast<double>(kTwipsPorPulgada);
    painter.scale(escala, dispositivo.logicalDpiY() / static_cast<double>(kTwipsPorPulgada));
    for (std::size_t i = 0; i < documento.paginas.size(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        pintarPagina(painter, documento, documento.paginas[i]);
    }
    return painter.end();
}

bool exportarPdf(const Documento& documento, const QString& ruta)
{
    QPdfWriter pdf(ruta);
    pdf.setResolution(kTwipsPorPulgada);
    pdf.setCreator(QStringLiteral("Quorvalindo"));
    pdf.setTitle(documento.diseno->nombre);
    QPageLayout pagina = documento.pagina;
    pagina.setMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageLayout(pagina);
    return pintar(documento, pdf);
}

bool imprimir(const Documento& documento, QPrinter& impresora)
{
    impresora.setFullPage(true);
    impresora.setPageSize(documento.pagina.pageSize());
    impresora.setDocName(documento.diseno->nombre);
    return pintar(documento, impresora);
}

QString textoDeValor(const QVariant& valor, const QString& formato)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    if (!formato.isEmpty())
        return vb::Format(valor, formato);
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(valor.toDouble(), 'g', 15);
    default: return valor.toString();
    }
}

} // namespace q::report
