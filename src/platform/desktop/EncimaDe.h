#pragma once
// A window of this program kept above a window of another one (an X window id). Out of the topmost
// layer, it is declared a window on behalf of that one (WM_TRANSIENT_FOR), not modal there, while
// that one is not minimised:
// window managers stack such a window above the one it serves whichever of them is active, and
// GNOME's (metacity, mutter) ignore a raise asked by a program that is not the active one, or stack
// a window that leaves the topmost layer back where it was. Besides, whenever that window
// is the active one and the window manager stacks it above the kept window (it came back to the
// front: activated again, clicked, raised by its own program), the kept window leaves the topmost
// layer and is raised over it, without taking the keyboard. A window of that program that takes the
// keyboard from the kept window still comes above it.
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

    // The kept window is about to close: no longer on behalf of the other one, so that the window
    // manager does not hand the keyboard to that window as it would to a closing dialog's owner (its
    // program gives it to the window its operator was in).
    void suelta();
    // Declares the kept window on behalf of the other one, or no longer while that one is minimised
    // (a window manager hides the windows on behalf of a minimised one). Once it leaves the topmost
    // layer: declared there, a window manager would hand the other window the keyboard as it closes.
    void declaraDueno();

private:
    void revisa();
    QList<quint32> propiedad(quint32 ventana, quint32 atomo, quint32 tipo) const;

    QPointer<QWidget> ventana_;
    quint32 otra_;
    quint32 raiz_ = 0;
    quint32 atomoActiva_ = 0;
    quint32 atomoPila_ = 0;
    quint32 atomoEstado_ = 0;
    quint32 atomoOculta_ = 0;
    quint32 atomoModal_ = 0;
    bool declarado_ = false;
    bool suelta_ = false;
    bool pendiente_ = false;
    // The stacking the last raise was asked on, and how many times: a window manager that keeps
    // it as it was is asked no more until the stacking changes.
    static constexpr int kIntentos = 3;
    QList<quint32> pilaAlSubir_;
    int intentos_ = 0;
};

} // namespace desktop
