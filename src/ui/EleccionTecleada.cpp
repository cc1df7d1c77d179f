#include "ui/EleccionTecleada.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>

namespace q {

namespace {

// A key the combo's keyboard search takes (Space drops the list down instead).
bool buscaTexto(const QKeyEvent& tecla)
{
    const QString texto = tecla.text();
    return !texto.isEmpty() && texto.at(0).isPrint() && tecla.key() != Qt::Key_Space &&
           !(tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

EleccionTecleada* EleccionTecleada::conecta(QComboBox* combo, std::function<void()> alElegir)
{
    return new EleccionTecleada(combo, std::move(alElegir));
}

EleccionTecleada::EleccionTecleada(QComboBox* combo, std::function<void()> alElegir)
    : QObject(combo), combo_(combo), alElegir_(std::move(alElegir))
{
    espera_.setSingleShot(true);
    connect(&espera_, &QTimer::timeout, this, [this] {
        // With the list dropped down, the pick is made there.
        if (combo_->view()->isVisible())
            espera_.start();
        else
            resuelve();
    });
    connect(combo, &QComboBox::activated, this, &EleccionTecleada::activada);
    combo->installEventFilter(this);
}

void EleccionTecleada::activada()
{
    if (tecleando_) {
        pendiente_ = true;
        return;
    }
    // Any other pick replaces what was typed.
    descarta();
    alElegir_();
}

void EleccionTecleada::resuelve()
{
    const bool corre = pendiente_ && combo_->isVisible();
    descarta();
    if (corre)
        alElegir_();
}

void EleccionTecleada::descarta()
{
    espera_.stop();
    pendiente_ = false;
}

bool EleccionTecleada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != combo_)
        return false;
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (!pendiente_)
                return false;
            resuelve();
            return true;
        }
        if (tecleando_ || !buscaTexto(*tecla))
            return false;
        // The combo's own keyboard search, run from here so that the picks it makes are known as typed
        // (the event is delivered once: its remaining filters have nothing to do with a plain key).
        tecleando_ = true;
        static_cast<QObject*>(combo_)->event(evento);
        tecleando_ = false;
        if (pendiente_)
            espera_.start(QApplication::keyboardInputInterval());
        return true;
    }
    case QEvent::FocusOut:
        // Dropping the list down leaves the focus with the combo as far as the operator is concerned.
        if (static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
            resuelve();
        return false;
    case QEvent::Hide:
        // A window that closes chooses nothing.
        descarta();
        return false;
    default:
        return false;
    }
}

} // namespace q
