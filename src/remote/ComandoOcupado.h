#pragma once
// While a call that yields to events waits, the command that started it stays disabled: a second
// click cannot send the request again. Put back as it was when the object goes (unless the window
// went first).
#include <QPointer>

class QAction;
class QWidget;

namespace q::web {

class ComandoOcupado {
public:
    explicit ComandoOcupado(QWidget* comando);
    explicit ComandoOcupado(QAction* comando);
    ~ComandoOcupado();
    ComandoOcupado(const ComandoOcupado&) = delete;
    ComandoOcupado& operator=(const ComandoOcupado&) = delete;

private:
    QPointer<QWidget> widget_;
    QPointer<QAction> accion_;
    bool estabaHabilitado_ = false;
};

} // namespace q::web
