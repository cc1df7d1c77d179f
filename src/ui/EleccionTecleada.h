#pragma once
// A combo box whose pick starts costly work (an insurer's set-up) runs that work once per pick. A pick
// made with the mouse, the arrow keys or the wheel runs at once. A code typed into the closed combo is
// resolved by its keyboard search one key at a time ("2" picks 20 before "23" picks 23): that pick
// runs once the typing is done, when the keyboard-search interval passes without another key, or at
// once on Enter or when the focus leaves the combo. A code typed whole names its item, also where it
// begins a longer code ("3" is 3, not 33, whichever is shown), and the item already shown is a pick
// of it too. The Enter that closes a code is the combo's even when it comes after the interval: it
// starts nothing where the pick has moved the focus.
#include <QObject>
#include <QTimer>
#include <functional>

class QComboBox;

namespace q {

class EleccionTecleada : public QObject {
public:
    // Runs `alElegir` on the combo's picks; the object lives as the combo's child.
    static EleccionTecleada* conecta(QComboBox* combo, std::function<void()> alElegir);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class EnterDelCodigo;

    EleccionTecleada(QComboBox* combo, std::function<void()> alElegir);
    void activada();
    void tecleada(QEvent* evento, const QString& texto);
    void resuelve(bool despuesDeLaPausa);
    void descarta();

    QComboBox* combo_;
    std::function<void()> alElegir_;
    QTimer espera_;
    EnterDelCodigo* enter_;
    QString tecleado_; // the code typed since the last pause
    bool tecleando_ = false;
    bool pendiente_ = false;
};

} // namespace q
