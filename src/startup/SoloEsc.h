#pragma once
// Holds the operator's input back while a long wait runs with the events going (nothing may start
// twice or change under it) and turns Esc into giving the wait up; painting and timers run on.
#include <QObject>
#include <functional>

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
    std::function<void()> alEsc_;
    Cierres cierres_;
};

} // namespace q
