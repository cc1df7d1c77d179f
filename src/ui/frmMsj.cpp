/*
 * A fixed-size dialog that shows a bold, wrapped message in a boxed label, with a framed button
 * column on the right. The constructor derives all geometry from a twip size converted to pixels.
 * setMensaje updates both the stored text and the label, so it works before or after the window is
 * shown; Form_Load applies the text again and centres the window. Escape from any filtered
 * control, or Enter on the button, accepts the dialog.
 */
#include "ui/frmMsj.h"

#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MarcoDialogo.h"
#include "platform/desktop/TeclasPrevias.h"
#include "ui/Dibujos.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

namespace q {

namespace {
// The window size is kept in twips and converted both in the constructor and in Form_Load.
constexpr int kAncho = 8250;
constexpr int kAlto = 3675;
} // namespace

frmMsj::frmMsj(QWidget* parent) : QDialog(parent)
{
    // Fixed border, no control box.
    desktop::marcoDialogo(this, desktop::appTitle(), false);
    // It comes up at the end of a look-up, the operator maybe still typing for the window.
    desktop::descartaTeclasPrevias(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, desktop::vbColor(0xD5E6EA));
    setPalette(p);

    const int ancho = desktop::twipsToPixels(kAncho);
    const int alto = desktop::twipsToPixels(kAlto);
    const int anchoBoton = 84;

    LBLMSJ = new QLabel(this);
    LBLMSJ->setObjectName(QStringLiteral("LBLMSJ"));
    LBLMSJ->setAutoFillBackground(true);
    QPalette lp = LBLMSJ->palette();
    lp.setColor(QPalette::Window, Qt::white);
    lp.setColor(QPalette::WindowText, desktop::vbColor(0xC0));
    LBLMSJ->setPalette(lp);
    LBLMSJ->setFrameShape(QFrame::Box);
    LBLMSJ->setAlignment(Qt::AlignCenter);
    LBLMSJ->setWordWrap(true);
    QFont f = LBLMSJ->font();
    f.setPointSizeF(9.75);
    f.setBold(true);
    LBLMSJ->setFont(f);
    // The message ends at ancho-108, leaving an 8-pixel gap before the button frame, which starts
    // at ancho-100.
    LBLMSJ->setGeometry(10, 10, ancho - anchoBoton - 34, alto - 20);

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setFrameShape(QFrame::Box);
    // The frame spans ancho-100 to ancho-10, and the button at ancho-97 with width 84 sits 3
    // pixels inside it on each side.
    lbl->setGeometry(ancho - anchoBoton - 16, 10, anchoBoton + 6, alto - 20);

    cmdSale = new QToolButton(this);
    cmdSale->setObjectName(QStringLiteral("cmdSale"));
    cmdSale->setText(QStringLiteral("ESC &Acepta"));
    cmdSale->setIcon(QIcon(dibujos::acepta(48)));
    cmdSale->setIconSize(QSize(48, 48));
    cmdSale->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdSale->setGeometry(ancho - anchoBoton - 13, 13, anchoBoton, alto - 26);
    connect(cmdSale, &QToolButton::clicked, this, &frmMsj::cmdSale_Click);

    // Key preview: the window sees Escape whichever control has the focus.
    LBLMSJ->installEventFilter(this);
    cmdSale->installEventFilter(this);
    setFixedSize(ancho, alto);
}

void frmMsj::setMensaje(const QString& mensaje)
{
    mensaje_ = mensaje;
    // The label is set at once, so a dialog that is already showing updates too.
    LBLMSJ->setText(mensaje_);
}

void frmMsj::Form_Load()
{
    LBLMSJ->setText(mensaje_);
    // The fixed size is set again here, so the window keeps the twip size whenever it is shown.
    setFixedSize(desktop::twipsToPixels(kAncho), desktop::twipsToPixels(kAlto));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmMsj::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

bool frmMsj::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    // Escape from anywhere; Enter presses the button that has the focus, as a command button.
    if (tecla == Qt::Key_Escape ||
        (watched == cmdSale && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter))) {
        // Escape accepts rather than rejects, so the result is Accepted however the window is
        // closed.
        accept();
        return true;
    }
    // All other keys go on to the control.
    return false;
}

void frmMsj::cmdSale_Click()
{
    accept();
}

} // namespace q
