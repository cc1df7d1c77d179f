#pragma once
// The program's window bookkeeping: which work window is active and where its keyboard starts, what
// a closing box, wait window or preview gives the keyboard back to, and which windows a command
// showed for the operator to meet next. The main window feeds it every event and asks it to open its
// work windows; nothing else keeps any of this.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QDialog;
class QEvent;
class QMdiSubWindow;

namespace q {

class Activacion : public QObject {
public:
    // The bookkeeping of the windows over `principal` (the main window), which it also falls back on.
    explicit Activacion(QWidget* principal);

    // Every event of the program, as an application-wide filter sees it (the main window's).
    void observa(QObject* watched, QEvent* event);

    // Shows the work window's frame as the active one: an opening (`apertura`) starts with the focus
    // where the window's load puts it, or on its first control; a window brought back keeps its own.
    void muestra(QMdiSubWindow* sub, bool apertura);

    // The window the last command showed that is on top of those it showed and still shown (null
    // when none, or when the operator has acted elsewhere since).
    QWidget* porVer() const;

    // The window the operator was in last (of the program's own, a box or a preview included: the one
    // last acted in or made active, but for the window manager's own activation of a window it stands
    // over) while it is still shown; null when none.
    QWidget* ultimaActiva() const;

    // The control a window just opened starts on: where its load put the focus, or its first control.
    static QWidget* primerFoco(QWidget* w);

private:
    void olvidaFoco(QMdiSubWindow* sub);
    void cuidaSubventana(QMdiSubWindow* sub, QEvent* event);
    void cuidaDialogo(QDialog* d, QEvent* event);
    void vuelveDeMinimizado(QWidget* w);
    void sigueActiva(QObject* watched, QEvent* event);
    bool esDeTrabajo(const QWidget* w) const;
    // Whether `arriba`, shown, stands over `abajo` (a dialog of it, or of one of its dialogs).
    static bool sobreVentana(const QWidget* arriba, const QWidget* abajo);
    void cuidaEspera(QWidget* w, QEvent* event);
    void siguePorVer(QObject* watched, QEvent* event);
    void cuidaMostrada(QWidget* w, QEvent* event);
    // The window on top of those the command `comando` showed that are still shown; null when none.
    QWidget* arribaDe(quint64 comando) const;
    // Once the events queued by a closing window have run, the keyboard goes to the window on top of
    // those the command `comando` showed, else to `dueno` (the window the closing one stood over),
    // else to the main window.
    void devuelveActivacion(QPointer<QWidget> dueno, quint64 comando);

    QWidget* principal_;
    // A window a command showed (a preview, ...) for the operator to meet, and that command.
    struct Mostrada {
        QPointer<QWidget> ventana;
        quint64 comando;
    };
    // Those still shown, in the order they came on top (shown or made active), the top one last.
    // Only siguePorVer changes it.
    QList<Mostrada> mostradas_;
    // The operator's command now: a key or a mouse button pressed outside a box starts the next one.
    // Only siguePorVer changes it.
    quint64 comando_ = 0;
    // Only sigueActiva changes it.
    QPointer<QWidget> ultimaActiva_;
    // The window a closing window gave the keyboard back to, until the operator acts: a window
    // manager that gets to the closing late (xfwm4 on a busy machine) hands the keyboard to the
    // window under it afterwards, which gives it back.
    QPointer<QWidget> devuelta_;
    // The window of the operator's last click, until a key in another window or the program's asked
    // activation of another one. Only sigueActiva changes it.
    QPointer<QWidget> pulsada_;
    // The operator's clicks in the program's windows so far: a hand-back queued before one is not
    // made after it (the click chose the window).
    quint64 clics_ = 0;
};

} // namespace q
