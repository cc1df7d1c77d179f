#include "ui/clsTextBox.h"

#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/LargoMaximo.h"
#include "ui/EntradaTexto.h"
#include "ui/Validacion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace q {

clsTextBox::clsTextBox(QWidget* ventana) : QObject(ventana), ventana_(ventana)
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &clsTextBox::revisaFoco);
}

void clsTextBox::revisaFoco()
{
    // A box whose window was not the active one when the focus left it (a message box or the
    // record browser was up, and a look-up moved the focus meanwhile) heard no focus-out of its own.
    const QList<QLineEdit*> conFoco(conFoco_.begin(), conFoco_.end());
    for (QLineEdit* box : conFoco) {
        if (box->window()->focusWidget() == box)
            continue;
        conFoco_.remove(box);
        if (!(usos_.value(box) & Foco))
            continue;
        // The text kept is that of the box that holds the focus now, when it is one of these.
        const QString guardado = guardado_;
        LostFocus(box);
        if (!conFoco_.isEmpty())
            guardado_ = guardado;
    }
}

void clsTextBox::aplicarColores(QLineEdit* TextObj, quint32 back, quint32 fore, bool bold)
{
    QPalette p = TextObj->palette();
    p.setColor(QPalette::Base, desktop::vbColor(back));
    p.setColor(QPalette::Text, desktop::vbColor(fore));
    TextObj->setPalette(p);
    QFont f = TextObj->font();
    f.setBold(bold);
    TextObj->setFont(f);
}

void clsTextBox::moverFoco(QLineEdit* desde, bool adelante)
{
    // As a Tab keystroke sent to the window: handled after the current event, through the
    // window's Validate step like a typed Tab.
    QCoreApplication::postEvent(desde,
                                new QKeyEvent(QEvent::KeyPress, adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                                              adelante ? Qt::NoModifier : Qt::ShiftModifier));
}

void clsTextBox::restaurar(QLineEdit* TextObj)
{
    if (guardado_ != TextObj->text()) {
        TextObj->setText(guardado_);
        TextObj->setCursorPosition(int(guardado_.size()));
    }
}

void clsTextBox::KeyUp(QLineEdit* TextObj, int& KeyCode)
{
    switch (KeyCode) {
    case 13:
    case 40:
        KeyCode = 0;
        moverFoco(TextObj, true);
        break;
    case 38:
        KeyCode = 0;
        moverFoco(TextObj, false);
        break;
    case 27:
        restaurar(TextObj);
        KeyCode = 0;
        break;
    default:
        break;
    }
}

void clsTextBox::KeyPress(QLineEdit* TextObj, int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        moverFoco(TextObj, true);
    } else if (KeyAscii == 27) {
        restaurar(TextObj);
        KeyAscii = 0;
    }
}

void clsTextBox::GotFocus(QLineEdit* TextObj)
{
    TextObj->setSelection(0, int(TextObj->text().size()));
    guardado_ = TextObj->text();
    if (pAllowColorChange_)
        aplicarColores(TextObj, pBackColor_GotFocus_, pForeColor_GotFocus_, true);
}

void clsTextBox::LostFocus(QLineEdit* TextObj)
{
    guardado_.clear();
    if (pAllowColorChange_)
        aplicarColores(TextObj, pBackColor_Normal_, pForeColor_Normal_, false);
}

void clsTextBox::MaskedText(QLineEdit* TextObj, const QString& MyProfile)
{
    if (ocupado_)
        return;
    ocupado_ = true;
    const auto r = entrada::aplicarMascara(TextObj->text(), TextObj->cursorPosition(), MyProfile);
    if (r.escribir) {
        TextObj->setText(r.texto);
        TextObj->setCursorPosition(r.caret);
    }
    for (int i = 0; i < r.pitidos; ++i)
        QApplication::beep();
    if (r.color != entrada::Color::SinCambio) {
        const quint32 aceptado = pAllowColorChange_ ? pForeColor_GotFocus_ : pForeColor_Normal_;
        QPalette p = TextObj->palette();
        p.setColor(QPalette::Text, desktop::vbColor(r.color == entrada::Color::Rojo ? 0x0000FFu : aceptado));
        TextObj->setPalette(p);
    }
    ocupado_ = false;
}

bool clsTextBox::Cancela(QLineEdit* TextObj, int TipCpo)
{
    const auto c = entrada::cancela(TextObj->text(), TipCpo, fechaMin_, fechaMax_);
    if (c.reescrito) {
        desktop::fijaLargoMaximo(TextObj, 10);
        TextObj->setText(*c.reescrito);
    }
    if (!c.falla)
        return false;
    mensaje_ = c.mensaje;
    desktop::msgBox(mensaje_ + QChar(10) + TextObj->toolTip(), desktop::Buttons::OK, desktop::Icon::Critical,
                    QStringLiteral("Error de Carga"));
    TextObj->setSelection(0, int(TextObj->text().size()));
    return true;
}

bool clsTextBox::aceptaFecha(const QString& texto) const
{
    return !entrada::cancela(texto, 3, fechaMin_, fechaMax_).falla;
}

void clsTextBox::filtrar(QLineEdit* TextObj, entrada::Filtro f)
{
    if (ocupado_)
        return;
    ocupado_ = true;
    if (f == entrada::Filtro::Integer_Pos)
        TextObj->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto e = entrada::filtrar(f, TextObj->text(), TextObj->cursorPosition());
    TextObj->setText(e.texto);
    if (e.caret >= 0)
        TextObj->setCursorPosition(e.caret);
    ocupado_ = false;
}

void clsTextBox::Integer_Pos(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Integer_Pos);
}
void clsTextBox::Integer_Neg(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Integer_Neg);
}
void clsTextBox::Numeric_Neg(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Numeric_Neg);
}
void clsTextBox::Numeric_Pos(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Numeric_Pos);
}
void clsTextBox::Integer_All(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Integer_All);
}
void clsTextBox::Numeric_All(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Numeric_All);
}
void clsTextBox::Numeric_WithSymbols(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Numeric_WithSymbols);
}
void clsTextBox::Alpha_All(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Alpha_All);
}
void clsTextBox::AlphaNumeric_NoSymbols(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::AlphaNumeric_NoSymbols);
}
void clsTextBox::Alpha_NoSymbols(QLineEdit* TextObj)
{
    filtrar(TextObj, entrada::Filtro::Alpha_NoSymbols);
}

void clsTextBox::Numeric_FixedDec(QLineEdit* TextObj, int DecPlaces, bool ShowTrailingZero,
                                  bool AllowNegitive)
{
    const auto e = entrada::numericFixedDec(TextObj->text(), TextObj->cursorPosition(), DecPlaces,
                                            ShowTrailingZero, AllowNegitive);
    // Writing an unchanged text would raise the Change event again without end.
    if (e.texto != TextObj->text())
        TextObj->setText(e.texto);
    TextObj->setCursorPosition(e.caret);
}

void clsTextBox::CaseUpper(QLineEdit* TextObj)
{
    const int caret = TextObj->cursorPosition();
    const QString t = TextObj->text().toUpper();
    if (t != TextObj->text())
        TextObj->setText(t);
    TextObj->setCursorPosition(caret);
}

void clsTextBox::CaseLower(QLineEdit* TextObj)
{
    if (ocupado_)
        return;
    ocupado_ = true;
    const int caret = TextObj->cursorPosition();
    TextObj->setText(TextObj->text().toLower());
    TextObj->setCursorPosition(caret);
    ocupado_ = false;
}

void clsTextBox::CaseProper(QLineEdit* TextObj)
{
    if (ocupado_)
        return;
    ocupado_ = true;
    const int caret = TextObj->cursorPosition();
    TextObj->setText(entrada::nombrePropio(TextObj->text()));
    TextObj->setCursorPosition(caret);
    ocupado_ = false;
}

void clsTextBox::adjuntar(QLineEdit* box, int usos)
{
    usos_.insert(box, usos);
    box->installEventFilter(this);
    // The box's own colours from the start, not only once it has had the focus.
    if ((usos & Foco) && pAllowColorChange_ && !box->hasFocus())
        aplicarColores(box, pBackColor_Normal_, pForeColor_Normal_, false);
    connect(box, &QObject::destroyed, this, [this, box] {
        usos_.remove(box);
        conFoco_.remove(box);
        if (recienEntrada_ == box)
            recienEntrada_ = nullptr;
        if (clicDeEntrada_ == box)
            clicDeEntrada_ = nullptr;
    });
    if (usos & Fecha) {
        connect(box, &QLineEdit::textChanged, this, [this, box] { MaskedText(box, kMascaraFecha); });
        // The gate may outlive this helper (a helper made without a window is deleted by its
        // owner): a box whose helper is gone has no check left.
        Validacion::de(ventana_ ? ventana_ : box->window())
            .alValidar(box, [yo = QPointer<clsTextBox>(this), box] { return yo && yo->Cancela(box, 3); });
    }
}

bool clsTextBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !usos_.contains(box))
        return false;
    const int usos = usos_.value(box);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The box keeps its logical focus while another window is active (a message box, for one):
        // coming back is no new GotFocus, so Escape still restores the text it had on entry.
        if (!conFoco_.contains(box)) {
            conFoco_.insert(box);
            if (usos & Foco) {
                GotFocus(box);
                // A click gives the focus before the box sees its press, which would put the caret
                // under the pointer: the click that enters the box leaves its whole text selected.
                recienEntrada_ = box;
                QTimer::singleShot(0, this, [this] { recienEntrada_ = nullptr; });
            }
        }
        return false;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (conFoco_.remove(box) && (usos & Foco))
            LostFocus(box);
        return false;
    }
    case QEvent::Hide:
        // Its window closed (windows are kept and shown again): the box leaves with no focus-out
        // of its own, and the next showing must find it unfocused, with no text kept from this one.
        if (!event->spontaneous() && conFoco_.remove(box) && (usos & Foco))
            LostFocus(box);
        return false;
    case QEvent::MouseButtonPress:
        if (box == recienEntrada_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            recienEntrada_ = nullptr;
            clicDeEntrada_ = box;
            return true;
        }
        return false;
    case QEvent::MouseMove:
        // Nor does the hand's slip while that button is held select from the caret.
        return box == clicDeEntrada_;
    case QEvent::MouseButtonRelease:
        if (box == clicDeEntrada_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            clicDeEntrada_ = nullptr;
        return false;
    case QEvent::KeyPress: {
        if (!(usos & Teclas))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        int ascii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ascii = 13;
        else if (key->key() == Qt::Key_Escape)
            ascii = 27;
        else
            return false;
        KeyPress(box, ascii);
        return ascii == 0;
    }
    default:
        return false;
    }
}

} // namespace q
