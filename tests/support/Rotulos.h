#pragma once
// What the operator reads of a window's labels and frame titles: each text drawn whole in the room
// Qt gives it, over no other control and inside every frame and window around it, or cut short with
// "…" and whole in its tooltip. Measured with the font metrics of the type drawn.
#include "ui/Rotulos.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace testsupport {

namespace rotulos {

inline QString nombre(const QWidget* w, const QString& texto)
{
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), texto);
}

// A text cut short the way the operator can read it: its beginning and "…", the whole in the tooltip.
inline QStringList faltasDeAcortado(const QWidget* w, const QString& texto, const QString& dibujado)
{
    QStringList res;
    if (dibujado == texto)
        return res;
    if (!dibujado.endsWith(QStringLiteral("…")) || !texto.startsWith(dibujado.chopped(1).trimmed()))
        res << QStringLiteral("cut short wrongly: ") + nombre(w, texto) + QStringLiteral(" as ") + dibujado;
    if (w->toolTip() != texto)
        res << QStringLiteral("cut short, the tooltip not the whole: ") + nombre(w, texto);
    return res;
}

// `r` (in `w`'s coordinates) over none of its neighbours and inside every widget around it, up to
// its window.
inline QStringList faltasDeSitio(const QWidget* w, const QRect& r, const QString& quien)
{
    QStringList res;
    const QWidget* padre = w->parentWidget();
    if (!padre)
        return res;
    const QRect enPadre = r.translated(w->pos());
    for (const QObject* o : padre->children()) {
        const auto* otro = qobject_cast<const QWidget*>(o);
        if (otro && otro != w && !otro->isWindow() && otro->isVisible() && otro->geometry().intersects(enPadre))
            res << QStringLiteral("covered: %1 by %2").arg(quien, otro->objectName());
    }
    for (const QWidget* c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        const QRect fuera(w->mapTo(c->parentWidget(), r.topLeft()), r.size());
        if (!c->parentWidget()->rect().contains(fuera))
            res << QStringLiteral("beyond the edge of %1: %2").arg(c->parentWidget()->objectName(), quien);
    }
    return res;
}

} // namespace rotulos

// The room a label gives its text as Qt draws it: contents, margin, and the indent a framed label
// takes when it sets none (half an "x" on its aligned sides).
inline QRect areaDeTexto(const QLabel* l)
{
    QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int sangria = l->indent();
    if (sangria < 0 && l->frameWidth())
        sangria = l->fontMetrics().horizontalAdvance(u'x') / 2 - l->margin();
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    if (sangria > 0) {
        r.adjust(a & Qt::AlignLeft ? sangria : 0, a & Qt::AlignTop ? sangria : 0,
                 a & Qt::AlignRight ? -sangria : 0, a & Qt::AlignBottom ? -sangria : 0);
    }
    return r;
}

// What is wrong with the label as drawn (nothing for a hidden or empty one).
inline QStringList faltasDeRotulo(const QLabel* l)
{
    const QString texto = l->text();
    if (!l->isVisible() || texto.isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(texto))
        return {};
    const QString dibujado = q::textoDibujado(l);
    QStringList res = rotulos::faltasDeAcortado(l, texto, dibujado);
    const QRect area = areaDeTexto(l);
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    int flags = int(a);
    if (l->wordWrap())
        flags |= Qt::TextWordWrap;
    if (l->buddy())
        flags |= Qt::TextShowMnemonic;
    // As QLabel measures it (its own size hint).
    const QSize tamano = QFontMetrics(q::letraDibujada(l))
                             .boundingRect(QRect(0, 0, l->wordWrap() ? area.width() : 1 << 20, 1 << 20),
                                           flags & ~(Qt::AlignVCenter | Qt::AlignHCenter), dibujado)
                             .size();
    const QString quien = rotulos::nombre(l, texto);
    if (tamano.width() > area.width() || tamano.height() > area.height())
        res << QStringLiteral("cut: %1 (%2x%3 in %4x%5)")
                   .arg(quien)
                   .arg(tamano.width())
                   .arg(tamano.height())
                   .arg(area.width())
                   .arg(area.height());
    return res + rotulos::faltasDeSitio(l, QStyle::alignedRect(l->layoutDirection(), a, tamano.boundedTo(area.size()), area),
                                        quien);
}

// Where the frame's style draws `titulo` in the frame's font.
inline QRect rectoDeTitulo(const QGroupBox* g, const QString& titulo)
{
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = titulo;
    o.textAlignment = g->alignment();
    o.lineWidth = 1;
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
}

// What is wrong with the frame's title as drawn: it must be within the frame's width, over none of its
// controls, and inside the window.
inline QStringList faltasDeMarco(const QGroupBox* g)
{
    const QString titulo = g->title();
    if (!g->isVisible() || titulo.isEmpty())
        return {};
    const QString dibujado = q::tituloDibujado(g);
    QStringList res = rotulos::faltasDeAcortado(g, titulo, dibujado);
    const QRect r = rectoDeTitulo(g, dibujado);
    const QString quien = rotulos::nombre(g, titulo);
    if (r.left() < 0 || r.right() >= g->width())
        res << QStringLiteral("wider than its frame: ") + quien;
    for (const QObject* c : g->children()) {
        const auto* w = qobject_cast<const QWidget*>(c);
        if (w && !w->isWindow() && w->isVisible() && w->geometry().intersects(r))
            res << QStringLiteral("title covered: %1 by %2").arg(quien, w->objectName());
    }
    return res + rotulos::faltasDeSitio(g, r, quien);
}

// Every shown label and frame title of the window (and of the frames in it).
inline QStringList rotulosCortados(const QWidget* ventana)
{
    QStringList res;
    for (const QLabel* l : ventana->findChildren<QLabel*>())
        res << faltasDeRotulo(l);
    for (const QGroupBox* g : ventana->findChildren<QGroupBox*>())
        res << faltasDeMarco(g);
    return res;
}

} // namespace testsupport
