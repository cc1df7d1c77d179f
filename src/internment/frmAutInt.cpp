// frmAutInt: opening, the urgency options, the entry boxes' events, keys, the alert, the reopening
// of an order, clearing and closing.
#include "internment/frmAutInt.h"

#include "binding/Campos.h"
#include "binding/Combos.h"
#include "binding/Controles.h"
#include "binding/Registro.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "remote/Adjuntos.h"
#include "remote/MarcoAdjuntos.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "ui/EleccionTecleada.h"
#include "ui/clsTextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace q {

namespace {

QString textoFecha(const QDateTime& d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

frmAutInt::frmAutInt(QWidget* parent) : VentanaSolicitud(parent)
{
    setWindowTitle(QStringLiteral("Internación"));
    setWindowFlags(desktop::sinCajaDeControl);
    desktop::fijaBorde(this);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xEA, 0xE6, 0xD5));
    setPalette(fondo);
    fijaTag(this, QStringLiteral("Consumo;0"));
    creaControles();
    conectaCampos();
    fijaAlto(kAltoCorto);
}

frmAutInt::~frmAutInt() = default;

void frmAutInt::instalaObraSocial()
{
    prdInstalaObraSocial(obraSocial_);
    estado().gFormActual = this;
}

void frmAutInt::fijaAlto(int alto)
{
    altoTwips_ = alto;
    desktop::dimensionaMarco(this, 10185, alto);
    marcoAdjuntos->setVisible(alto == kAltoAdjuntos);
}

void frmAutInt::conectaCampos()
{
    for (std::size_t i = 0; i < txtCampos.size(); ++i) {
        if (!txtCampos[i])
            continue;
        const int k = static_cast<int>(i);
        connect(txtCampos[i], &QLineEdit::textChanged, this, [this, k] { txtCampos_Change(k); });
        txtCampos[i]->installEventFilter(this);
    }
    installEventFilter(this);
    // A typed code is chosen once, when the typing is done.
    EleccionTecleada::conecta(CboOS, [this] { CboOS_Click(); });
    connect(OptUrg[1], &QRadioButton::clicked, this, [this] { OptUrg_Click(1); });
    connect(OptUrg[2], &QRadioButton::clicked, this, [this] { OptUrg_Click(2); });
    // The urgency is one stop of the keyboard's way through the window: Tab (and Enter in the
    // admission date) reaches the option selected, Left and Right pick the other, Up and Down go on.
    // With neither selected (a reopened order that stored none) the first takes the stop, so the
    // urgency can still be given by keyboard.
    const auto paradas = [this] {
        const bool ninguna = !OptUrg[1]->isChecked() && !OptUrg[2]->isChecked();
        for (QRadioButton* opcion : {OptUrg[1], OptUrg[2]})
            opcion->setFocusPolicy(opcion->isChecked() || (ninguna && opcion == OptUrg[1]) ? Qt::StrongFocus
                                                                                          : Qt::ClickFocus);
    };
    paradas();
    for (QRadioButton* opcion : {OptUrg[1], OptUrg[2]}) {
        opcion->installEventFilter(this);
        connect(opcion, &QRadioButton::toggled, this, paradas);
    }
    conectaLupa(cmdBusBenef, txtCampos[3], [this] { cmdBusBenef_Click(); });
    conectaLupa(cmdBusPlan, txtCampos[7], [this] { cmdBusPlan_Click(); });
    conectaLupa(cmdBusMatEf, txtCampos[0], [this] { cmdBusMatEf_Click(); });
    conectaLupa(cmdBusMatPre, txtCampos[1], [this] { cmdBusMatPre_Click(); });
    conectaLupa(cmdBusPractica, txtCampos[4], [this] { cmdBusPractica_Click(); });
    conectaLupa(cmdBusTipoInt, txtCampos[10], [this] { cmdBusTipoInt_Click(); });
    conectaLupa(cmdBusDiag, txtCampos[11], [this] { cmdBusDiag_Click(); });
    conectaLupa(cmdBusPiso, txtCampos[12], [this] { cmdBusPiso_Click(); });
    connect(cmdAlerta, &QPushButton::clicked, this, &frmAutInt::cmdAlerta_Click);
    connect(cmdAutoriza, &QPushButton::clicked, this, &frmAutInt::cmdAutoriza_Click);
    connect(cmdSalir[0], &QPushButton::clicked, this, [this] { cmdSalir_Click(0); });
}

void frmAutInt::Form_Load()
{
    Estado& e = estado();
    paso([&] {
        e.gFormActual = this;
        e.gConexion = e.gConexionOS;
        fechaMax_ = e.gFechaServidor;
        preparaEntrada(e.gFechaServidor.addDays(-30), fechaMax_);
        for (QLineEdit* t : txtCampos)
            if (t && t->isVisibleTo(this) && t->isEnabled())
                adjuntaCaja(t, t == txtCampos[8] ? clsTextBox::Foco | clsTextBox::Fecha : clsTextBox::Foco);
    });
    paso([&] {
        // The pending attachments belong to no request yet.
        vaciaListaAdjuntos();
        marcoAdjuntos->carga();
    });
    paso([&] {
        llenaObrasSociales(CboOS, politica::frmAutInt());
    });
    paso([&] {
        e.gFormActual = this;
        prdLimpiaControles();
        // Nothing of the previous opening's request: its row, the labels no Tag clears, the logo, the
        // alert.
        fijaTag(this, QStringLiteral("Consumo;0"));
        for (QLabel* l : lblDatos)
            l->clear();
        PicObSoc->clear();
        cmdAlerta->setVisible(false);
        desktop::marco(this)->move(0, 0);
        fijaAlto(kAltoCorto);
    });
    if (ModificaSn) {
        paso([&] { prdCargaOrden(); });
        lblMensaje->setVisible(true);
        lbltitMensaje->setVisible(true);
        return;
    }
    lblMensaje->setVisible(false);
    lbltitMensaje->setVisible(false);
    paso([&] { valoresNuevos(); });
    paso([&] {
        // The default practice as every other step writes it (the beneficiary's look-up, the
        // submission, the clearing after it): the code of the practice list, not its number.
        txtCampos[4]->setText(QStringLiteral("43.01.01"));
        e.gTramos = fncValEntero(fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                               QStringLiteral(" (NombreCpo = 'Tramos')")));
    });
    // A new request starts at the insurer, as the ambulatory one does; given once the frame has been
    // activated, which otherwise leaves the window without a focus and its keys to the menu bar.
    QTimer::singleShot(0, CboOS, [this] {
        if (CboOS->isVisible() && !isAncestorOf(QApplication::focusWidget()))
            CboOS->setFocus(Qt::OtherFocusReason);
    });
}

void frmAutInt::valoresNuevos()
{
    const Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    txtCpoFecha->setText(textoFecha(e.gFechaServidor));
    txtCampos[14]->setText(textoFecha(e.gFechaServidor));
    txtCampos[19]->setText(QString::number(op.gSucursal));
    txtCampos[20]->setText(QStringLiteral("1"));
    txtCampos[17]->setText(QStringLiteral("1"));
    txtCampos[15]->setText(QStringLiteral("0"));
    txtoperador->setText(QString::number(op.gOperadoresID));
    txtNroIngreso->setText(QString::number(op.gIdInstitucion));
}

void frmAutInt::Form_Unload()
{
    sueltaObraSocial(marcoAdjuntos);
}

void frmAutInt::OptUrg_Click(int index)
{
    const Estado& e = estado();
    if (!OptUrg[static_cast<std::size_t>(index)]->isChecked())
        OptUrg[static_cast<std::size_t>(index)]->setChecked(true);
    if (index == 2) {
        txtCampos[8]->setText(textoFecha(e.gFechaServidor));
        fechaMax_ = e.gFechaServidor;
    } else {
        const int codigo = CboOS->currentIndex() < 0 ? 0 : CboOS->currentData().toInt();
        fechaMax_ = e.gFechaServidor.addDays(codigo == 20 ? 30 : 15);
    }
    if (entrada_) {
        entrada_->setFechaMin(e.gFechaServidor.addDays(-30));
        entrada_->setFechaMax(fechaMax_);
    }
}

void frmAutInt::txtCampos_Change(int index)
{
    Estado& e = estado();
    e.gFormActual = this;
    switch (index) {
    case 0:
    case 1:
    case 2:
        lblDatos[static_cast<std::size_t>(index)]->clear();
        break;
    case 3:
        // Another document is nobody yet: nothing of the beneficiary shown before stays with it.
        documentoBuscado_.clear();
        for (int i : {9, 24, 7})
            txtCampos[static_cast<std::size_t>(i)]->clear();
        for (int i : {3, 7, 9, 10, 11, 12})
            lblDatos[static_cast<std::size_t>(i)]->clear();
        lblDatos[11]->setVisible(false);
        cmdAlerta->setVisible(false);
        TextoAlerta.clear();
        MensajeCobertura.clear();
        break;
    // A code typed over a looked-up one has no description until its look-up runs, nor what came
    // with it: the practice's own codes, the type's diagnosis flag.
    case 4:
        lblDatos[4]->clear();
        txtCampos[23]->clear();
        txtCampos[39]->clear();
        break;
    case 10:
        lblDatos[5]->clear();
        txtCampos[26]->clear();
        break;
    case 7:
        lblDatos[7]->clear();
        break;
    case 11:
        lblDatos[6]->clear();
        break;
    case 12:
        lblDatos[8]->clear();
        break;
    case 8:
        if (entrada_)
            entrada_->MaskedText(txtCampos[8], clsTextBox::kMascaraFecha);
        break;
    default:
        break;
    }
}

void frmAutInt::txtCampos_KeyPress(int index)
{
    switch (index) {
    case 0:
        cmdBusMatEf_Click();
        break;
    case 1:
        cmdBusMatPre_Click();
        break;
    case 3:
        cmdBusBenef_Click();
        break;
    case 4:
        cmdBusPractica_Click();
        break;
    case 7:
        cmdBusPlan_Click();
        break;
    case 10:
        cmdBusTipoInt_Click();
        break;
    case 11:
        cmdBusDiag_Click();
        break;
    case 12:
        cmdBusPiso_Click();
        break;
    case 5:
    case 8:
    case 13:
        // A real Tab: leaving the box goes through its checks (the admission date's) as Tab does.
        QCoreApplication::postEvent(txtCampos[static_cast<std::size_t>(index)],
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        break;
    default:
        break;
    }
}

bool frmAutInt::txtCampos_Validate(int index)
{
    try {
        if (index != 0 && index != 1 && index != 4)
            return true;
        QLineEdit* caja = txtCampos[static_cast<std::size_t>(index)];
        auto sinDescripcion = [&] {
            return !caja->text().trimmed().isEmpty() &&
                   lblDatos[static_cast<std::size_t>(index)]->text().trimmed().isEmpty();
        };
        // A code is named in the insurer's database: before one is chosen nothing is looked up nor
        // refused ("&Autoriza" asks for the insurer itself).
        if (sinDescripcion() && (destinoDeSalida() == cmdAutoriza ? !obraSocial_.elegida : !conObraSocial()))
            return true;
        // A practice is looked up on leaving; a physician only where its look-up was given up (it
        // never ended, so its name is still to come).
        if (index == 4 && sinDescripcion())
            cmdBusPractica_Click();
        else if (sinDescripcion() && cajaAbandonada(caja))
            buscaMedicoDe(index);
        if (sinDescripcion())
            return rechazaCodigo(caja);
    } catch (const vb::Error&) {
    } catch (const std::exception&) {
    }
    return true;
}

bool frmAutInt::eventFilter(QObject* objeto, QEvent* evento)
{
    if ((objeto == OptUrg[1] || objeto == OptUrg[2]) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            focusNextPrevChild(tecla == Qt::Key_Down);
            return true;
        }
    }
    // Only boxes 0, 1 and 4 have checks (box 8 is checked by the input helper); the exit button does
    // not validate.
    return filtraCampos(objeto, evento, txtCampos, cmdSalir) || QWidget::eventFilter(objeto, evento);
}

bool frmAutInt::hayPedido() const
{
    // What the operator types (the practice and the date come filled).
    for (int i : {3, 0, 1, 5, 11, 13})
        if (!txtCampos[static_cast<std::size_t>(i)]->text().trimmed().isEmpty())
            return true;
    return false;
}

void frmAutInt::cmdSalir_Click(int index)
{
    if (index == 0)
        cierra();
}

void frmAutInt::prdMuestraAlerta()
{
    paso([&] {
        desktop::msgBox(TextoAlerta + QStringLiteral("\r\n"), desktop::Buttons::OK, desktop::Icon::Critical,
                        QStringLiteral("Alerta de Beneficiarios"));
    });
    cmdAlerta->setVisible(true);
}

void frmAutInt::cmdAlerta_Click()
{
    instalaObraSocial();
    bool fallo = false;
    const QVariant alerta = fncBuscaValor(
        QStringLiteral("RAlertas"), QStringLiteral("Alerta"),
        QStringLiteral(" (Tipo_Documento = ? ) AND (Nro_Documento = ?) "), {},
        {static_cast<qlonglong>(vb::Val(txtCampos[9]->text())), static_cast<qlonglong>(vb::Val(txtCampos[3]->text()))},
        fallo);
    if (fallo) {
        desktop::msgBox(estado().gErrTexto, desktop::Buttons::OK, desktop::Icon::Critical);
        return;
    }
    TextoAlerta = fncNulo(alerta, false).toString();
    if (!TextoAlerta.trimmed().isEmpty())
        prdMuestraAlerta();
}

void frmAutInt::prdCargaOrden()
{
    // The insurer first, the one the list that reopens the order chose: its choice empties the boxes
    // and sets up its database, and the order is read there only. An insurer the combo does not offer,
    // or whose choice is refused, leaves the window without one: nothing is read and nothing can be
    // stored.
    prdPosCombo(CboOS, QString::number(ObraSoc));
    if (CboOS->currentIndex() < 0 || CboOS->currentData().toInt() != ObraSoc)
        return;
    CboOS_Click();
    if (!obraSocial_.elegida)
        return;
    instalaObraSocial();
    const int id = fncValEntero(fncNulo(fncBuscaValor(QStringLiteral("Consumo"), QStringLiteral("Consumo_ID"),
                                                      QStringLiteral(" (Nro_Orden = ?)"), {}, {NroOrden}),
                                        true));
    if (id == 0)
        return;
    // The order shows what it holds and nothing the insurer choice put in for a new request (the
    // operator as both physicians, today's admission, "Urgencia"): a Null leaves a box as it is.
    for (int caja : {0, 1, 8})
        txtCampos[static_cast<std::size_t>(caja)]->clear();
    for (int etiqueta : {0, 1})
        lblDatos[static_cast<std::size_t>(etiqueta)]->clear();
    for (QRadioButton* opcion : {OptUrg[1], OptUrg[2]}) {
        opcion->setAutoExclusive(false);
        opcion->setChecked(false);
        opcion->setAutoExclusive(true);
    }
    prdCargaRegistro(QStringLiteral("Consumo"), QStringLiteral("Consumo_ID"), id, {});
    fijaTag(this, QStringLiteral("Consumo;%1").arg(id));
    // What the order stored stays: the beneficiary's look-up starts a request of its own (practice,
    // type, admission date) and the practice's look-up writes a type of its own, so the stored values
    // go back after each look-up, and the next one looks up the order's own code. A practice or type
    // left without its description would be replaced by the default one on submission.
    const std::pair<int, QString> guardados[] = {
        {8, txtCampos[8]->text()}, {4, txtCampos[4]->text()}, {10, txtCampos[10]->text()}};
    const auto reponGuardados = [&] {
        for (const auto& [caja, guardado] : guardados)
            if (txtCampos[static_cast<std::size_t>(caja)]->text() != guardado)
                txtCampos[static_cast<std::size_t>(caja)]->setText(guardado);
    };
    if (!txtCampos[2]->text().trimmed().isEmpty()) {
        cmdBusBenef_Click();
        reponGuardados();
        const std::pair<int, void (frmAutInt::*)()> busquedas[] = {{0, &frmAutInt::cmdBusMatEf_Click},
                                                                   {1, &frmAutInt::cmdBusMatPre_Click},
                                                                   {11, &frmAutInt::cmdBusDiag_Click},
                                                                   {4, &frmAutInt::cmdBusPractica_Click},
                                                                   {10, &frmAutInt::cmdBusTipoInt_Click},
                                                                   {12, &frmAutInt::cmdBusPiso_Click}};
        for (const auto& [caja, busca] : busquedas) {
            if (vb::Val(txtCampos[static_cast<std::size_t>(caja)]->text().trimmed()) > 0)
                (this->*busca)();
            reponGuardados();
        }
    }
    fechaIngresoCargada_ = guardados[0].second;
    instalaObraSocial();
    lblMensaje->setText(
        fncNulo(fncBuscaValor(QStringLiteral("TMensajes"), QStringLiteral("Mensaje_Auditor2"),
                              QStringLiteral(" (Nro_Orden = ?)"), {}, {NroOrden}),
                false)
            .toString());
}

} // namespace q
