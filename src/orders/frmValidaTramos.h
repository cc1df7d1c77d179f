#pragma once
// frmValidaTramos "Validación de Bonos": the operator enters the co-payment vouchers of one order of
// insurer 20 per type, checks them against the vouchers the order needs, stores them and has the
// insurer validate them. A child window without a close box: it closes through its own buttons
// (or when the main window closes its children), leaving "S" or "N" in gRespValidaBonos.
#include "startup/ObraSocial.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidgetItem;

namespace q {

class ListView;
class clsTextBox;

class frmValidaTramos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int NroOrden MEMBER NroOrden)
    Q_PROPERTY(int ClaseConsumo MEMBER ClaseConsumo)
public:
    explicit frmValidaTramos(QWidget* parent = nullptr);
    ~frmValidaTramos() override;

    int NroOrden = 0;
    int ClaseConsumo = 0; // 0 ambulatory (voucher classes 1 and 2); any other internment (class 3)

    QLabel* lblTitulo;
    QLabel* PicObSoc;
    QComboBox* CboOS;
    ListView* ltwDetalle;
    std::array<QLabel*, 2> lblBonNID{}, lblBonNTit{}, lblBonNVal{};
    std::array<QLabel*, 2> lblBonCID{}, lblBonCTit{}, lblBonCVal{};
    QComboBox* CboTipo;
    std::vector<QLineEdit*> txtCampos; // 0 quantity, 4 voucher; 1-3 and 5-8 hidden
    std::vector<QPushButton*> cmdControl;
    ListView* ltwAutorizacion;
    QPushButton* cmdAutoriza;
    QPushButton* cmdSale;
    QTimer* Timer1;

public slots:
    void Form_Load();
    void CboOS_Click();
    void Timer1_Timer();
    void cmdControl_Click(int index);
    void ltwAutorizacion_ItemClick(QTreeWidgetItem* item);
    void cmdAutoriza_Click();
    void cmdSale_Click();
    void txtCampos_Change(int index);
    void txtCampos_KeyPress(int index, int& tecla);
    void CboTipo_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The tally of both lists: shows it in the labels and says whether "&Valida" may be used.
    int fncSumaLtw();
    // Makes this window's insurer the active one again (another window may have chosen meanwhile).
    void instalaObraSocial();
    // Stores the entered list as the order's vouchers; false (the operator told) when it failed.
    bool grabaBonos();
    void limpiaEtiquetas();
    void cierra();

    ObraSocialActual obraSocial_;
    QString conexionLlamador_; // the caller's insurer, when this window could choose none
    clsTextBox* textBox_ = nullptr;
    bool cargada_ = false;
    bool grabando_ = false; // "Valida" or "Salir" is storing: the other does not start meanwhile
};

} // namespace q
