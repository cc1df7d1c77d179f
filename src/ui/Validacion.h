#pragma once
// The Validate/Cancel step of a window: before the operator moves the focus away from a control
// (mouse, Tab, Shift+Tab, an access key, Enter through the input helper), the control's check
// runs; when it refuses, the move does not happen and the focus stays. Controls whose
// "CausesValidation" property is false (a Cancel or Exit button) receive the focus, or their
// click, without triggering the check; the check is then owed until the focus next moves to a
// control that validates, and a refusal then sends the focus back to the control it belongs to.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace q {

class Validacion : public QObject {
    Q_OBJECT
public:
    // The gate of a window, created on first use and owned by the window.
    static Validacion& de(QWidget* ventana);

    // The control's Validate handler: returns Cancel (true keeps the focus in the control).
    void alValidar(QWidget* control, std::function<bool()> cancela);

    static void setCausesValidation(QWidget* control, bool on);
    static bool causesValidation(const QWidget* control);

    // Runs the check of the focused control for a move to `destino`; true when the move may go on.
    bool puedeMover(QWidget* destino);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Validacion(QWidget* ventana);
    QWidget* destinoDelClic(QWidget* bajoMouse) const;
    QWidget* destinoDelTab(QWidget* desde, bool adelante) const;

    QWidget* ventana_;
    QHash<QWidget*, std::function<bool()>> chequeos_;
    QPointer<QWidget> pendiente_; // left for a control that does not validate, check still owed
    bool validando_ = false;
};

} // namespace q
