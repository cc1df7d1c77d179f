#pragma once
// The sort dialog "Clasificación de registros": the browser's columns chosen in order, each
// ascending or descending, set as the record set's sort when the dialog closes.
#include "search/Dialogo.h"
#include "search/Grilla.h"

class QListWidget;
class QPushButton;

namespace q {

class frmClasif : public DialogoGrilla {
    Q_OBJECT
public:
    explicit frmClasif(QWidget* parent = nullptr);
    bool carga();
    void cmdSelec_Click(int indice);
    void lstOrden_DblClick();

    QListWidget* lstColumna;
    QListWidget* lstClasif;
    QListWidget* lstOrden;
    QPushButton* cmdSelec[4];

protected:
    void prdConfirma(int modo) override;
    // The close box unloads the dialog, and unloading applies the sort chosen: it accepts.
    void closeEvent(QCloseEvent* event) override;

private:
    void cierre();
    std::vector<ColumnaGrilla> columnas_;
    bool modoS_ = false;
    bool cerrado_ = false;
};

} // namespace q
