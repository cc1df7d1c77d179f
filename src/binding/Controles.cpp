/*
 * Keeps an ordered list of each window's controls, with their kind and array index, in a Controles
 * object that is parented to the window and found again by its object name, so the registry is
 * freed along with the window. Tags live as a dynamic "Tag" property on each widget or window.
 * lista skips entries whose widget has been destroyed, because a QPointer nulls itself.
 */
#include "binding/Controles.h"

#include "platform/vb/Error.h"
#include "ui/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>

namespace q {

namespace {
constexpr const char* kTag = "Tag";
constexpr const char* kRegistro = "qControles";
} // namespace

QString tagDe(const QObject* o)
{
    // A null object reads as untagged, so tag() on a control whose widget is destroyed gives "".
    return o ? o->property(kTag).toString() : QString();
}

void fijaTag(QObject* o, const QString& tag)
{
    o->setProperty(kTag, tag);
}

QString Control::tag() const
{
    return tagDe(widget.data());
}

Controles::Controles(QWidget* ventana) : QObject(ventana)
{
    setObjectName(QString::fromLatin1(kRegistro));
}

Controles& Controles::de(QWidget* ventana)
{
    if (!ventana)
        throw vb::Error(vb::errObjectNotSet);
    // Only direct children are searched, so a registry belonging to a child widget is never taken
    // for this window's.
    auto* r = ventana->findChild<Controles*>(QString::fromLatin1(kRegistro), Qt::FindDirectChildrenOnly);
    if (!r)
        r = new Controles(ventana);
    return *r;
}

TipoControl Controles::tipoDe(const QWidget* w)
{
    // A multi-line text box is a text box with another widget.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return TipoControl::TextBox;
    if (qobject_cast<const QLabel*>(w))
        return TipoControl::Label;
    if (qobject_cast<const QComboBox*>(w))
        return TipoControl::ComboBox;
    if (qobject_cast<const QListWidget*>(w))
        return TipoControl::ListBox;
    if (qobject_cast<const QRadioButton*>(w))
        return TipoControl::OptionButton;
    if (qobject_cast<const QCheckBox*>(w))
        return TipoControl::CheckBox;
    if (qobject_cast<const ListView*>(w))
        return TipoControl::ListView;
    // A grid bound to a model (a QTableView); the widget-based item views own their model.
    if (qobject_cast<const QTableView*>(w) && !qobject_cast<const QTableWidget*>(w))
        return TipoControl::DataGrid;
    return TipoControl::Otro;
}

void Controles::agregar(QWidget* w, int index)
{
    agregar(w, tipoDe(w), index);
}

void Controles::agregar(QWidget* w, TipoControl tipo, int index)
{
    // Nothing checks for duplicates: a widget registered twice is visited twice.
    controles_.push_back(Control{w, tipo, index});
}

void Controles::quitar(QWidget* w)
{
    // Every entry for the widget is removed, duplicates included.
    std::erase_if(controles_, [w](const Control& c) { return c.widget == w; });
}

std::vector<Control> Controles::lista() const
{
    std::vector<Control> vivos;
    vivos.reserve(controles_.size());
    for (const auto& c : controles_)
        if (c.widget)
            vivos.push_back(c);
    return vivos;
}

} // namespace q
