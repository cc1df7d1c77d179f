/*
 * Each helper creates a control as a child of the owned window, tags it and registers it with
 * `reg`, so the order of calls is the order of registration. The constructor and `lista` also
 * point the global state's current form and current list view at this window.
 */
#pragma once
// A small window with tagged controls, registered in a fixed order, for the binding tests.
#include "binding/Controles.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>
#include <memory>
#include <ostream>
#include <vector>

// gtest uses this overload to print QString values in assertion failures, quoted, instead of raw
// bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

struct VentanaPrueba {
    std::unique_ptr<QWidget> ventana = std::make_unique<QWidget>();
    // Members initialise in declaration order, so `ventana` already exists when `reg` is looked up
    // from it; swapping the two would pass a null window.
    q::Controles& reg = q::Controles::de(ventana.get());

    explicit VentanaPrueba(const QString& tag = QStringLiteral("Consumo;0"))
    {
        q::fijaTag(ventana.get(), tag);
        // The window becomes the current form as soon as it is built, before any control is added.
        q::estado().gFormActual = ventana.get();
    }

    QLineEdit* texto(const QString& tag, const QString& valor = {})
    {
        auto* w = new QLineEdit(ventana.get());
        q::fijaTag(w, tag);
        w->setText(valor);
        reg.agregar(w);
        return w;
    }
    QPlainTextEdit* multilinea(const QString& tag, const QString& valor = {})
    {
        auto* w = new QPlainTextEdit(valor, ventana.get());
        q::fijaTag(w, tag);
        reg.agregar(w);
        return w;
    }
    QLabel* etiqueta(const QString& tag, const QString& valor = {})
    {
        auto* w = new QLabel(valor, ventana.get());
        q::fijaTag(w, tag);
        reg.agregar(w);
        return w;
    }
    QComboBox* combo(const QString& tag, const QStringList& items, int sel = -1)
    {
        auto* w = new QComboBox(ventana.get());
        q::fijaTag(w, tag);
        w->addItems(items);
        // The default -1 leaves nothing selected; `setCurrentRow(-1)` does the same for the list
        // below.
        w->setCurrentIndex(sel);
        reg.agregar(w);
        return w;
    }
    QListWidget* listaBox(const QString& tag, const QStringList& items, int sel = -1)
    {
        auto* w = new QListWidget(ventana.get());
        q::fijaTag(w, tag);
        w->addItems(items);
        w->setCurrentRow(sel);
        reg.agregar(w);
        return w;
    }
    QCheckBox* check(const QString& tag, Qt::CheckState estado = Qt::Unchecked)
    {
        auto* w = new QCheckBox(ventana.get());
        q::fijaTag(w, tag);
        // The box is tristate only when it starts partly checked; any other box has just two
        // states.
        w->setTristate(estado == Qt::PartiallyChecked);
        w->setCheckState(estado);
        reg.agregar(w);
        return w;
    }
    // An option-button array in a frame of its own (one group), indices 0..n-1.
    std::vector<QRadioButton*> opciones(const QString& tag, int n, int sel = -1)
    {
        // A new frame per call makes these buttons exclusive only among themselves, not with other
        // arrays.
        auto* marco = new QFrame(ventana.get());
        std::vector<QRadioButton*> v;
        for (int i = 0; i < n; ++i) {
            auto* r = new QRadioButton(marco);
            q::fijaTag(r, tag);
            v.push_back(r);
        }
        // `sel` must be below `n`; -1 leaves every button unchecked.
        if (sel >= 0)
            v[sel]->setChecked(true);
        reg.agregarArreglo(v);
        return v;
    }
    q::ListView* lista()
    {
        auto* w = new q::ListView(ventana.get());
        reg.agregar(w);
        // The list view is registered untagged and becomes the current list view.
        q::estado().gLtwActual = w;
        return w;
    }
};
