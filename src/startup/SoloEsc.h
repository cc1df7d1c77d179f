#pragma once
// Holds the operator's input back while a long wait runs with the events going (nothing may start
// twice or change under it) and turns Esc into giving the wait up; painting and timers run on. A
// modal window that something run by those events brings up (another window's timer showing a box)
// takes its input as usual, in its drop-down lists and menus too: held back, it could never be
// answered, and the wait under it would never end. A modal window already up when the hold began
// stays held, also once the modal over it goes.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace q {

class SoloEsc : public QObject {
public:
    // Which closes are held: the operator's (the window's close box) or every one, the program's too.
    enum class Cierres { DelOperador, Todos };

    // Installs itself on the application until destroyed.
    SoloEsc(std::function<void()> alEsc, Cierres cierres);
    ~SoloEsc() override;
    SoloEsc(const SoloEsc&) = delete;
    SoloEsc& operator=(const SoloEsc&) = delete;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Whether the event goes to a modal window shown after the hold began.
    bool aVentanaPosterior(QObject* objeto) const;

    std::function<void()> alEsc_;
    Cierres cierres_;
    std::vector<QPointer<QWidget>> modalesAntes_; // the modal windows up when the hold began
};

} // namespace q
