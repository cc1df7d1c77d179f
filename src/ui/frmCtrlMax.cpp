/*
 * Shows a practice's agreed maximum, used and remaining quantities with a title and a message,
 * filled from the setters each time the dialog is shown. The constructor lays out a toolbar with a
 * single exit action, then places the labels below it, shifted by however much the toolbar grew
 * past 56 pixels. Form_Load, run from showEvent, sizes and places the window, copies the stored
 * values into the labels, and picks the background colour and traffic-light picture from color_.
 * Return, Enter and Escape click the exit button, and that button accepts the dialog.
 */
#include "ui/frmCtrlMax.h"

#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MarcoDialogo.h"
#include "platform/desktop/TeclasPrevias.h"
#include "ui/Dibujos.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace q {

namespace {

QLabel* etiqueta(QWidget* padre, const char* nombre, const QRect& geometria)
{
    // The parent owns the label, and the geometry is absolute: no layout manages it.
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(geometria);
    return l;
}

QLabel* valor(QWidget* padre, const char* nombre, const QRect& geometria)
{
    // A value cell is a plain label that is also centred, drawn as a sunken panel and set in bold
    // 9.75 point.
    QLabel* l = etiqueta(padre, nombre, geometria);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    QFont f = l->font();
    f.setPointSizeF(9.75);
    f.setBold(true);
    l->setFont(f);
    return l;
}

void fondo(QLabel* l, quint32 color)
{
    // Without auto-fill a QLabel does not paint its palette's Window colour, so the background
    // would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, desktop::vbColor(color));
    l->setPalette(p);
}

} // namespace

frmCtrlMax::frmCtrlMax(QWidget* parent) : QDialog(parent)
{
    desktop::marcoDialogo(this, desktop::appTitle(), true);
    // It comes up at the end of a look-up, the operator maybe still typing for the window.
    desktop::descartaTeclasPrevias(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setGeometry(0, 0, 272, 56);
    QAction* sale = Toolbar1->addAction(QStringLiteral("&Sale"));
    // The button's caption keeps its access key (a toolbar shows the text without it otherwise).
    sale->setIconText(sale->text());
    sale->setToolTip(QStringLiteral("Cierra Formulario"));
    botonSale = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(sale));
    connect(sale, &QAction::triggered, this, &frmCtrlMax::Toolbar1_ButtonClick);
    // As tall as the button with its picture asks: a shorter bar cuts the caption's underlined letter.
    sale->setIcon(QIcon(dibujos::semaforo(3, 32)));
    Toolbar1->setFixedHeight(std::max(56, Toolbar1->sizeHint().height()));
    const int y = Toolbar1->height() - 56; // the rest of the window moves down by what the bar grew

    // Example: if the toolbar's size hint asks for 62 pixels, y is 6 and the title sits at 64
    // instead of 58; every row below shifts the same way.
    lblTitulo = etiqueta(this, "lblTitulo", QRect(4, 58 + y, 264, 22));
    lblTitulo->setAlignment(Qt::AlignCenter);
    QPalette tp = lblTitulo->palette();
    tp.setColor(QPalette::WindowText, desktop::vbColor(0xC00000));
    lblTitulo->setPalette(tp);
    QFont tf = lblTitulo->font();
    tf.setPointSize(12);
    tf.setBold(true);
    lblTitulo->setFont(tf);

    Label1[0] = etiqueta(this, "Label1(0)", QRect(8, 84 + y, 150, 20));
    Label1[0]->setText(QStringLiteral("Cant. Máx Acordada"));
    LblCantMax = valor(this, "LblCantMax", QRect(164, 84 + y, 96, 20));
    LblCantMax->setToolTip(QStringLiteral("Cantidad Máxima Acordada en el Mes"));
    Label1[1] = etiqueta(this, "Label1(1)", QRect(8, 108 + y, 150, 20));
    Label1[1]->setText(QStringLiteral("Cant.  Consumida"));
    LblCantMes = valor(this, "LblCantMes", QRect(164, 108 + y, 96, 20));
    LblCantMes->setToolTip(QStringLiteral("Cantidad Consumida en el Mes"));
    lblMensaje = etiqueta(this, "lblMensaje", QRect(8, 134 + y, 150, 24));
    lblMensaje->setWordWrap(true);
    LblResta = valor(this, "LblResta", QRect(164, 134 + y, 96, 24));
}

void frmCtrlMax::Form_Load()
{
    // Form_Load runs on every show, so values set between two showings appear on the next one.
    setFixedSize(desktop::twipsToPixels(4080), desktop::twipsToPixels(2595));
    move(desktop::twipsToPixels(2800), desktop::twipsToPixels(4100));
    LblCantMax->setText(QString::number(cantMax_));
    LblCantMes->setText(QString::number(cantMes_));
    LblResta->setText(QString::number(resta_));
    lblTitulo->setText(titulo_);
    lblMensaje->setText(mensaje_);
    // Any color_ other than 1 or 2, including the default 0, gives the red case with picture 3;
    // imagenSemaforo reports the picture chosen.
    quint32 color = 0x8080FF;
    imagen_ = 3;
    if (color_ == 1) {
        color = 0x80FF80;
        imagen_ = 1;
    } else if (color_ == 2) {
        color = 0x80FFFF;
        imagen_ = 2;
    }
    fondo(lblMensaje, color);
    fondo(LblResta, color);
    // The picture is replaced through the button's action, so the red picture set in the
    // constructor lasts only until the first show.
    botonSale->defaultAction()->setIcon(QIcon(dibujos::semaforo(imagen_, 32)));
    Toolbar1->update();
}

void frmCtrlMax::showEvent(QShowEvent* event)
{
    // The labels are filled before the base class shows the window, so the first paint already has
    // the values.
    Form_Load();
    raise();
    QDialog::showEvent(event);
}

void frmCtrlMax::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // With any other modifier the key falls through to QDialog's own key handling.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            // The click fires the button's action, which reaches Toolbar1_ButtonClick and accepts
            // the dialog.
            botonSale->animateClick();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void frmCtrlMax::Toolbar1_ButtonClick()
{
    // Every way out through the button or the keys handled above ends in accept().
    accept();
}

} // namespace q
