#pragma once
// frmAutInt "Internación": the request for the authorisation of one internment of one beneficiary of
// one insurer, stored pending audit (or sent on line for insurer 23). The window is a thin
// composition: its controls are built in frmAutIntControles.cpp, the insurer choice and look-ups in
// frmAutIntCabecera.cpp; each handler reads the boxes, calls the widget-free logic and writes back.
#include "ambulatory/VentanaSolicitud.h"

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace q {

class MarcoAdjuntos;
struct ResultadoBenef;

class frmAutInt : public VentanaSolicitud {
    Q_OBJECT
    Q_PROPERTY(bool ModificaSn MEMBER ModificaSn)
    Q_PROPERTY(int NroOrden MEMBER NroOrden)
    Q_PROPERTY(int ObraSoc MEMBER ObraSoc)
public:
    explicit frmAutInt(QWidget* parent = nullptr);
    ~frmAutInt() override;

    // Public properties, set by the caller before the window is shown.
    bool ModificaSn = false;
    int NroOrden = 0;
    int ObraSoc = 0; // the insurer of the order to load

    // Heights of the window, in twips: without and with the attachment frame.
    static constexpr int kAltoCorto = 5670;
    static constexpr int kAltoAdjuntos = 7020;

    // The beneficiary's alert text and insurer 20's coverage text the look-up leaves.
    QString TextoAlerta;
    QString MensajeCobertura;
    // The form body of the last on-line request.
    QString CuerpoSolicitud;
    // The latest accepted admission date (the urgency options move it).
    QDateTime fechaMaxima() const { return fechaMax_; }

    // Controls, under their names (arrays keep their indices).
    std::vector<QLineEdit*> txtCampos; // 0 to 41 (29 to 34, 36 to 38 and 40 unused: null)
    QLineEdit* txtoperador;
    QLineEdit* txtCpoFecha;
    QLineEdit* txtNroIngreso;
    std::vector<QLabel*> lblDatos; // 0 to 12
    QLabel* lblMensaje;
    QLabel* lbltitMensaje;
    QLabel* lblTitulo;
    QLabel* PicObSoc;
    QComboBox* CboOS;
    std::vector<QRadioButton*> OptUrg; // 1 "Programada", 2 "Urgencia" (0 null)
    QPushButton* cmdBusBenef;
    QPushButton* cmdBusPlan;
    QPushButton* cmdBusMatEf;
    QPushButton* cmdBusMatPre;
    QPushButton* cmdBusPractica;
    QPushButton* cmdBusTipoInt;
    QPushButton* cmdBusDiag;
    QPushButton* cmdBusPiso;
    QPushButton* cmdAlerta;
    QPushButton* cmdAutoriza;
    std::vector<QPushButton*> cmdSalir; // 0 "&Salir"
    MarcoAdjuntos* marcoAdjuntos;

    // The window's height in twips, as the insurer choice and the clearing set it.
    int altoTwips() const { return altoTwips_; }

public slots:
    void Form_Load() override;
    void Form_Unload() override;
    void CboOS_Click();
    void OptUrg_Click(int index);
    void cmdBusBenef_Click();
    void cmdBusPlan_Click();
    void cmdBusMatEf_Click();
    void cmdBusMatPre_Click();
    void cmdBusPractica_Click();
    void cmdBusTipoInt_Click();
    void cmdBusDiag_Click();
    void cmdBusPiso_Click();
    void cmdAlerta_Click();
    void cmdAutoriza_Click();
    void cmdSalir_Click(int index);
    void txtCampos_Change(int index);
    void txtCampos_KeyPress(int index) override;
    // false keeps the focus in the box.
    bool txtCampos_Validate(int index) override;

public:
    // Puts the window's insurer back into the program-wide variables (first step of each handler).
    void instalaObraSocial();
    // The beneficiary alert (critical box "Alerta de Beneficiarios"), then cmdAlerta shows.
    void prdMuestraAlerta();
    // Clears the request after a submission or a No: the window waits for the next insurer.
    void prdLimpiaSolicitud();
    // The new-request values of the hidden boxes.
    void valoresNuevos();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool hayPedido() const override;

private:
    void creaControles();
    void conectaCampos();
    void prdSeleccionaObraSocial();
    void sinObraSocial(bool quitaSeleccion);
    void fijaAlto(int twips);
    void prdCargaOrden();
    // The steps of the beneficiary look-up and of the submission (frmAutIntSolicitud.cpp).
    void buscaBeneficiario();
    void controlaBeneficiario(const ResultadoBenef& hallado);
    void autoriza();
    // The physicians', plan, diagnosis and place codes each with its name: looked up when typed
    // without it; false (told, the focus in the box) when one is not found.
    bool codigosBuscados();
    // The physician of box 0 or 1 into the box and its name, moving no focus; false when not found.
    bool buscaMedicoDe(int campo);
    bool enviaEnLinea(const QDateTime& fechaInicio);
    bool grabaInternacion();

    bool enviando_ = false;
    int altoTwips_ = kAltoCorto;
    QDateTime fechaMax_;
    // The admission date a reopened order was stored with, accepted again as it stands.
    QString fechaIngresoCargada_;
};

} // namespace q
