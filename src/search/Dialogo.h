#pragma once
// What the browser's search, filter and sort dialogs share: the toolbar with accept (key "A",
// "F2 - Acepta    ") and cancel (key "C", "F5 - Cancela   "), F2 accepting while accept is enabled,
// F5 cancelling, the arrows moving the focus; and the error box "Error:<number> <description>".
#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"

#include <QDialog>

class QAction;
class QToolBar;

namespace q {

class DialogoGrilla : public QDialog {
    Q_OBJECT
public:
    explicit DialogoGrilla(QWidget* parent, const QString& caption);
    db::RecordsetPtr RegistroADO;

    // Button 1 accepts, 2 cancels; callers may press them on a loaded dialog that is not shown.
    void tbrControles_ButtonClick(int boton);
    QAction* aceptar() const { return aceptar_; }

protected:
    virtual void prdConfirma(int modo) = 0;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The keys act wherever the focus is: every control's key releases pass here first.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    static void muestraError(const vb::Error& e);
    QToolBar* tbrControles;

private:
    bool tecla(int key); // true when the key is one of the dialog's
    QAction* aceptar_;
};

} // namespace q
