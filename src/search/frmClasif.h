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
    // The close box and Esc unload the dialog, and unloading applies the sort chosen: they accept.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // The arrows move the focus only, one control a press: a list that also moved its selection
    // would have ">" choose the column after the one typed, and a button moves the focus by itself.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cierre();
    std::vector<ColumnaGrilla> columnas_;
    bool modoS_ = false;
    bool cerrado_ = false;
};

} // namespace q
