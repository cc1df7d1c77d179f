#include "ui/Rotulos.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>
#include <optional>
#include <vector>

namespace q {

namespace {

constexpr qreal kPuntosMinimos = 6;
constexpr qreal kPixelesMinimos = 8;
constexpr int kEstrechos[] = {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed};
// What a value's label in a layout keeps room for however little the window has: a date and time.
const QString kValorCorto = QStringLiteral("00/00/0000 00:00:00");
const QString kPuntos = QStringLiteral("…");

// What the filter keeps of a label or frame: the box, font and tooltip its window designed (as the
// program last set them), and what the last fit left, to tell a change of the program's from its own.
class Encaje : public QObject {
public:
    explicit Encaje(QWidget* w) : QObject(w) {}

    QRect cajaDisenada;
    QFont letraDisenada;
    QString ayudaDisenada;
    bool visto = false;
    QString primerTexto;
    bool valor = false; // filled by the program at run time (a caption keeps the text it was shown with)
    int minimo = 0;     // the minimum width the fit gave a value's label in a layout
    QSizePolicy::Policy politica = QSizePolicy::Preferred; // and its own horizontal policy
    bool politicaVista = false;

    QString texto;
    QRect caja;
    QFont letra;
    QString ayuda;
    // What is drawn, where the fit draws it itself (narrower or smaller type, or cut short).
    QFont dibujo;
    QString dibujado;
    bool propio = false;
    bool tapado = false; // a title that not even the smallest type keeps clear of its frame's controls
    // The frame's controls whose tops gave way to its title: the box the window designed, and the one
    // the fit gave them.
    struct Cedido {
        QPointer<QWidget> control;
        QRect disenada;
        QRect puesta;
    };
    std::vector<Cedido> cedidos;
    bool ocupado = false;
};

Encaje* encajeDe(const QWidget* w)
{
    for (QObject* o : w->children())
        if (auto* e = dynamic_cast<Encaje*>(o))
            return e;
    return nullptr;
}

Encaje* encajeNuevo(QWidget* w)
{
    Encaje* e = encajeDe(w);
    return e ? e : new Encaje(w);
}

// The design's type, narrower, then smaller, down to a readable size: the fonts a text is tried in.
std::vector<QFont> letras(const QFont& disenada)
{
    std::vector<QFont> res;
    const bool puntos = disenada.pointSizeF() > 0;
    const qreal tamano = puntos ? disenada.pointSizeF() : disenada.pixelSize();
    const qreal minimo = std::min(tamano, puntos ? kPuntosMinimos : kPixelesMinimos);
    const qreal paso = puntos ? 0.5 : 1;
    for (qreal t = tamano; t >= minimo; t -= paso) {
        QFont f = disenada;
        if (puntos)
            f.setPointSizeF(t);
        else
            f.setPixelSize(int(t));
        res.push_back(f);
        for (int estrecho : kEstrechos) {
            f.setStretch(estrecho);
            res.push_back(f);
        }
    }
    return res;
}

Qt::Alignment alineacion(const QLabel* l)
{
    return QStyle::visualAlignment(l->layoutDirection(), l->alignment());
}

int banderas(const QLabel* l)
{
    int b = int(alineacion(l));
    if (l->wordWrap())
        b |= Qt::TextWordWrap;
    if (l->buddy())
        b |= Qt::TextShowMnemonic;
    return b;
}

// The room a label of size `tamano` leaves its text: its frame, margin and indent taken as Qt takes them
// (a framed label with no indent set indents by half an "x" on its aligned sides).
QRect areaTexto(const QLabel* l, QSize tamano)
{
    const QRect dentro = l->contentsRect();
    QRect r(dentro.topLeft(), tamano - (l->size() - dentro.size()));
    const int m = l->margin();
    r.adjust(m, m, -m, -m);
    int sangria = l->indent();
    if (sangria < 0 && l->frameWidth())
        sangria = l->fontMetrics().horizontalAdvance(u'x') / 2 - m;
    if (sangria > 0) {
        const Qt::Alignment a = alineacion(l);
        if (a & Qt::AlignLeft)
            r.setLeft(r.left() + sangria);
        if (a & Qt::AlignRight)
            r.setRight(r.right() - sangria);
        if (a & Qt::AlignTop)
            r.setTop(r.top() + sangria);
        if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - sangria);
    }
    return r;
}

// The size the text takes in `letra` (wrapped to `ancho` where the label wraps), measured as QLabel
// measures it.
QSize tamanoTexto(const QFont& letra, const QString& texto, int flags, int ancho)
{
    const int limite = flags & Qt::TextWordWrap ? std::max(ancho, 1) : 1 << 20;
    return QFontMetrics(letra)
        .boundingRect(QRect(0, 0, limite, 1 << 20), flags & ~(Qt::AlignVCenter | Qt::AlignHCenter), texto)
        .size();
}

bool cabeEn(const QSize& necesita, const QRect& area)
{
    return necesita.width() <= area.width() && necesita.height() <= area.height();
}

// The text cut short with "…" to fit `area` in `letra`.
QString acortado(const QString& texto, const QFont& letra, int flags, const QRect& area)
{
    if (!(flags & Qt::TextWordWrap))
        return QFontMetrics(letra).elidedText(texto, Qt::ElideRight, area.width(), flags);
    // The longest beginning that, with "…", still wraps into the box's lines.
    qsizetype poco = 0, mucho = texto.size();
    while (poco < mucho) {
        const qsizetype medio = (poco + mucho + 1) / 2;
        if (cabeEn(tamanoTexto(letra, texto.left(medio).trimmed() + kPuntos, flags, area.width()), area))
            poco = medio;
        else
            mucho = medio - 1;
    }
    return texto.left(poco).trimmed() + kPuntos;
}

// The box `caja` grown to `tamano` (never shrunk) from the side its alignment keeps: a left-aligned
// text keeps its left edge, a centred one its centre, a top-aligned one its top.
QRect agranda(const QRect& caja, QSize tamano, Qt::Alignment a)
{
    tamano = tamano.expandedTo(caja.size());
    const int dx = tamano.width() - caja.width();
    const int dy = tamano.height() - caja.height();
    QRect res(caja.topLeft(), tamano);
    if (a & Qt::AlignRight)
        res.translate(-dx, 0);
    else if (a & Qt::AlignHCenter)
        res.translate(-dx / 2, 0);
    if (a & Qt::AlignBottom)
        res.translate(0, -dy);
    else if (a & Qt::AlignVCenter)
        res.translate(0, -dy / 2);
    return res;
}

// The grown box moved back within the window where it went out of it (no further out than the
// designed box was): a heading at the top grows downwards rather than out of sight.
QRect dentro(const QWidget* w, const QRect& disenada, QRect caja)
{
    const QWidget* padre = w->parentWidget();
    if (!padre)
        return caja;
    const QRect limite = padre->rect().united(disenada);
    caja.moveLeft(std::max(limite.left(), std::min(caja.left(), limite.right() - caja.width() + 1)));
    caja.moveTop(std::max(limite.top(), std::min(caja.top(), limite.bottom() - caja.height() + 1)));
    return caja;
}

// Whether the label may take `caja`: within its window (or no further out than the designed box)
// and over no control the designed box did not already overlap.
bool libre(const QWidget* w, const QRect& disenada, const QRect& caja)
{
    if (caja == disenada)
        return true;
    const QWidget* padre = w->parentWidget();
    if (!padre)
        return true;
    if (!padre->rect().united(disenada).contains(caja))
        return false;
    for (const QObject* o : padre->children()) {
        const auto* otro = qobject_cast<const QWidget*>(o);
        if (otro && otro != w && !otro->isWindow() && !otro->geometry().intersects(disenada) &&
            otro->geometry().intersects(caja))
            return false;
    }
    return true;
}

bool contiene(const QLayout* capa, const QWidget* w)
{
    for (int i = 0; i < capa->count(); ++i) {
        QLayoutItem* item = capa->itemAt(i);
        if (item->widget() == w || (item->layout() && contiene(item->layout(), w)))
            return true;
    }
    return false;
}

// Whether a layout places it (its window's own, or one nested in it).
bool enDisposicion(const QWidget* w)
{
    const QWidget* padre = w->parentWidget();
    return padre && padre->layout() && contiene(padre->layout(), w);
}

// Takes what the program changed since the last fit as the design, and notes a caption that turned
// out to hold a value.
Encaje* adopta(QWidget* w, const QString& texto)
{
    Encaje* e = encajeNuevo(w);
    const bool nuevo = !e->visto;
    if (nuevo || w->geometry() != e->caja)
        e->cajaDisenada = w->geometry();
    if (nuevo || w->font() != e->letra)
        e->letraDisenada = w->font();
    if (nuevo || w->toolTip() != e->ayuda)
        e->ayudaDisenada = w->toolTip();
    if (nuevo)
        e->primerTexto = texto;
    e->valor = e->valor || texto.isEmpty() || texto != e->primerTexto;
    e->visto = true;
    return e;
}

void anota(QWidget* w, Encaje* e, const QString& texto, bool acortado)
{
    const QString ayuda = acortado ? texto : e->ayudaDisenada;
    if (w->toolTip() != ayuda)
        w->setToolTip(ayuda);
    e->texto = texto;
    e->caja = w->geometry();
    e->letra = w->font();
    e->ayuda = ayuda;
}

// A value's label in a layout gives up room down to what its text, or a date and time where that is
// shorter, takes in the smallest readable type: a long name then fits what the window has, and a
// date keeps every digit.
void dejaEncoger(QLabel* l, Encaje* e)
{
    if (!e->valor || l->wordWrap() || (l->minimumWidth() != 0 && l->minimumWidth() != e->minimo))
        return;
    const QFont menor = letras(e->letraDisenada).back();
    const int flags = banderas(l);
    const int texto = std::min(tamanoTexto(menor, l->text(), flags, 0).width(),
                               tamanoTexto(menor, kValorCorto, flags, 0).width());
    const int minimo = std::max(1, texto + l->width() - areaTexto(l, l->size()).width());
    e->minimo = minimo;
    if (l->minimumWidth() != minimo)
        l->setMinimumWidth(minimo);
    // A text longer than a date and time asks for no room beyond that: what a window lacks is taken
    // from the long names, not from the numbers and dates beside them.
    QSizePolicy politica = l->sizePolicy();
    if (!e->politicaVista) {
        e->politica = politica.horizontalPolicy();
        e->politicaVista = true;
    }
    const bool largo = tamanoTexto(e->letraDisenada, l->text(), flags, 0).width() >
                       tamanoTexto(e->letraDisenada, kValorCorto, flags, 0).width();
    politica.setHorizontalPolicy(largo ? QSizePolicy::Ignored : e->politica);
    if (politica != l->sizePolicy())
        l->setSizePolicy(politica);
}

bool vigente(const QWidget* w, const QString& texto)
{
    const Encaje* e = encajeDe(w);
    return e && e->visto && e->texto == texto && e->caja == w->geometry() && e->letra == w->font() &&
           e->ayuda == w->toolTip();
}

QStyleOptionGroupBox opcionMarco(const QGroupBox* g, const QString& titulo)
{
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = titulo;
    o.lineWidth = 1;
    o.midLineWidth = 0;
    o.textAlignment = g->alignment();
    o.subControls = QStyle::SC_GroupBoxFrame;
    if (!titulo.isEmpty())
        o.subControls |= QStyle::SC_GroupBoxLabel;
    if (g->isCheckable()) {
        o.subControls |= QStyle::SC_GroupBoxCheckBox;
        o.state |= g->isChecked() ? QStyle::State_On : QStyle::State_Off;
    }
    o.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    o.textColor = QColor::fromRgba(QRgb(g->style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &o, g)));
    return o;
}

// Where the frame's style draws the title, in the frame's own font.
QRect rectoTitulo(const QGroupBox* g, const QString& titulo)
{
    const QStyleOptionGroupBox o = opcionMarco(g, titulo);
    return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
}

bool tituloEnAncho(const QGroupBox* g, const QString& titulo)
{
    if (titulo.isEmpty())
        return true;
    const QRect r = rectoTitulo(g, titulo);
    return r.left() >= 0 && r.right() < g->width();
}

// The title over none of the frame's controls.
bool tituloDescubierto(const QGroupBox* g, const QString& titulo)
{
    if (titulo.isEmpty())
        return true;
    const QRect r = rectoTitulo(g, titulo);
    for (const QObject* o : g->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && !w->isWindow() && w->isVisibleTo(g) && w->geometry().intersects(r))
            return false;
    }
    return true;
}

// The controls the title runs into, each with its top moved below the title and its bottom kept:
// none if one of them would give up more than a quarter of its height, or the layout places them.
std::optional<std::vector<std::pair<QWidget*, QRect>>> cedenAlTitulo(const QGroupBox* g, const QString& titulo)
{
    const QRect r = rectoTitulo(g, titulo);
    std::vector<std::pair<QWidget*, QRect>> res;
    for (QObject* o : g->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(g) || !w->geometry().intersects(r))
            continue;
        const QRect caja = w->geometry().adjusted(0, r.bottom() + 1 - w->y(), 0, 0);
        if (enDisposicion(w) || caja.height() < w->minimumSizeHint().height() ||
            caja.height() < w->height() * 3 / 4)
            return std::nullopt;
        res.emplace_back(w, caja);
    }
    return res;
}

// The frame's controls keep the font they have when the frame's changes for its title.
void fijaLetraDeControles(QGroupBox* g)
{
    for (QObject* o : g->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->testAttribute(Qt::WA_SetFont)) {
            QFont f = w->font();
            f.setResolveMask(QFont::AllPropertiesResolved);
            w->setFont(f);
        }
}

void ponLetra(QGroupBox* g, const QFont& f)
{
    if (g->font() == f)
        return;
    fijaLetraDeControles(g);
    g->setFont(f);
}

void pintaRotulo(QLabel* l, const Encaje& e)
{
    QPainter p(l);
    // The frame as QFrame draws it.
    QStyleOptionFrame marco;
    marco.initFrom(l);
    marco.rect = l->frameRect();
    marco.frameShape = l->frameShape();
    switch (l->frameShape()) {
    case QFrame::Box:
    case QFrame::HLine:
    case QFrame::VLine:
    case QFrame::StyledPanel:
    case QFrame::Panel:
        marco.lineWidth = l->lineWidth();
        marco.midLineWidth = l->midLineWidth();
        break;
    default:
        marco.lineWidth = l->frameWidth();
        break;
    }
    if (l->frameShadow() == QFrame::Sunken)
        marco.state |= QStyle::State_Sunken;
    else if (l->frameShadow() == QFrame::Raised)
        marco.state |= QStyle::State_Raised;
    l->style()->drawControl(QStyle::CE_ShapedFrame, &marco, &p, l);

    int flags = banderas(l);
    if ((flags & Qt::TextShowMnemonic) && !l->style()->styleHint(QStyle::SH_UnderlineShortcut, &marco, l))
        flags |= Qt::TextHideMnemonic;
    p.setFont(e.dibujo);
    l->style()->drawItemText(&p, areaTexto(l, l->size()), flags, l->palette(), l->isEnabled(), e.dibujado,
                             l->foregroundRole());
}

void pintaMarco(QGroupBox* g, const Encaje& e)
{
    QStylePainter p(g);
    p.drawComplexControl(QStyle::CC_GroupBox, opcionMarco(g, e.dibujado));
}

// Whether the program has placed again a control that gave way to the frame's title.
bool recolocado(const Encaje& e)
{
    return std::any_of(e.cedidos.begin(), e.cedidos.end(),
                       [](const Encaje::Cedido& c) { return c.control && c.control->geometry() != c.puesta; });
}

void encajaSiCambio(QWidget* w)
{
    if (w->isWindow())
        return;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!vigente(l, l->text()))
            encajaRotulo(l);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // Also when its controls moved over the title, or one that gave way to it was placed again.
        const Encaje* e = encajeDe(g);
        if (!vigente(g, g->title()) || recolocado(*e) || (!e->tapado && !tituloDescubierto(g, tituloDibujado(g))))
            encajaMarco(g);
    }
}

class AlCambiar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // What is not on the screen is fitted when it shows: its window may not be laid out yet.
        if (!objeto->isWidgetType() || !static_cast<QWidget*>(objeto)->isVisible())
            return false;
        auto* w = static_cast<QWidget*>(objeto);
        switch (evento->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // A frame's control placed by the program, as it happens: the title is fitted above it.
            if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget()); g && !w->isWindow() && g->isVisible())
                encajaSiCambio(g);
            if (evento->type() == QEvent::Move)
                break;
            [[fallthrough]];
        case QEvent::Show:
        case QEvent::FontChange:
            encajaSiCambio(w);
            break;
        case QEvent::LayoutRequest:
            // A label's or frame's new text asks its window to lay it out again: each of the
            // window's own is looked at (a frame also when its controls moved).
            for (QObject* o : w->children())
                if (o->isWidgetType() && static_cast<QWidget*>(o)->isVisible())
                    encajaSiCambio(static_cast<QWidget*>(o));
            if (qobject_cast<QGroupBox*>(w))
                encajaSiCambio(w);
            break;
        case QEvent::Paint:
            if (auto* l = qobject_cast<QLabel*>(w)) {
                encajaSiCambio(l);
                if (const Encaje* e = encajeDe(l); e && e->propio) {
                    pintaRotulo(l, *e);
                    return true;
                }
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                if (const Encaje* e = encajeDe(g); e && e->propio) {
                    pintaMarco(g, *e);
                    return true;
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void encajaRotulo(QLabel* rotulo)
{
    if (Encaje* previo = encajeDe(rotulo); previo && previo->ocupado)
        return;
    const QString texto = rotulo->text();
    Encaje* e = adopta(rotulo, texto);
    QScopedValueRollback<bool> ocupado(e->ocupado, true);
    const bool antes = e->propio;
    const bool enCapa = enDisposicion(rotulo);
    // From the design each time: a short text after a long one takes the box its window gave it.
    const QRect disenada = enCapa ? rotulo->geometry() : e->cajaDisenada;
    if (rotulo->geometry() != disenada)
        rotulo->setGeometry(disenada);
    e->propio = false;
    e->dibujo = e->letraDisenada;
    e->dibujado = texto;
    // A picture (a box's icon, an insurer's logo) keeps its width: only a text gives up room.
    if (enCapa && rotulo->pixmap().isNull() && !rotulo->movie())
        dejaEncoger(rotulo, e);

    bool corto = false;
    if (!texto.isEmpty() && rotulo->pixmap().isNull() &&
        (rotulo->textFormat() == Qt::PlainText ||
         (rotulo->textFormat() == Qt::AutoText && !Qt::mightBeRichText(texto)))) {
        const int flags = banderas(rotulo);
        const QRect area = areaTexto(rotulo, disenada.size());
        const QSize bordes = disenada.size() - area.size();
        const Qt::Alignment a = alineacion(rotulo);
        // Its own font in a box grown to hold it; where that does not fit, narrower, then smaller.
        bool hecho = false;
        for (const QFont& letra : letras(e->letraDisenada)) {
            const QSize necesita = tamanoTexto(letra, texto, flags, area.width());
            QRect caja = disenada;
            if (!enCapa)
                caja = dentro(rotulo, disenada, agranda(disenada, necesita + bordes, a));
            if (cabeEn(necesita, QRect(QPoint(), caja.size() - bordes)) && libre(rotulo, disenada, caja)) {
                if (caja != disenada)
                    rotulo->setGeometry(caja);
                e->dibujo = letra;
                hecho = true;
                break;
            }
        }
        if (!hecho) {
            // Even the smallest narrow type is short of room: the text ends in "…", the whole of it in
            // the tooltip.
            e->dibujo = letras(e->letraDisenada).back();
            QRect caja = disenada;
            if (!enCapa && !(flags & Qt::TextWordWrap)) {
                // One line's height where the box is shorter, and as much of the width the text wants as
                // is free.
                const QSize entero = tamanoTexto(e->dibujo, texto, flags, area.width());
                const auto crecida = [&](int ancho) {
                    return dentro(rotulo, disenada, agranda(disenada, QSize(ancho, entero.height()) + bordes, a));
                };
                int poco = area.width(), mucho = entero.width();
                if (!libre(rotulo, disenada, crecida(poco)))
                    poco = mucho = -1;
                while (poco < mucho) {
                    const int medio = (poco + mucho + 1) / 2;
                    if (libre(rotulo, disenada, crecida(medio)))
                        poco = medio;
                    else
                        mucho = medio - 1;
                }
                if (poco >= 0)
                    caja = crecida(poco);
            }
            if (caja != disenada)
                rotulo->setGeometry(caja);
            e->dibujado = acortado(texto, e->dibujo, flags, QRect(area.topLeft(), caja.size() - bordes));
            corto = true;
        }
        e->propio = e->dibujo != rotulo->font() || corto;
    }
    anota(rotulo, e, texto, corto);
    if (e->propio || antes)
        rotulo->update();
}

void encajaMarco(QGroupBox* marco)
{
    if (Encaje* previo = encajeDe(marco); previo && previo->ocupado)
        return;
    const QString titulo = marco->title();
    Encaje* e = adopta(marco, titulo);
    QScopedValueRollback<bool> ocupado(e->ocupado, true);
    const bool antes = e->propio;
    e->propio = false;
    e->dibujado = titulo;
    bool corto = false;
    // From the design: the controls that gave way to an earlier title go back where the window put
    // them; one the program has sized again since keeps that size from its designed top, one it has
    // moved stays where it is.
    for (const Encaje::Cedido& c : e->cedidos) {
        if (!c.control)
            continue;
        if (c.control->geometry() == c.puesta)
            c.control->setGeometry(c.disenada);
        else if (c.control->pos() == c.puesta.topLeft())
            c.control->setGeometry(QRect(c.disenada.topLeft(), c.control->size()));
    }
    e->cedidos.clear();
    // The title in its own type, the controls below it giving way where a taller face than the
    // design's runs into them; where they cannot, narrower, then smaller type. The style lays the
    // frame out by the frame's own font: the title's type is the frame's, its controls keeping theirs.
    bool hecho = false;
    for (const QFont& letra : letras(e->letraDisenada)) {
        ponLetra(marco, letra);
        if (!tituloEnAncho(marco, titulo))
            continue;
        if (const auto ceden = cedenAlTitulo(marco, titulo)) {
            for (const auto& [control, caja] : *ceden) {
                e->cedidos.push_back({control, control->geometry(), caja});
                control->setGeometry(caja);
            }
            hecho = true;
            break;
        }
    }
    if (!hecho) {
        // Wider than the frame even in the smallest narrow type: it ends in "…".
        qsizetype n = titulo.size();
        while (n > 0 && !tituloEnAncho(marco, n == titulo.size() ? titulo : titulo.left(n).trimmed() + kPuntos))
            --n;
        if (n < titulo.size()) {
            e->dibujado = titulo.left(n).trimmed() + kPuntos;
            e->propio = corto = true;
        }
    }
    e->tapado = !tituloDescubierto(marco, e->dibujado);
    anota(marco, e, titulo, corto);
    if (e->propio || antes)
        marco->update();
}

void encajaRotulosAlCambiar()
{
    static QPointer<AlCambiar> filtro;
    if (filtro)
        return;
    filtro = new AlCambiar(qApp);
    qApp->installEventFilter(filtro);
}

QFont letraDibujada(const QLabel* rotulo)
{
    const Encaje* e = encajeDe(rotulo);
    return e && e->propio ? e->dibujo : rotulo->font();
}

QString textoDibujado(const QLabel* rotulo)
{
    const Encaje* e = encajeDe(rotulo);
    return e && e->propio ? e->dibujado : rotulo->text();
}

QString tituloDibujado(const QGroupBox* marco)
{
    const Encaje* e = encajeDe(marco);
    return e && e->propio ? e->dibujado : marco->title();
}

} // namespace q
