#pragma once
// frmAutPrac "Ambulatorias": the request for the authorisation of ambulatory practices of one
// beneficiary of one insurer. The window is a thin composition: its controls are built by concern
// (header, practice entry and grid, totals, attachments) and each handler reads the boxes, calls the
// widget-free logic (insurer choice, look-ups, the practice rules) and writes the result back.
// The member functions are defined by concern in frmAutPrac*.cpp.
#include "ambulatory/BusquedaPractica.h"
#include "ambulatory/CargaPractica.h"
#include "ambulatory/VentanaSolicitud.h"
#include "rules/Contexto.h"
#include "startup/ObraSocial.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidgetItem;

namespace q {

class ListView;
class MarcoAdjuntos;

class frmAutPrac : public VentanaSolicitud {
    Q_OBJECT
    Q_PROPERTY(QString NoConvSN MEMBER NoConvSN)
    Q_PROPERTY(bool ModificaSn MEMBER ModificaSn)
    Q_PROPERTY(int NroOrden MEMBER NroOrden)
    Q_PROPERTY(int ObraSoc MEMBER ObraSoc)
public:
    explicit frmAutPrac(QWidget* parent = nullptr);
    ~frmAutPrac() override;

    // Public properties, set by the caller before the window is shown.
    QString NoConvSN = QStringLiteral("N");
    bool ModificaSn = false;
    int NroOrden = 0;
    int ObraSoc = 0;

    // Seams the later steps of the request plug into: the beneficiary look-up (Enter in txtCampos(3),
    // cmdBusBenef), its alert button, the reload of a reopened order and the submission (cmdAutoriza).
    // Each receives the window with its insurer installed; an empty one does nothing.
    using Paso = std::function<void(frmAutPrac&)>;
    static Paso& buscaBeneficiario();
    static Paso& alertaBeneficiario();
    static Paso& cargaOrden();
    static Paso& autoriza();

    // A setting of the chosen insurer's TParamEspecial as a number (a missing key reads 0).
    int parametro(const QString& clave) const;
    bool ListaPropiaSN() const { return listaPropia_; }
    // The submission reads the server date again and keeps it here.
    void setFechaServidorTxt(const QString& texto) { fechaServidorTxt_ = texto; }
    // The beneficiary's waiting-period state the eligibility checks leave for the practice rules.
    bool EnCarenciaSN = false;
    int MaxDiasCarencia = 0;
    int DiasDesdeCarencia = 0;
    bool SinCargoSN = false;
    bool CobraCoseguroSN = true;
    int MedicoFamilia = 0;
    int Cod_PlanCos = 0;
    QDate FechaHasta_PlanCos;
    // Back to what a window without a beneficiary holds, beside the typed document: every box,
    // label and value the beneficiary's look-up and checks write (name, plan, age, reason code,
    // notices, alert, waiting period, co-payment flags). Another beneficiary, another insurer or a
    // cleared request is priced and stored by its own look-up, never by a previous one's; a
    // beneficiary whose insurer checks nothing (6, 23) starts from these.
    void olvidaBeneficiario();

    // Controls, under their names (arrays keep their indices).
    std::vector<QLineEdit*> txtCampos; // 0 to 43
    QLineEdit* txtoperador;
    QLineEdit* txtCpoFecha;
    QLineEdit* txtCoseguro;
    std::vector<QLabel*> lblDatos; // 0 to 12 and 34 (the others null)
    QLabel* lblMensaje;
    QLabel* lbltitMensaje;
    QLabel* LblCoseguro;
    QLabel* lblTitulo;
    QLabel* lblfoto;
    QLabel* PicObSoc;
    QGroupBox* FraCabe;
    QComboBox* CboOS;
    QPushButton* cmdBusBenef;
    QPushButton* cmdBusMatEf;
    QPushButton* cmdBusMatPre;
    QPushButton* cmdBusPractica;
    QPushButton* cmdBusDiag;
    std::vector<QPushButton*> cmdControl; // 0 "&Ingresa"/"&Modifica", 1 "Elimina"
    QPushButton* cmdAutoriza;
    std::vector<QPushButton*> cmdSalir; // 0 "&Salir", 1 "&Cancelar"
    QPushButton* cmdAlerta;
    ListView* ltwAutorizacion;
    MarcoAdjuntos* marcoAdjuntos;
    QTimer* Timer;

public slots:
    void Form_Load() override;
    void Timer_Timer();
    void Form_Unload() override;
    void CboOS_Click();
    void cmdBusMatEf_Click();
    void cmdBusMatPre_Click();
    void cmdBusBenef_Click();
    void cmdAlerta_Click();
    void cmdBusPractica_Click();
    void cmdBusDiag_Click();
    void cmdControl_Click(int index);
    void ltwAutorizacion_ItemClick(int fila);
    void cmdAutoriza_Click();
    void cmdSalir_Click(int index);
    void txtCampos_Change(int index);
    void txtCampos_KeyPress(int index) override;
    // false keeps the focus in the field.
    bool txtCampos_Validate(int index) override;

public:
    // The per-order maximum, asked by the submission: 0, or 9 when the order exceeds the insurer's
    // CantMaxPrac (every row then goes to audit level 3, after the forced confirmation).
    quint8 fncCantMaxPrac();
    // The monthly maximum found by the last practice look-up, and its age limit.
    const CtrlMaxRespuesta& ctrlMaxRespuesta() const { return CtrlMaxRespuesta_; }
    // The rule state the last decision left (restriction rule, prices, co-payment rule).
    const reglas::ContextoPractica& reglas() const { return reglas_; }

    // The physicians', practice's and diagnosis' codes each with its name: looked up when typed
    // without it; false (told with the box's message, the focus in the box) when one is not found.
    // "Ingresa"/"Modifica" and "Autoriza" ask it before a line or the order is written.
    bool codigosBuscados();
    // The lines hold the header shown (beneficiary, plan, physicians); false, told and with the focus
    // in the header's box, when it was changed after a line was entered. "Autoriza" asks it.
    bool lineasDeLaCabecera();
    // The beneficiary look-up accepted the one of the document in txtCampos(3).
    void aceptaBeneficiario();
    // The beneficiary shown is the one looked up for the document in txtCampos(3); false, told and
    // with the focus in the box, when the document was typed over since. "Autoriza" asks it.
    bool beneficiarioDelDocumento();
    // Clears the request, keeping the insurer.
    void prdLimpiaForm();
    // The lines just loaded from a stored order: each is counted in the order's co-payment as the
    // one charge it was stored with (its rule's inputs are not stored), until "Modifica" decides it
    // again; the total is shown.
    void tomaCoseguroGuardado();
    // The lines just loaded from a stored order: the insurer's own code of each practice is not
    // stored with it, so each takes it from the insurer's list as the practice look-up gives it to a
    // line entered here (none when the list has none).
    void tomaCodigosObraSocial();
    // Insurer 23 reads each line's own code: false, told and with the line selected, at the first
    // line loaded from the stored order (not entered or modified since) that has none.
    bool lineasConCodigoObraSocial();
    // The window takes new requests: at an opening for one, and after a reopened order is stored.
    void vuelveASolicitudNueva();
    // Puts the window's insurer back into the program-wide variables (first step of each handler).
    void instalaObraSocial();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool hayPedido() const override;

private:
    // Construction, by concern.
    void creaCabecera();
    void creaEntradaPractica();
    void creaTotales();
    void conectaCampos();

    void prdSeleccionaObraSocial();
    void limpiaObraSocial();
    // The physician of box `campo` (0 performer, 1 prescriber); not found, the box gets the focus
    // back when `conFoco`.
    bool buscaMedico(int campo, bool conFoco = true);
    void valoresNuevos();
    void limpiaEtiquetas();
    void armaGrilla();

    // The practice entry.
    bool fncPracticaCargada(const QString& codigo) const;
    void muestraAviso(const AvisoCarga& aviso);
    int obraSocialCombo() const;
    void leeLinea(reglas::ContextoPractica& ctx) const;
    void escribeLinea(const reglas::LineaPractica& linea);
    quint8 decideLinea(QString& mensaje);
    RespuestaUrgencia preguntaUrgencia(int largoObservacion);
    void descartaPractica();
    // The practice's number and segments (boxes 12, 17, 37, 39) have no grid column: each row keeps
    // them so that a clicked line is decided as the practice it holds.
    void guardaPracticaEnFila(QTreeWidgetItem* fila) const;
    void restauraPracticaDeFila(const QTreeWidgetItem* fila);
    // The practice look-up of a code typed without Enter; it leaves the focus alone.
    void buscaPracticaSinFoco();
    // The diagnosis of box 34 into its box and name; false when none was found (the boxes untouched).
    bool buscaDiagnostico();
    // The look-up of code box 0, 1, 4 or 34 that moves no focus (a box being left, the request's checks).
    void buscaCodigoSinFoco(int index);
    reglas::Dinero totalCoseguro();
    void finCarga();
    void prdControlMaximos();
    void prdMuestraCtrlMax();

    PoliticaObraSocial politica_;
    bool listaPropia_ = false;
    reglas::ContextoPractica reglas_;
    int limiteEdad_ = 0;
    // The code whose number and segments the hidden practice boxes hold.
    QString practicaDeCajas_;
    CtrlMaxRespuesta CtrlMaxRespuesta_;
    bool lupaSinFoco_ = false; // the practice look-up runs for a Validate: it moves no focus
};

} // namespace q
