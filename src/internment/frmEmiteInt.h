#pragma once
// frmEmiteInt "Emite Internaciones Ingresos/Egresos": the selection of a listing of internment
// admissions or discharges (insurer, range of plans, range of dates). No listing is produced:
// "&Emitir" has no action.
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace q {

class clsTextBox;

class frmEmiteInt : public QWidget {
    Q_OBJECT
public:
    explicit frmEmiteInt(QWidget* parent = nullptr);
    ~frmEmiteInt() override;

    QLabel* lblTitulo;
    std::vector<QLabel*> Label;        // 0, 3, 7, 8, 9
    std::vector<QLineEdit*> txtCampos; // 2 insurer, 7 first plan, 4 last plan, 8 and 9 the dates
    std::vector<QLabel*> lblDatos;     // 2, 7, 4: the descriptions
    QPushButton* cmdBusConvenio;
    QPushButton* cmdBusPlan;
    QPushButton* cmdBusPlanHasta;
    std::vector<QRadioButton*> Optiinternacion; // 0 "Ingreso", 1 "Egreso"
    std::vector<QPushButton*> cmdSalir;         // 0 "&Salir", 1 "&Emitir"

public slots:
    void Form_Load();
    void cmdBusConvenio_Click();
    void cmdBusPlan_Click();
    void cmdBusPlanHasta_Click();
    void cmdSalir_Click(int index);
    void txtCampos_Change(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void actual();
    // The plan look-up of box `caja` (description in lblDatos of the same index).
    bool buscaPlan(int caja);

    clsTextBox* entrada_ = nullptr;
    bool cargada_ = false;
};

} // namespace q
