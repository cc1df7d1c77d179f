/*
 * Shows one word-wrapped text pop-up with its own colours and font at the mouse, and enters Qt's
 * What's-This mode. mostrarPopup closes any pop-up still open, builds a new one and keeps it in a
 * guarded pointer. The pop-up filters every event of the application and closes, deleting itself,
 * at the first mouse press or key press anywhere.
 */
#include "ui/HHVisor.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QWhatsThis>

namespace q::hh {

namespace {

// A text pop-up of its own, so that its colours and font never reach the program's tool tips;
// like the viewer's, it goes away at the next click or key.
class Popup : public QLabel {
public:
    Popup(const QString& texto, const QColor& frente, const QColor& fondo, const QFont& fuente)
        : QLabel(texto, nullptr, Qt::ToolTip)
    {
        setObjectName(QStringLiteral("HHPopup"));
        setAttribute(Qt::WA_DeleteOnClose);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, frente);
        p.setColor(QPalette::Window, fondo);
        setPalette(p);
        setFont(fuente);
        setFrameShape(QFrame::Box);
        setMargin(6);
        setWordWrap(true);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            close();
            break;
        default:
            break;
        }
        // Returning false lets the click or key still reach its own target after the pop-up
        // closes.
        return false;
    }
};

// Turns null once the closed pop-up is deleted.
QPointer<Popup> abierto;

} // namespace

QLabel* mostrarPopup(const QString& texto, const QColor& frente, const QColor& fondo, const QString& fuente,
                     int puntos, bool negrita, bool cursiva, bool subrayado)
{
    if (abierto)
        abierto->close();
    // Zero or negative points fall back to 10.
    QFont f(fuente, puntos > 0 ? puntos : 10);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setUnderline(subrayado);
    abierto = new Popup(texto, frente, fondo, f);
    abierto->adjustSize();
    abierto->move(QCursor::pos());
    abierto->show();
    return abierto;
}

void modoQueEsEsto()
{
    QWhatsThis::enterWhatsThisMode();
}

} // namespace q::hh
