/*
 * Holds what the browser's search, filter and sort dialogs share. The constructor frames the modal
 * window and adds accept and cancel actions, which go through tbrControles_ButtonClick to the
 * subclass's prdConfirma. Key releases reach tecla in two ways: from keyReleaseEvent, and from
 * eventFilter once showEvent has installed the filter on every child. That way F2, F5 and the
 * arrows act in any control.
 */
#include "search/Dialogo.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/MarcoDialogo.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>

namespace q {

DialogoGrilla::DialogoGrilla(QWidget* parent, const QString& caption) : QDialog(parent)
{
    desktop::marcoDialogo(this, caption, true);
    setModal(true);
    tbrControles = new QToolBar(this);
    tbrControles->setObjectName(QStringLiteral("tbrControles"));
    tbrControles->setToolButtonStyle(Qt::ToolButtonTextOnly);
    aceptar_ = tbrControles->addAction(QStringLiteral("F2 - Acepta    "));
    aceptar_->setToolTip(QStringLiteral("Acepta"));
    QAction* cancelar = tbrControles->addAction(QStringLiteral("F5 - Cancela   "));
    connect(aceptar_, &QAction::triggered, this, [this] { tbrControles_ButtonClick(1); });
    connect(cancelar, &QAction::triggered, this, [this] { tbrControles_ButtonClick(2); });
}

void DialogoGrilla::tbrControles_ButtonClick(int boton)
{
    // Button 1 gives mode 0, which accepts; any other number, 2 included, gives mode 1, which
    // cancels.
    prdConfirma(boton == 1 ? 0 : 1);
}

bool DialogoGrilla::tecla(int key)
{
    switch (key) {
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
    case Qt::Key_F2:
        // F2 is still taken as the dialog's key while accept is disabled; it then does nothing.
        if (aceptar_->isEnabled())
            prdConfirma(0);
        return true;
    case Qt::Key_F5:
        prdConfirma(1);
        return true;
    default:
        return false;
    }
}

void DialogoGrilla::keyReleaseEvent(QKeyEvent* event)
{
    if (!tecla(event->key()))
        QDialog::keyReleaseEvent(event);
}

void DialogoGrilla::showEvent(QShowEvent* event)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        // Removing before installing keeps a child from being filtered twice when the dialog is
        // shown again. Children added after the show get no filter until the next show.
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
    QDialog::showEvent(event);
}

// A text box takes the release of a key it knows nothing of, so the dialog never heard F2, F5 or
// the arrows while the focus was in the value box.
bool DialogoGrilla::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyRelease && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Auto-repeats are ignored. Returning true keeps the control from also handling a key the
        // dialog used.
        if (!k->isAutoRepeat() && tecla(k->key()))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void DialogoGrilla::muestraError(const vb::Error& e)
{
    // A give-up shows only its description, without the "Error:" number.
    desktop::msgBox(e.number() == vb::errGivenUp
                        ? e.description()
                        : QStringLiteral("Error:") + QString::number(e.number()) + u' ' + e.description());
}

} // namespace q
