/*
 * Reads and writes a registered control's content by testing its widget with qobject_cast against
 * each supported Qt class in turn. A call on a control of another class, or on one whose widget is
 * gone (a null QPointer), changes nothing and returns the neutral value: "" for text, -1 for an
 * index, 0 for a count or check value, false for an option. itemSeleccionado combines indiceLista
 * and textoItem; the other functions stand alone.
 */
#include "binding/Acceso.h"

#include "platform/vb/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace q::acceso {

QString texto(const Control& c)
{
    if (auto* e = qobject_cast<QLineEdit*>(c.widget))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(c.widget))
        return m->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(c.widget))
        return l->text();
    return {};
}

void fijaTexto(const Control& c, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(c.widget))
        e->setText(t);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(c.widget))
        m->setPlainText(t);
    else if (auto* l = qobject_cast<QLabel*>(c.widget))
        l->setText(t);
}

int indiceLista(const Control& c)
{
    if (auto* cb = qobject_cast<QComboBox*>(c.widget))
        return cb->currentIndex();
    if (auto* lb = qobject_cast<QListWidget*>(c.widget))
        return lb->currentRow();
    return -1;
}

void fijaIndiceLista(const Control& c, int i)
{
    if (auto* cb = qobject_cast<QComboBox*>(c.widget))
        cb->setCurrentIndex(i);
    else if (auto* lb = qobject_cast<QListWidget*>(c.widget))
        lb->setCurrentRow(i);
}

int cantidadItems(const Control& c)
{
    if (auto* cb = qobject_cast<QComboBox*>(c.widget))
        return cb->count();
    if (auto* lb = qobject_cast<QListWidget*>(c.widget))
        return lb->count();
    return 0;
}

QString textoItem(const Control& c, int i)
{
    if (auto* cb = qobject_cast<QComboBox*>(c.widget))
        return cb->itemText(i);
    // QListWidget::item gives null for a row outside the list, so an out-of-range index reads as
    // "" instead of dereferencing null.
    if (auto* lb = qobject_cast<QListWidget*>(c.widget))
        return lb->item(i) ? lb->item(i)->text() : QString();
    return {};
}

QString itemSeleccionado(const Control& c)
{
    const int i = indiceLista(c);
    return i < 0 ? QString() : textoItem(c, i);
}

bool marcado(const Control& c)
{
    auto* r = qobject_cast<QRadioButton*>(c.widget);
    return r && r->isChecked();
}

void marca(const Control& c)
{
    if (auto* r = qobject_cast<QRadioButton*>(c.widget))
        r->setChecked(true);
}

int valorCheck(const Control& c)
{
    auto* k = qobject_cast<QCheckBox*>(c.widget);
    if (!k)
        return 0;
    switch (k->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void fijaValorCheck(const Control& c, int v)
{
    auto* k = qobject_cast<QCheckBox*>(c.widget);
    if (!k)
        return;
    // The grayed state only exists on a tristate box, so asking for 2 turns tristate on first; any
    // value other than 1 or 2 unchecks the box.
    if (v == 2)
        k->setTristate(true);
    k->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int indiceArreglo(const Control& c)
{
    // A control registered without an index keeps -1 (the Controles::agregar default), so only
    // control array members get past here.
    if (c.index < 0)
        throw vb::Error(343, QStringLiteral("Object not an array"));
    return c.index;
}

} // namespace q::acceso
