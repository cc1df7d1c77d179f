/*
 * Disables a widget or action for as long as this object lives, then restores the enabled state it
 * had before.
 */
#include "remote/ComandoOcupado.h"

#include <QAction>
#include <QWidget>

namespace q::web {

ComandoOcupado::ComandoOcupado(QWidget* comando) : widget_(comando)
{
    if (widget_) {
        // WA_Disabled reflects the widget's own setting, not one inherited from a disabled parent,
        // so restoring puts back only what this widget had.
        estabaHabilitado_ = !widget_->testAttribute(Qt::WA_Disabled);
        widget_->setEnabled(false);
    }
}

ComandoOcupado::ComandoOcupado(QAction* comando) : accion_(comando)
{
    if (accion_) {
        estabaHabilitado_ = accion_->isEnabled();
        accion_->setEnabled(false);
    }
}

ComandoOcupado::~ComandoOcupado()
{
    if (widget_)
        widget_->setEnabled(estabaHabilitado_);
    if (accion_)
        accion_->setEnabled(estabaHabilitado_);
}

} // namespace q::web
