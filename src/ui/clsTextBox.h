#pragma once
// The input helper every data window attaches to its entry boxes: focus colours and boldness,
// Enter to the next control, Escape back to the text on entry, the live date mask, the date and
// value checks at Validate, character filters and case. One instance serves all the boxes of its
// window; it keeps no box, only the text of the box that last got the focus.
#include "ui/EntradaTexto.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

class QLineEdit;
class QWidget;

namespace q {

class clsTextBox : public QObject {
    Q_OBJECT
public:
    // The window's instance; its boxes' Validate checks run within `ventana`.
    explicit clsTextBox(QWidget* ventana);

    // Colours: 0x00BBGGRR or 0x80000000 + system colour index.
    quint32 pBackColor_GotFocus() const { return pBackColor_GotFocus_; }
    void setPBackColor_GotFocus(quint32 oleValue) { pBackColor_GotFocus_ = oleValue; }
    quint32 pBackColor_Normal() const { return pBackColor_Normal_; }
    void setPBackColor_Normal(quint32 oleValue) { pBackColor_Normal_ = oleValue; }
    quint32 pForeColor_GotFocus() const { return pForeColor_GotFocus_; }
    void setPForeColor_GotFocus(quint32 oleValue) { pForeColor_GotFocus_ = oleValue; }
    quint32 pForeColor_Normal() const { return pForeColor_Normal_; }
    void setPForeColor_Normal(quint32 oleValue) { pForeColor_Normal_ = oleValue; }

    // Key codes as the events carry them: 13 Enter, 27 Escape, 38 Up, 40 Down; set to 0 = swallowed.
    void KeyUp(QLineEdit* TextObj, int& KeyCode);
    void KeyPress(QLineEdit* TextObj, int& KeyAscii);
    void Numeric_FixedDec(QLineEdit* TextObj, int DecPlaces, bool ShowTrailingZero, bool AllowNegitive);
    void CaseProper(QLineEdit* TextObj);
    void GotFocus(QLineEdit* TextObj);
    void LostFocus(QLineEdit* TextObj);
    void MaskedText(QLineEdit* TextObj, const QString& MyProfile);
    bool pAllowColorChange() const { return pAllowColorChange_; }
    void setPAllowColorChange(bool vNewValue) { pAllowColorChange_ = vNewValue; }
    void CaseUpper(QLineEdit* TextObj);
    void CaseLower(QLineEdit* TextObj);
    bool Cancela(QLineEdit* TextObj, int TipCpo);
    // Whether Cancela(box, 3) would take this text, without telling anything.
    bool aceptaFecha(const QString& texto) const;
    void Integer_Pos(QLineEdit* TextObj);
    void Integer_Neg(QLineEdit* TextObj);
    void Numeric_Neg(QLineEdit* TextObj);
    void Numeric_Pos(QLineEdit* TextObj);
    void Integer_All(QLineEdit* TextObj);
    void Numeric_All(QLineEdit* TextObj);
    void Numeric_WithSymbols(QLineEdit* TextObj);
    void Alpha_All(QLineEdit* TextObj);
    void AlphaNumeric_NoSymbols(QLineEdit* TextObj);
    void Alpha_NoSymbols(QLineEdit* TextObj);
    void setFechaMin(const QDateTime& dtFechaMin) { fechaMin_ = dtFechaMin; }
    void setFechaMax(const QDateTime& dtFechaMax) { fechaMax_ = dtFechaMax; }

    // The text of the last failed check.
    const QString& mensaje() const { return mensaje_; }

    // The wiring each window would otherwise write per box, from the box's own events:
    // Foco: GotFocus/LostFocus (and the normal colours at once, when colour change is on); Teclas:
    // KeyPress; Fecha: MaskedText "##/##/####" on every change and Cancela(box, 3) as the box's
    // Validate step. Set the colours before attaching.
    enum Uso { Foco = 1, Teclas = 2, Fecha = 4 };
    void adjuntar(QLineEdit* box, int usos);

    static inline const QString kMascaraFecha = QStringLiteral("##/##/####");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filtrar(QLineEdit* TextObj, entrada::Filtro f);
    // LostFocus for the boxes that lost the focus without hearing of it.
    void revisaFoco();
    void restaurar(QLineEdit* TextObj);
    void aplicarColores(QLineEdit* TextObj, quint32 back, quint32 fore, bool bold);
    static void moverFoco(QLineEdit* desde, bool adelante);

    QWidget* ventana_;
    QString guardado_;
    quint32 pBackColor_Normal_ = 0x80000005;
    quint32 pBackColor_GotFocus_ = 0xEEFFEA;
    quint32 pForeColor_Normal_ = 0x80000008;
    quint32 pForeColor_GotFocus_ = 0;
    bool pAllowColorChange_ = false;
    bool ocupado_ = false;
    QDateTime fechaMin_;
    QDateTime fechaMax_;
    QString mensaje_;
    QSet<QLineEdit*> conFoco_;
    QHash<QLineEdit*, int> usos_;
    // The box that has just got the focus, until the events of that moment are handled, and the box
    // whose entering click is still held.
    QLineEdit* recienEntrada_ = nullptr;
    QLineEdit* clicDeEntrada_ = nullptr;
};

} // namespace q
