#include "startup/SoloEsc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace q {

SoloEsc::SoloEsc(std::function<void()> alEsc, Cierres cierres)
    : alEsc_(std::move(alEsc)), cierres_(cierres), modalAntes_(QApplication::activeModalWidget())
{
    qApp->installEventFilter(this);
}

SoloEsc::~SoloEsc()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SoloEsc::aVentanaPosterior(QObject* objeto) const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == modalAntes_.data())
        return false;
    if (auto* ventana = qobject_cast<QWindow*>(objeto))
        return ventana == modal->windowHandle();
    auto* w = qobject_cast<QWidget*>(objeto);
    return w && (w == modal || modal->isAncestorOf(w));
}

bool SoloEsc::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        break;
    default:
        return QObject::eventFilter(objeto, evento);
    }
    if (aVentanaPosterior(objeto))
        return QObject::eventFilter(objeto, evento);
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape)
        alEsc_();
    if (evento->type() == QEvent::Close)
        return cierres_ == Cierres::Todos || evento->spontaneous();
    return true;
}

} // namespace q
