/*
 * A tool window with a read-only heading above an editable plain-text body. Form_Load, run on
 * every show, resets the tick counter, copies gConexionOS into gConexion, loads both texts and
 * sizes and centres the window. It also starts the blinking timer when recibeSN_ is set. Each tick
 * swaps the two backgrounds; a key press, or a mouse move over the body after the fourth tick,
 * stops the blinking. done() stores the body in gTextoMensaje however the window closes.
 */
#include "ui/frmMensaje.h"

#include "platform/desktop/Colour.h"
#include "platform/desktop/MarcoDialogo.h"
#include "startup/Estado.h"
#include "ui/Dibujos.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace q {

namespace {
constexpr quint32 kAmarillo = 0xC0FFFF;
constexpr quint32 kGris = 0xE5DED0;

void fondo(QTextEdit* t, quint32 color)
{
    // QTextEdit paints its text area with the Base role, not Window.
    QPalette p = t->palette();
    p.setColor(QPalette::Base, desktop::vbColor(color));
    t->setPalette(p);
}
} // namespace

frmMensaje::frmMensaje(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    // Sizeable tool window without a control box.
    desktop::marcoDialogo(this, QString(), false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, desktop::vbColor(0xD5E6EA));
    setPalette(p);

    RTTit = new QTextEdit(this);
    RTTit->setObjectName(QStringLiteral("RTTit"));
    RTTit->setReadOnly(true);
    RTTit->setGeometry(8, 8, 431, 40);
    RT = new QTextEdit(this);
    RT->setObjectName(QStringLiteral("RT"));
    // Pasted rich text arrives in the body as plain text.
    RT->setAcceptRichText(false);
    RT->setGeometry(8, 54, 431, 150);
    // Mouse tracking makes MouseMove arrive without a button held, which the filter needs to stop
    // the blinking.
    RT->viewport()->setMouseTracking(true);
    cmdSale = new QToolButton(this);
    cmdSale->setObjectName(QStringLiteral("cmdSale"));
    cmdSale->setText(QStringLiteral("&Acepta"));
    cmdSale->setIcon(QIcon(dibujos::acepta(32)));
    cmdSale->setIconSize(QSize(32, 32));
    cmdSale->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdSale->setGeometry(339, 210, 100, 44);
    connect(cmdSale, &QToolButton::clicked, this, &frmMensaje::cmdSale_Click);

    Timer = new QTimer(this);
    Timer->setInterval(800);
    connect(Timer, &QTimer::timeout, this, &frmMensaje::Timer_Timer);

    // Key preview, and the mouse over the body.
    for (QWidget* w :
         {static_cast<QWidget*>(RTTit), static_cast<QWidget*>(RT), static_cast<QWidget*>(cmdSale)})
        w->installEventFilter(this);
    // Mouse events go to the viewport, not to the QTextEdit itself, so the viewport needs its own
    // filter.
    RT->viewport()->installEventFilter(this);
}

void frmMensaje::Form_Load()
{
    // Resetting the counter means each showing gives the body the focus on its first tick and
    // restarts the grace period for mouse moves.
    contador_ = 0;
    estado().gConexion = estado().gConexionOS;
    RT->setPlainText(mensaje_);
    RTTit->setPlainText(tit1_);
    setWindowTitle(desktop::tituloEnBarra(titulo_));
    if (recibeSN_)
        Timer->start();
    resize(desktop::twipsToPixels(6705), desktop::twipsToPixels(3975));
    // The window is centred on the primary screen; with no screen it keeps its position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmMensaje::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmMensaje::Timer_Timer()
{
    // fase_ is not reset in Form_Load, so a later showing may start from the other colour pair.
    if (!fase_) {
        fondo(RT, kAmarillo);
        fondo(RTTit, kGris);
        fase_ = true;
    } else {
        fondo(RT, kGris);
        fondo(RTTit, kAmarillo);
        fase_ = false;
    }
    // The body gets the focus only on the first tick.
    if (contador_ == 0)
        RT->setFocus(Qt::OtherFocusReason);
    // The cap keeps the counter at 100 however long the blinking runs; ticks() reports it.
    contador_ = std::min(contador_ + 1, 100);
}

void frmMensaje::detenerParpadeo()
{
    Timer->stop();
    // The body returns to the system window colour, and the heading keeps the grey of its resting
    // phase.
    fondo(RT, desktop::systemColour + desktop::colorWindow);
    fondo(RTTit, kGris);
}

bool frmMensaje::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Escape) {
            // Escape rejects from any filtered control; done() still saves the body.
            reject();
            return true;
        }
        // Enter presses the button when it has the focus, as a command button.
        if (watched == cmdSale && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            cmdSale->click();
            return true;
        }
        // Any other key stops the blinking and then reaches the control as usual.
        if (Timer->isActive())
            detenerParpadeo();
        return false; // the key goes on to the text box
    }
    case QEvent::MouseMove:
        // The mouse stops the blinking only from the fifth tick, about 4000 ms at 800 ms per tick,
        // so a pointer resting over the body at show time does not stop it at once.
        if (watched == RT->viewport() && Timer->isActive() && contador_ > 4)
            detenerParpadeo();
        return false;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void frmMensaje::cmdSale_Click()
{
    accept();
}

void frmMensaje::done(int r)
{
    // Closing by any means hands the body back.
    estado().gTextoMensaje = RT->toPlainText();
    // The timer is stopped so it no longer repaints a closed window.
    Timer->stop();
    QDialog::done(r);
}

} // namespace q
