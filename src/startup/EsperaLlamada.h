#pragma once
// How the program waits for a peer (a web post, an upload, a document, the SOAP check, a voucher
// validation or annulment): the whole program waits with the call. An application-modal wait box
// takes all input meanwhile, so no window, menu, toolbar, box, key or click acts (the close key and
// Esc included: no call is cancelled half-way), while every window paints and timers run. A call
// that answers within a tenth of a second shows no box: the events wait for it, and what the
// operator typed or clicked meanwhile is dropped. When the call ends, the insurer the caller had
// installed is put back (whatever a timer installed meanwhile) and the focus goes back where it was.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace q {

// Runs the call's steps until one says it has ended: `paso(ms)` moves the call on, waiting at most
// `ms` for it, and returns true once the call has ended. Between two steps the events run (painting,
// timers) under the wait box. Without windows (no QApplication) the steps just follow each other.
void esperaLlamada(const std::function<bool(int ms)>& paso);

// While the object lives, the operator's input reaches `ventana` alone (its frame, and the modal
// dialogs, message boxes and drop-down lists opened meanwhile), and the focus stays in it: a window
// the caller waits on is used before anything else is.
class SoloVentana : public QObject {
public:
    explicit SoloVentana(QWidget* ventana);
    ~SoloVentana() override;
    SoloVentana(const SoloVentana&) = delete;
    SoloVentana& operator=(const SoloVentana&) = delete;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool admite(const QObject* objeto) const;
    // The window's frame (its MDI sub-window) and whether `w` lies in it.
    const QWidget* marco() const;
    bool dentro(const QWidget* w) const;
    void vuelveFoco();

    QPointer<QWidget> ventana_;
    QPointer<QWidget> foco_; // the last widget of the window that had the focus
    bool devolviendo_ = false;
};

} // namespace q
