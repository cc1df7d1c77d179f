#pragma once
// A window of this program kept above a window of another one (an X window id): whenever that window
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

private:
    void revisa();
    QList<quint32> propiedad(quint32 atomo) const;

    QPointer<QWidget> ventana_;
    quint32 otra_;
    quint32 raiz_ = 0;
    quint32 atomoActiva_ = 0;
    quint32 atomoPila_ = 0;
    bool pendiente_ = false;
    // The stacking the last raise was asked on, and how many times: a window manager that keeps
    // it as it was is asked no more until the stacking changes.
    static constexpr int kIntentos = 3;
    QList<quint32> pilaAlSubir_;
    int intentos_ = 0;
};

} // namespace desktop
