#pragma once
// Access keys of the work windows: Alt and the underlined letter of a button of the work window the
// operator is in press that button, before the main window's menu bar takes the key ("&Salir" of a
// work window over the bar's "&Sistemas"). And the keys every window shares: Return on a focused
// button presses it, and a plain Alt combination never types (AltGr's characters do).
#include "startup/EnCurso.h"

#include <optional>

class QAbstractButton;
class QApplication;
class QEvent;
class QKeyEvent;
class QMdiArea;
class QPushButton;
class QWidget;

namespace q::acceso {

// The visible, enabled button of `ventana` whose access key is the Alt+key of `tecla`; null when none.
QPushButton* botonDeAcceso(const QWidget* ventana, const QKeyEvent& tecla);

// Presses `boton` for the access key just pressed, as Qt presses a button for its own: an animated
// click (down a moment, then clicked). A Return, Space or mouse press that reaches it during that
// moment (by the X server's times) does not press it again, unless the button is checkable.
void pulsa(QAbstractButton* boton);

// For the program's event dispatch, around each event: while a button handles one of the operator's
// presses (its click's work may let events run), another press of the same button is `repetida`
// and is not delivered; the press being handled stands for it. Not for a checkable button, whose
// second press toggles it back.
class PulsacionEnCurso {
public:
    PulsacionEnCurso(QObject* receptor, const QEvent* evento);
    ~PulsacionEnCurso();
    PulsacionEnCurso(const PulsacionEnCurso&) = delete;
    PulsacionEnCurso& operator=(const PulsacionEnCurso&) = delete;
    bool repetida() const { return repetida_; }

private:
    std::optional<EnCurso<PulsacionEnCurso>> marca_;
    bool repetida_ = false;
};

// Marks a work window that presses its own access keys from its controls (it checks the box being
// left first); the common handling then only serves it when the key reaches the window itself.
void teclasPropias(QWidget* ventana);

// The common handling, for an application-wide event filter of the main window whose work windows
// live in `area`: an Alt+key of a work window's button (the one `objeto` lives in, or the active one
// when `objeto` is the main window's own) is used up and, on its press, presses the button.
bool filtra(const QMdiArea* area, QObject* objeto, QEvent* evento);

// The keys of every window of the program, for its whole life: a push button outside a dialog presses
// on Return and on the keypad's Enter when it has the focus (as in a dialog, and after whatever its
// window does with the key first); an Alt combination that nothing took as an access key or a menu's
// key reaches no control as text, but what AltGr types does, whether the desktop sends it as a
// level-3 shift (Ctrl held with it or not) or, as some remote desktops do, as Ctrl+Alt with the
// symbol itself; a letter or digit with Ctrl+Alt (a client sending the keys, not the symbol) types
// nothing. Installed once; later calls do nothing.
void instalaTeclasComunes(QApplication& aplicacion);

} // namespace q::acceso
