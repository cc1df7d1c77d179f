#pragma once
// frmCierraInternacion "Alta de Internaciones": the operator's open internments of an insurer; the
// one picked is closed with its discharge date and diagnosis, and its billing voucher printed.
#include "startup/ObraSocial.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace q {

class ListView;
class clsTextBox;

namespace report {
class VistaPrevia;
}

class frmCierraInternacion : public QWidget {
    Q_OBJECT
public:
    explicit frmCierraInternacion(QWidget* parent = nullptr);
    ~frmCierraInternacion() override;

    QLabel* lblTitulo;
    QComboBox* CboOS;
    QLabel* PicObSoc;
    std::vector<QLineEdit*> txtCampos; // 0 admission, 1 discharge, 2 insurer code, 3 diagnosis, 25 NroInterno
    std::vector<QLabel*> lblDatos;     // 2: the insurer's description
    ListView* ltwAutPenRes;
    QGroupBox* marco;
    std::vector<QLabel*> lblInter; // 0 beneficiary, 1 order number, 2 age, 3 plan
    QLabel* lbldias;
    std::vector<QPushButton*> cmdControl; // 0 "&Imprimir", 1 "&Salir", 2 "&Cancelar"

    const ObraSocialActual& obraSocial() const { return obraSocial_; }
    int NroImagen() const { return nroImagen_; }
    // The voucher preview the last close opened (null when none is open).
    report::VistaPrevia* ultimaVista() const;

public slots:
    void Form_Load();
    void CboOS_Click();
    void prdLlenaInternaciones();
    void ltwAutPenRes_ItemClick(int fila);
    void txtCampos_Change(int index);
    // The Validate step of a box: true keeps the focus in it.
    bool txtCampos_Validate(int index);
    void cmdControl_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void creaControles();
    void instala();
    void prdSeleccionaObraSocial();
    void vaciaInternacion();
    // The row's internment into the window (false when there is no such row).
    bool cargaInternacion(int fila);
    void calculaDias();
    bool cierra();

    ObraSocialActual obraSocial_;
    int nroImagen_ = 0;
    clsTextBox* entrada_ = nullptr;
    bool cargada_ = false;
    bool cerrando_ = false; // a close is under way: a second click does nothing
    QPointer<report::VistaPrevia> vista_;
};

} // namespace q
