#pragma once
// A window of this program kept above a window of another one (an X window id), in the topmost layer
// until another window takes the keyboard from it, as the window manager says on the root window
// once the kept window has held it: Qt's own deactivation is no such word (under load it comes
// while the manager still gives the keyboard to the kept window, which then stood under the other
// program's wait box). Once it has left the topmost layer, it is declared a window on behalf of
// that one (WM_TRANSIENT_FOR), not modal there, from a moment that one is not minimised: window
// managers stack such a window above the one it serves whichever of them is active. GNOME's (metacity,
// mutter) keep a raise asked by another program from covering the active window whose keyboard
// input is more recent, and raise a window's owner above everything but that owner's own windows
// when one of these comes up: only the declaration keeps it above there. Besides, whenever that
// window, or one of that program that was already up over it when the kept window showed (a
// preview) and took the keyboard from it, is the active one and the window manager stacks it above
// the kept window (it came back to the front: activated again, clicked, raised by its own program),
// the kept window is raised over it, without taking the keyboard; and while the kept window holds
// the keyboard in the topmost layer, a window of that program stacked over it (its wait box, mapped
// or restacked late by a busy window manager) is put back under it. A box of that program that comes
// up later and takes the keyboard from the kept window still comes above it; while that box is
// active the kept window is put back between the two whenever the window manager stacks it
// elsewhere (xfwm4 drops a window that leaves the topmost layer to the bottom; mutter keeps it over
// the box).
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace desktop {

class EncimaDe : public QAbstractNativeEventFilter {
public:
    // Nothing is kept when the display is not X11 or `otra` is 0.
    EncimaDe(QWidget* ventana, quint64 otra);
    ~EncimaDe() override;
    EncimaDe(const EncimaDe&) = delete;
    EncimaDe& operator=(const EncimaDe&) = delete;

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

    // The kept window has just been shown: no longer modal for the window manager. Modal on behalf
    // of the other window, it would hold that window from the keyboard as a box of its own program
    // would, while it is modal only to this program, which has no other window. Asked while it is
    // still on top and active: a window manager may raise a window whose modality changes (openbox).
    void dejaDeSerModal();
    // The kept window is about to close: no longer on behalf of the other one, so that the window
    // manager does not hand the keyboard to that window as it would to a closing dialog's owner (its
    // program gives it to the window its operator was in).
    void suelta();

private:
    void revisa();
    // The kept window leaves the topmost layer, and from then on is declared on behalf of the other
    // one.
    void dejaCapaSuperior();
    // Declares the kept window on behalf of the other one, once that one is not minimised: a window
    // manager hides the windows on behalf of a minimised one, which would hide the kept window
    // where the operator has not put it. Declared, it goes and comes back with that one.
    void declaraDueno();
    // Whether the X window `v` is a box of the other program, standing over the other window.
    bool sobreLaOtra(quint32 v) const;
    // Asks the window manager to stack the kept window right above (or below) `hermana`.
    void apila(quint32 hermana, bool encima);
    // The kept window, active, raised over the other program's windows that stand above it.
    void quedaSobreLaOtra();
    // Whether a raise may be asked on this stacking: a few times, until the stacking changes.
    bool otroIntento(const QList<quint32>& pila);

    QPointer<QWidget> ventana_;
    quint32 otra_;
    // The windows on the screen before the kept window showed.
    QList<quint32> previas_;
    quint32 raiz_ = 0;
    quint32 atomoActiva_ = 0;
    quint32 atomoPila_ = 0;
    quint32 atomoEstado_ = 0;
    quint32 atomoOculta_ = 0;
    quint32 atomoModal_ = 0;
    bool fueraDeCapa_ = false;
    bool tuvoTeclado_ = false; // the kept window has held the keyboard: named active, or named
                               // another after the X server gave it the focus
    bool sinModal_ = false;    // asked to be no longer modal
    bool focoX_ = false;       // the X server has given it the keyboard
    bool suelta_ = false;
    bool declarado_ = false;
    bool pendiente_ = false;
    // The stacking the last raise was asked on, and how many times: a window manager that keeps
    // it as it was is asked no more until the stacking changes.
    static constexpr int kIntentos = 3;
    QList<quint32> pilaAlSubir_;
    int intentos_ = 0;
};

// Asks the window manager to stack the X window `ventana` right above (or below) `hermana`, as a
// pager asks it, whichever window has the keyboard.
void apilaJunto(quint32 ventana, quint32 hermana, bool encima);

} // namespace desktop
