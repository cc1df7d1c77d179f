// frmAutPrac: opening, the deferred start, the entry fields' events, keys, clearing and closing.
#include "ambulatory/frmAutPrac.h"

#include "binding/Controles.h"
#include "binding/Lista.h"
#include "binding/Registro.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "remote/Adjuntos.h"
#include "remote/MarcoAdjuntos.h"
#include "startup/Estado.h"
#include "ui/EleccionTecleada.h"
#include "ui/ListView.h"
#include "ui/clsTextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace q {

namespace {

// The grid's columns: a query that yields its fields and no row.
const QString kPlantillaGrilla = QStringLiteral(
    "SELECT NORQ.MPersonas.Nombre_RSocial AS Beneficiario, NORQ.MMedicos.Apellidos AS Efector, "
    "NORQ.Consumo.Cod_Practica, NORQ.TNomenc.Descripcion AS Practica, NORQ.Consumo.Cantidad, "
    "NORQ.Consumo.Fecha_Autoriza, NORQ.TObraSoc.Descripcion AS ObraSoc, '' AS Tramos, NORQ.Consumo.Nro_Orden, "
    "NORQ.Consumo.Observa, NORQ.Consumo.Tipo_Documento, NORQ.Consumo.Nro_Documento, "
    "NORQ.Consumo.Cod_ObraSocial, NORQ.Consumo.Cod_MedPres, NORQ.Consumo.Cod_MedEfec, NORQ.Consumo.Consumo_ID, "
    "0 AS NroGrupo, 0 AS CosOrig, 0 AS Cant_Grupo, 0 AS CantXCos, NORQ.Consumo.Coseguro, 0 AS SinCoseguro, "
    "NORQ.Consumo.CoseguroACobrar, NORQ.Consumo.estado, NORQ.Consumo.nro_operador, NORQ.Consumo.Cod_Plan, "
    "NORQ.Consumo.Cod_Sucursal, NORQ.Consumo.Clase, NORQ.Consumo.Fecha_proceso, NORQ.Consumo.Nro_envio, "
    "NORQ.Consumo.NivelAudi, NORQ.Consumo.MInstituciones_ID, NORQ.Consumo.ID_TDiagnostico, "
    "NORQ.busdiagnostico.Descripcion AS Diagnostico, NORQ.Consumo.Diagno, NORQ.Consumo.TipoConsumo, "
    "NORQ.Consumo.Cod_Agencia, NORQ.Consumo.ImporteOrig, 0 AS CosPosTope, 0 as CodPracOb, NORQ.Consumo.Motivo "
    "FROM NORQ.busdiagnostico RIGHT OUTER JOIN NORQ.Consumo ON NORQ.busdiagnostico.ID_TDiagnostico = "
    "NORQ.Consumo.ID_TDiagnostico LEFT OUTER JOIN (NORQ.MBeneficiarios LEFT OUTER JOIN NORQ.MPersonas ON "
    "NORQ.MBeneficiarios.Tipo_Documento = NORQ.MPersonas.Tipo_Documento AND NORQ.MBeneficiarios.Nro_Documento = "
    "NORQ.MPersonas.Nro_Documento) ON NORQ.Consumo.Nro_Documento = NORQ.MBeneficiarios.Nro_Documento AND "
    "NORQ.Consumo.Tipo_Documento = NORQ.MBeneficiarios.Tipo_Documento AND NORQ.Consumo.Nro_Documento = "
    "NORQ.MPersonas.Nro_Documento AND NORQ.Consumo.Tipo_Documento = NORQ.MPersonas.Tipo_Documento "
    "LEFT OUTER JOIN NORQ.TNomenc ON NORQ.Consumo.Cod_Practica = NORQ.TNomenc.Cod_Practi "
    "LEFT OUTER JOIN NORQ.TObraSoc ON NORQ.Consumo.Cod_ObraSocial = NORQ.TObraSoc.Codigo "
    "LEFT OUTER JOIN NORQ.MMedicos ON NORQ.Consumo.Cod_MedPres = NORQ.MMedicos.Matricula "
    "WHERE     (0 = 1)");

} // namespace

frmAutPrac::Paso& frmAutPrac::buscaBeneficiario()
{
    static Paso p;
    return p;
}

frmAutPrac::Paso& frmAutPrac::alertaBeneficiario()
{
    static Paso p;
    return p;
}

frmAutPrac::Paso& frmAutPrac::cargaOrden()
{
    static Paso p;
    return p;
}

frmAutPrac::Paso& frmAutPrac::autoriza()
{
    static Paso p;
    return p;
}

frmAutPrac::~frmAutPrac() = default;

int frmAutPrac::parametro(const QString& clave) const
{
    return static_cast<int>(vb::Val(obraSocial_.parametro(clave)));
}

void frmAutPrac::instalaObraSocial()
{
    prdInstalaObraSocial(obraSocial_);
    Estado& e = estado();
    e.gFormActual = this;
    e.gLtwActual = ltwAutorizacion;
}

void frmAutPrac::conectaCampos()
{
    for (std::size_t i = 0; i < txtCampos.size(); ++i) {
        const int k = static_cast<int>(i);
        connect(txtCampos[i], &QLineEdit::textChanged, this, [this, k] { txtCampos_Change(k); });
        txtCampos[i]->installEventFilter(this);
    }
    installEventFilter(this);
    connect(Timer, &QTimer::timeout, this, &frmAutPrac::Timer_Timer);
    // A typed code is chosen once, when the typing is done.
    EleccionTecleada::conecta(CboOS, [this] { CboOS_Click(); });
    conectaLupa(cmdBusMatEf, txtCampos[0], [this] { cmdBusMatEf_Click(); });
    conectaLupa(cmdBusMatPre, txtCampos[1], [this] { cmdBusMatPre_Click(); });
    conectaLupa(cmdBusBenef, txtCampos[3], [this] { cmdBusBenef_Click(); });
    connect(cmdAlerta, &QPushButton::clicked, this, &frmAutPrac::cmdAlerta_Click);
    conectaLupa(cmdBusPractica, txtCampos[4], [this] { cmdBusPractica_Click(); });
    conectaLupa(cmdBusDiag, txtCampos[34], [this] { cmdBusDiag_Click(); });
    connect(cmdControl[0], &QPushButton::clicked, this, [this] { cmdControl_Click(0); });
    connect(cmdControl[1], &QPushButton::clicked, this, [this] { cmdControl_Click(1); });
    connect(cmdAutoriza, &QPushButton::clicked, this, &frmAutPrac::cmdAutoriza_Click);
    connect(cmdSalir[0], &QPushButton::clicked, this, [this] { cmdSalir_Click(0); });
    connect(cmdSalir[1], &QPushButton::clicked, this, [this] { cmdSalir_Click(1); });
    // A line picked with the keys is loaded as a click loads it: "&Modifica" then changes that one.
    const auto eligeLinea = [this](QTreeWidgetItem* item) {
        ltwAutorizacion_ItemClick(ltwAutorizacion->indexOfTopLevelItem(item));
    };
    connect(ltwAutorizacion, &QTreeWidget::itemClicked, this, eligeLinea);
    connect(ltwAutorizacion, &ListView::itemPickedByKey, this, eligeLinea);
    // Leaving a field validates it, unless the focus goes to a button that does not validate.
    for (QPushButton* b : cmdSalir)
        b->setFocusPolicy(Qt::NoFocus);
}

void frmAutPrac::Form_Load()
{
    Estado& e = estado();
    paso([&] {
        e.gFormActual = this;
        preparaEntrada(e.gFechaServidor.addYears(-30), e.gFechaServidor.addYears(1));
        for (QLineEdit* t : txtCampos)
            if (t->isVisibleTo(this) && !t->isReadOnly())
                adjuntaCaja(t, clsTextBox::Foco);
    });
    paso([&] {
        desktop::marco(this)->move(0, 0);
        lblTitulo->setText(NoConvSN == QLatin1String("S")
                               ? QStringLiteral("Solicitud  Autorización de Prácticas NO Convenidas")
                               : QStringLiteral("Solicitud  Autorización de Prácticas Ambulatorias"));
    });
    paso([&] {
        vaciaListaAdjuntos();
        marcoAdjuntos->carga();
        e.gConexion = e.gConexionOS;
    });
    paso([&] {
        politica_ = politica::frmAutPrac(NoConvSN == QLatin1String("S"));
        llenaObrasSociales(CboOS, politica_);
    });
    paso([&] {
        desktop::dimensionaMarco(this, 11700, 8000);
        e.gFormActual = this;
        prdLimpiaControles();
        ltwAutorizacion->clear();
        limpiaEtiquetas();
    });
    paso([&] {
        if (CboOS->count() == 1) {
            CboOS->setCurrentIndex(0);
            prdSeleccionaObraSocial();
            focusNextChild();
        }
    });
    // The deferred start follows the whole load: the insurer choice above yields to events while
    // its look-ups read, and a start run in between would have its focus moved on by the load.
    Timer->start();
}

void frmAutPrac::limpiaEtiquetas()
{
    // A kept window shows nothing of its previous request: the labels no Tag clears, the insurer's
    // logo and the alert.
    for (QLabel* l : lblDatos)
        if (l)
            l->clear();
    LblCoseguro->clear();
    lblMensaje->clear();
    PicObSoc->clear();
    txtCoseguro->clear();
    cmdAlerta->setVisible(false);
}

void frmAutPrac::armaGrilla()
{
    prdLlenaLTW(kPlantillaGrilla, 4, QStringLiteral("consumo"), QStringLiteral("con"), QStringLiteral("JSon"),
                QStringLiteral("TNomenc"), QStringLiteral("busdiagnostico"));
}

void frmAutPrac::Timer_Timer()
{
    Timer->stop();
    instalaObraSocial();
    Estado& e = estado();
    paso([&] { armaGrilla(); });
    FraCabe->setEnabled(true);
    if (ModificaSn) {
        paso([&] {
            if (cargaOrden())
                cargaOrden()(*this);
        });
        lblMensaje->setVisible(true);
        lbltitMensaje->setVisible(true);
        if (cmdAutoriza->isVisible())
            cmdAutoriza->setFocus();
    } else {
        // Nothing of an order reopened in an earlier opening (its row id in the Tag). The operator's
        // own registration is looked up by the insurer choice: the physicians are in the insurer's
        // database.
        vuelveASolicitudNueva();
    }
    txtoperador->setText(QString::number(e.OperadorSesion.gOperadoresID));
    if (CboOS->isVisible())
        CboOS->setFocus();
}

void frmAutPrac::valoresNuevos()
{
    const Estado& e = estado();
    const QString hoy = e.gFechaServidor.date().toString(QStringLiteral("dd/MM/yyyy"));
    txtCpoFecha->setText(hoy);
    txtCampos[7]->setText(hoy);
    const Operador& op = e.OperadorSesion;
    txtCampos[26]->setText(QString::number(op.gSucursal));
    txtCampos[36]->setText(QString::number(op.gAgencia));
    txtCampos[27]->setText(QStringLiteral("0"));
    txtCampos[28]->setText(QString::number(op.gIdInstitucion));
}

void frmAutPrac::vuelveASolicitudNueva()
{
    ModificaSn = false;
    NroOrden = 0;
    fijaTag(this, QStringLiteral("Consumo;0"));
    txtCampos[6]->clear();
    lblMensaje->clear();
    lblMensaje->setVisible(false);
    lbltitMensaje->setVisible(false);
    paso([&] { valoresNuevos(); });
}

void frmAutPrac::Form_Unload()
{
    sueltaObraSocial(marcoAdjuntos);
}

void frmAutPrac::txtCampos_Change(int index)
{
    // A code typed over a looked-up one has no name, nor anything looked up with it, until its look-up
    // runs: on a reopened order too.
    if (index == 0 || index == 1 || index == 4 || index == 34) {
        lblDatos[static_cast<std::size_t>(index)]->clear();
        return;
    }
    auto limpia = [this](std::initializer_list<int> campos) {
        for (int i : campos)
            txtCampos[static_cast<std::size_t>(i)]->clear();
    };
    switch (index) {
    case 2:
        lblDatos[2]->clear();
        PicObSoc->clear();
        limpia({3, 35});
        break;
    case 3:
        olvidaBeneficiario();
        break;
    case 5:
        if (entrada_)
            entrada_->Integer_Pos(txtCampos[5]);
        break;
    default:
        break;
    }
}

void frmAutPrac::olvidaBeneficiario()
{
    documentoBuscado_.clear();
    for (int i : {8, 10, 11, 13, 15, 29, 33, 42})
        txtCampos[static_cast<std::size_t>(i)]->clear();
    for (int i : {3, 5, 6, 7, 8, 9, 10, 11, 12})
        lblDatos[static_cast<std::size_t>(i)]->clear();
    // The notices the checks show only when they have something to say.
    for (int i : {8, 9, 11})
        lblDatos[static_cast<std::size_t>(i)]->setVisible(false);
    LblCoseguro->clear();
    cmdAlerta->setVisible(false);
    EnCarenciaSN = false;
    MaxDiasCarencia = 0;
    DiasDesdeCarencia = 0;
    SinCargoSN = false;
    CobraCoseguroSN = true;
    MedicoFamilia = 0;
    Cod_PlanCos = 0;
    FechaHasta_PlanCos = {};
}

void frmAutPrac::txtCampos_KeyPress(int index)
{
    switch (index) {
    case 0:
        cmdBusMatEf_Click();
        return;
    case 1:
        cmdBusMatPre_Click();
        return;
    case 3:
        cmdBusBenef_Click();
        return;
    case 4:
        cmdBusPractica_Click();
        return;
    default:
        break;
    }
    if (index == 5 && estado().gAdmiteAdj == 1) {
        txtCampos[34]->setFocus();
    } else if (index == 5 || index == 6 || index == 40) {
        focusNextChild();
    } else if (index == 34) {
        cmdBusDiag_Click();
    }
}

bool frmAutPrac::txtCampos_Validate(int index)
{
    try {
        QLineEdit* campo = txtCampos[static_cast<std::size_t>(index)];
        const bool codigo = index == 0 || index == 1 || index == 4 || index == 34;
        // "Ingresa"/"Modifica" and "Autoriza" look the codes up themselves (codigosBuscados): a
        // look-up here would run inside the press and lose the click.
        if (codigo && (destinoDeSalida() == cmdControl[0] || destinoDeSalida() == cmdAutoriza))
            return true;
        // A code is named in the insurer's database: before one is chosen nothing is looked up nor
        // refused.
        if (codigo && !sinCodigo(campo->text()) &&
            lblDatos[static_cast<std::size_t>(index)]->text().isEmpty() && !conObraSocial())
            return true;
        // A practice typed is looked up on leaving; another code only where its look-up was given up
        // (it never ended, so its name is still to come).
        if (index == 4 && !campo->text().isEmpty() && lblDatos[4]->text().isEmpty())
            buscaPracticaSinFoco();
        else if (codigo && !sinCodigo(campo->text()) &&
                 lblDatos[static_cast<std::size_t>(index)]->text().isEmpty() && cajaAbandonada(campo))
            buscaCodigoSinFoco(index);
        if (codigo && !sinCodigo(campo->text()) && lblDatos[static_cast<std::size_t>(index)]->text().isEmpty())
            return rechazaCodigo(campo);
        if (index == 5 && vb::Val(campo->text()) > 5) {
            desktop::msgBox(campo->toolTip(), desktop::Buttons::OK, desktop::Icon::Critical,
                            QStringLiteral("Error en Validación"));
            return false;
        }
    } catch (const vb::Error&) {
    } catch (const std::exception&) {
    }
    return true;
}

bool frmAutPrac::eventFilter(QObject* objeto, QEvent* evento)
{
    // The close and clear buttons do not validate the field being left.
    return filtraCampos(objeto, evento, txtCampos, cmdSalir) || QWidget::eventFilter(objeto, evento);
}

bool frmAutPrac::hayPedido() const
{
    return ltwAutorizacion->topLevelItemCount() > 0 || !txtCampos[3]->text().trimmed().isEmpty() ||
           !txtCampos[4]->text().trimmed().isEmpty();
}

bool frmAutPrac::codigosBuscados()
{
    instalaObraSocial();
    return buscaCodigos({{txtCampos[0], lblDatos[0], [this] { buscaCodigoSinFoco(0); }},
                         {txtCampos[1], lblDatos[1], [this] { buscaCodigoSinFoco(1); }},
                         {txtCampos[4], lblDatos[4], [this] { buscaCodigoSinFoco(4); }},
                         {txtCampos[34], lblDatos[34], [this] { buscaCodigoSinFoco(34); }}});
}

void frmAutPrac::buscaCodigoSinFoco(int index)
{
    instalaObraSocial();
    switch (index) {
    case 0:
    case 1:
        buscaMedico(index, false);
        break;
    case 4:
        buscaPracticaSinFoco();
        break;
    case 34:
        buscaDiagnostico();
        break;
    default:
        break;
    }
}

void frmAutPrac::aceptaBeneficiario()
{
    documentoBuscado_ = txtCampos[3]->text().trimmed();
}

bool frmAutPrac::beneficiarioDelDocumento()
{
    return beneficiarioBuscado(txtCampos[3], lblDatos[3]);
}

bool frmAutPrac::lineasDeLaCabecera()
{
    // Each line was decided for the header it was entered with, and is stored with it: a header
    // changed since is not what the lines hold. "Modifica" decides a line again for the header shown.
    struct Dato {
        const char* columna;
        int caja;
        int foco;
        const char* nombre;
    };
    static constexpr Dato kDatos[] = {{"Tipo_Documento", 8, 3, "Beneficiario"}, {"Nro_Documento", 3, 3, "Beneficiario"},
                                      {"Cod_Plan", 11, 3, "Plan"},              {"Cod_MedEfec", 0, 0, "Efector"},
                                      {"Cod_MedPres", 1, 1, "Prescriptor"}};
    instalaObraSocial();
    for (int fila = 1; fila <= ltwAutorizacion->topLevelItemCount(); ++fila)
        for (const Dato& d : kDatos) {
            const QString cabecera = txtCampos[static_cast<std::size_t>(d.caja)]->text();
            if (mismoCodigo(fncValorLtw(QString::fromLatin1(d.columna), fila).toString(), cabecera))
                continue;
            desktop::msgBox(QStringLiteral("Las prácticas de la grilla se cargaron con otro %1.\n"
                                           "Modifique cada práctica o vuelva a buscar el %1 con que se cargaron.")
                                .arg(QString::fromLatin1(d.nombre)),
                            desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Error en Carga"));
            txtCampos[static_cast<std::size_t>(d.foco)]->setFocus();
            return false;
        }
    return true;
}

void frmAutPrac::cmdSalir_Click(int index)
{
    if (index == 0) {
        cierra();
        return;
    }
    instalaObraSocial();
    prdLimpiaForm();
    txtCampos[3]->setFocus();
}

void frmAutPrac::prdLimpiaForm()
{
    FraCabe->setEnabled(true);
    marcoAdjuntos->vacia();
    LblCoseguro->clear();
    for (int i : {3, 0, 1, 4, 5, 34, 40})
        txtCampos[static_cast<std::size_t>(i)]->clear();
    // An empty document box has no Change to clear what a look-up left.
    olvidaBeneficiario();
    // The order just stored left its number here: the next request's lines have none until they are
    // stored (a reopened order keeps its own).
    if (!ModificaSn)
        txtCampos[6]->clear();
    txtCoseguro->clear();
    // Shown again as the window opens: an insurer whose co-payments hid it may be the one left.
    txtCoseguro->setVisible(true);
    ltwAutorizacion->clear();
    cmdControl[0]->setText(QStringLiteral("&Ingresa"));
    cmdControl[0]->setEnabled(true);
    cmdControl[1]->setEnabled(false);
}

void frmAutPrac::cmdBusBenef_Click()
{
    instalaObraSocial();
    if (buscaBeneficiario())
        unaSolaVez(cmdBusBenef, [this] { buscaBeneficiario()(*this); });
}

void frmAutPrac::cmdAlerta_Click()
{
    instalaObraSocial();
    if (alertaBeneficiario())
        alertaBeneficiario()(*this);
}

void frmAutPrac::cmdAutoriza_Click()
{
    instalaObraSocial();
    if (autoriza())
        autoriza()(*this);
}

} // namespace q
