#include "search/Dialogo.h"

#include "platform/desktop/Desktop.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>

namespace q {

DialogoGrilla::DialogoGrilla(QWidget* parent, const QString& caption) : QDialog(parent)
{
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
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
    prdConfirma(boton == 1 ? 0 : 1);
}

void DialogoGrilla::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        focusNextPrevChild(false);
        break;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        break;
    case Qt::Key_F2:
        if (aceptar_->isEnabled())
            prdConfirma(0);
        break;
    case Qt::Key_F5:
        prdConfirma(1);
        break;
    default:
        QDialog::keyReleaseEvent(event);
    }
}

void DialogoGrilla::muestraError(const vb::Error& e)
{
    desktop::msgBox(QStringLiteral("Error:") + QString::number(e.number()) + u' ' + e.description());
}

} // namespace q
