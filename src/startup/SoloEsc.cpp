#include "startup/SoloEsc.h"

#include <QApplication>
#include <QKeyEvent>

namespace q {

SoloEsc::SoloEsc(std::function<void()> alEsc, Cierres cierres) : alEsc_(std::move(alEsc)), cierres_(cierres)
{
    qApp->installEventFilter(this);
}

SoloEsc::~SoloEsc()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SoloEsc::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape)
            alEsc_();
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    case QEvent::Close:
        return cierres_ == Cierres::Todos || evento->spontaneous();
    default:
        return QObject::eventFilter(objeto, evento);
    }
}

} // namespace q
