// frmAutInt: the beneficiary of the request and its submission.
#include "internment/frmAutInt.h"

#include "ambulatory/Beneficiario.h"
#include "ambulatory/ElegibilidadInternacion.h"
#include "ambulatory/Solicitud.h"
#include "binding/Campos.h"
#include "binding/Controles.h"
#include "binding/Registro.h"
#include "orders/Adjuntos.h"
#include "orders/CambiosEstado.h"
#include "orders/GrabaInternacion.h"
#include "orders/Orden.h"
#include "remote/MarcoAdjuntos.h"
#include "remote/Servicios.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/FechaServidor.h"
#include "startup/Login.h"
#include "startup/frmEsperando.h"
#include "startup/mmain00.h"
#include "ui/clsTextBox.h"
#include "ui/frmMsj.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>

namespace q {

namespace {

using desktop::Buttons;
using desktop::Icon;

QString textoFecha(const QDateTime& d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }

void enfoca(QLineEdit* caja)
{
    if (caja->isVisible())
        caja->setFocus();
}

} // namespace

void frmAutInt::cmdBusBenef_Click()
{
    instalaObraSocial();
    // A vb::Error from the look-up is shown in a box here instead of leaving the slot.
    unaSolaVez(cmdBusBenef, [this] {
        try {
            buscaBeneficiario();
        } catch (const vb::Error& err) {
            desktop::msgBox(err.description(), Buttons::OK, Icon::Critical,
                            QStringLiteral("Búsqueda de Beneficiarios"));
        }
    });
}

void frmAutInt::buscaBeneficiario()
{
    // The previous look-up's traces are cleared first. documentoBuscado_ is set again only on an
    // Identificado outcome or an accepted Encontrado, so a failed look-up leaves no document
    // recorded as looked up.
    documentoBuscado_.clear();
    TextoAlerta.clear();
    MensajeCobertura.clear();
    cmdAlerta->hide();
    // Code 0 when no item is chosen; the internal number is read with vb::Val from box 25.
    const ObraSocialBenef os{CboOS->currentIndex() < 0 ? 0 : CboOS->currentData().toInt(), txtCampos[2]->text(),
                             lblDatos[2]->text(), static_cast<int>(vb::Val(txtCampos[25]->text())), fechaServidorTxt_};
    const ResultadoBenef r = fncBuscaBeneficiario(os, txtCampos[3]->text(), VentanaBenef::Internacion);
    const Beneficiario& b = r.datos;
    switch (r.desenlace) {
    case Desenlace::SinObraSocial:
        CboOS->setFocus();
        return;
    case Desenlace::TextoCorto:
        txtCampos[3]->setFocus();
        return;
    case Desenlace::SinCambios:
        return;
    // A rejected beneficiary loses the typed document but keeps whatever the labels showed.
    case Desenlace::Rechazado:
        txtCampos[3]->clear();
        return;
    case Desenlace::NoEncontrado:
        // Clears what an earlier beneficiary left in the credential, family doctor and notice
        // labels, and the age.
        for (int i : {9, 11, 10})
            lblDatos[static_cast<std::size_t>(i)]->clear();
        txtCampos[24]->clear();
        txtCampos[3]->setFocus();
        return;
    case Desenlace::Identificado:
        // Insurer 23's service: the typed text stays in the document box, no checks follow.
        txtCampos[9]->setText(b.Tipo_Documento);
        lblDatos[3]->setText(b.Nombre_RSocial);
        txtCampos[7]->setText(b.Cod_Plan);
        lblDatos[7]->setText(b.DesPlan);
        txtCampos[24]->clear();
        documentoBuscado_ = txtCampos[3]->text().trimmed();
        txtCampos[0]->setFocus();
        return;
    case Desenlace::Encontrado:
        // The document first: its change empties the name, written again below.
        txtCampos[3]->setText(b.Nro_Documento);
        txtCampos[9]->setText(b.Tipo_Documento);
        lblDatos[3]->setText(b.Nombre_RSocial);
        txtCampos[24]->setText(b.edad);
        txtCampos[7]->setText(b.Cod_Plan);
        lblDatos[7]->setText(b.DesPlan);
        lblDatos[10]->setText(r.fila.fncValorCampo(QStringLiteral("Medico")));
        lblDatos[9]->setText(r.fila.fncValorCampo(QStringLiteral("Credencial")));
        lblDatos[12]->setText(r.fila.fncValorCampo(QStringLiteral("Discapacidad")));
        // Everything written above can still be undone by the eligibility check.
        controlaBeneficiario(r);
        return;
    }
}

void frmAutInt::controlaBeneficiario(const ResultadoBenef& hallado)
{
    // The context is taken from what the boxes hold now, including the plan the look-up just
    // wrote. Messages the check raises are shown in a modal frmMsj.
    ContextoElegibilidadInternacion ctx;
    ctx.codigoObraSocial = obraSocial_.Codigo;
    ctx.nroInterno = static_cast<int>(vb::Val(txtCampos[25]->text()));
    ctx.controlaDeuda = txtCampos[35]->text();
    ctx.fechaServidorTxt = fechaServidorTxt_;
    ctx.Nro_Documento = txtCampos[3]->text();
    ctx.Tipo_Documento = txtCampos[9]->text();
    ctx.Cod_Plan = txtCampos[7]->text();
    ctx.DesPlan = lblDatos[7]->text();
    ctx.ModificaSn = ModificaSn;
    ctx.muestraMensaje = [this](const QString& texto) {
        frmMsj msj(this);
        msj.setMensaje(texto);
        msj.exec();
    };
    const ResultadoElegibilidadInternacion r = fncControlaElegibilidadInternacion(hallado.fila, ctx);

    // These results are applied before the rejection is looked at, so a rejection that clears
    // nothing here keeps the notice and the replaced plan.
    MensajeCobertura = r.MensajeCobertura;
    lblDatos[11]->setText(r.aviso.texto);
    lblDatos[11]->setVisible(r.aviso.visible);
    txtCampos[7]->setText(r.Cod_Plan);
    // An empty date text from the check keeps the one already held.
    if (!r.FechaServidorTxt.isEmpty())
        fechaServidorTxt_ = r.FechaServidorTxt;
    cmdAlerta->setVisible(r.alerta);
    const auto vacia = [this](std::initializer_list<int> cajas, std::initializer_list<int> etiquetas) {
        for (int i : cajas)
            txtCampos[static_cast<std::size_t>(i)]->clear();
        for (int i : etiquetas)
            lblDatos[static_cast<std::size_t>(i)]->clear();
    };
    switch (r.rechazo) {
    case RechazoInternacion::Ninguno:
        // Accepted: the document counts as looked up, the practice comes from the check, and an
        // empty admission date takes the server date.
        documentoBuscado_ = txtCampos[3]->text().trimmed();
        txtCampos[4]->setText(r.Practica);
        if (txtCampos[8]->text().trimmed().isEmpty())
            txtCampos[8]->setText(textoFecha(estado().gFechaServidor));
        enfoca(txtCampos[8]);
        return;
    case RechazoInternacion::Plan:
        // Each kind of rejection empties its own set of boxes and labels. Then all of them hide
        // the alert button, even one the check just showed, and send the focus back to the
        // document box.
        vacia({3, 9, 24, 7}, {9, 11});
        break;
    case RechazoInternacion::Cobertura:
        vacia({3, 8, 11, 13}, {12});
        break;
    case RechazoInternacion::InternacionAbierta:
        vacia({24, 8, 4, 3, 7}, {10, 3, 7, 4, 9, 11});
        break;
    }
    cmdAlerta->hide();
    enfoca(txtCampos[3]);
}

void frmAutInt::cmdAutoriza_Click()
{
    // One request at a time, even from an event one of its steps runs.
    if (enviando_)
        return;
    // The flag is set only after the insurer is installed. Both kinds of error handled below close
    // the waiting window before reporting.
    instalaObraSocial();
    enviando_ = true;
    try {
        autoriza();
    } catch (const vb::Error& err) {
        frmEsperando::cerrar();
        desktop::msgBox(QStringLiteral("se ha producido el siguiente  error: \r\n") + err.description(), Buttons::OK,
                        Icon::Critical, QStringLiteral("Error en grabación"));
    } catch (const std::exception& err) {
        frmEsperando::cerrar();
        desktop::msgBox(QStringLiteral("se ha producido el siguiente  error: \r\n") + QString::fromUtf8(err.what()),
                        Buttons::OK, Icon::Critical, QStringLiteral("Error en grabación"));
    }
    // Cleared after the try, so the next press can submit again once this one has ended, whether
    // normally or by a handled error.
    enviando_ = false;
    // A request that ended (stored, sent or declined) left the window without an insurer: the next
    // one starts at its choice, once the combo is enabled again after the submission.
    if (CboOS->currentIndex() < 0 && CboOS->isVisible())
        CboOS->setFocus();
}

void frmAutInt::autoriza()
{
    Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    // Code 0 when no item is chosen; only 23 goes on line.
    const int codigo = CboOS->currentIndex() < 0 ? 0 : CboOS->currentData().toInt();
    // Captured before the server date is refreshed below; the on-line request is dated with it.
    const QDateTime inicio = e.gFechaServidor;

    txtCpoFecha->setText(textoFecha(inicio));
    txtCampos[14]->setText(textoFecha(inicio));
    txtCampos[19]->setText(QString::number(op.gSucursal));
    txtCampos[27]->setText(QString::number(op.gAgencia));
    // Boxes 20, 17, 21, 22, 28 and 41 are stored as 1 with every request.
    for (int i : {20, 17, 21, 22, 28, 41})
        txtCampos[static_cast<std::size_t>(i)]->setText(QStringLiteral("1"));
    txtoperador->setText(QString::number(op.gOperadoresID));

    if (txtCampos[2]->text().trimmed().isEmpty() || lblDatos[2]->text().trimmed().isEmpty()) {
        desktop::msgBox(QStringLiteral("Seleccione Obra Social"), Buttons::OK, Icon::Information);
        CboOS->setFocus();
        return;
    }
    // The store goes through the insurer's connection.
    e.gConexion = e.gConexionOS;
    // A document that vb::Val reads as 0, empty included, ends the submission with no message.
    if (vb::Val(txtCampos[3]->text().trimmed()) == 0)
        return;
    // The beneficiary shown must be the one of the document in the box: one typed over it, never
    // looked up, would be stored with the previous one's plan and document type, unchecked.
    if (!beneficiarioBuscado(txtCampos[3], lblDatos[3]) || !codigosBuscados())
        return;
    // A type flagged OMS in box 26 cannot go without its clinical diagnosis being found.
    if (vb::Val(txtCampos[26]->text()) == 1 && lblDatos[6]->text().trimmed().isEmpty()) {
        desktop::msgBox(QStringLiteral("Debe ingresar Diagnóstico \r\n"), Buttons::OK, Icon::Critical,
                        QStringLiteral("Brenolia"));
        txtCampos[11]->setFocus();
        return;
    }
    if (txtCampos[4]->text().isEmpty())
        txtCampos[4]->setText(QStringLiteral("43.01.01"));
    // A type of 99, or one whose name is not shown, is stored as type 1.
    if (vb::Val(txtCampos[10]->text().trimmed()) == 99 || lblDatos[5]->text().trimmed().isEmpty())
        txtCampos[10]->setText(QStringLiteral("1"));
    // However box 8 was left, an admission date that is not a date in the accepted window is not
    // stored (an empty box takes the server date below). A reopened order keeps the date it has.
    const bool fechaCargada = ModificaSn && txtCampos[8]->text() == fechaIngresoCargada_;
    // With no entrada_ there is no date check; a true from Cancela means the date was refused.
    if (!fechaCargada && entrada_ && entrada_->Cancela(txtCampos[8], 3)) {
        txtCampos[8]->setFocus();
        return;
    }
    // A modification stores under the reopened order's number; without one it would take a new one.
    if (ModificaSn && codigo != 23 && fncValEntero(txtCampos[16]->text()) == 0) {
        desktop::msgBox(QStringLiteral("La orden a modificar no tiene número: no se grabó."), Buttons::OK,
                        Icon::Critical, QStringLiteral("Error en grabación"));
        return;
    }

    if (desktop::msgBox(QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"), Buttons::YesNo, Icon::Information) !=
        desktop::vbYes) {
        // Answering No clears the whole request rather than only returning to it.
        prdLimpiaSolicitud();
        return;
    }

    // Both objects last until autoriza returns, so they cover the early returns and an error
    // thrown below as well.
    const SolicitudEnCurso enCurso(*this);
    const EsperaEnPanel aviso(QStringLiteral("***Autorizando Internación, Aguarde..."));
    frmEsperando::mostrar(this);
    const QDateTime ahora = fncFechaServidor();
    // When the server gives no valid date, the local date at midnight is used.
    e.gFechaServidor = ahora.isValid() ? ahora : QDateTime(QDate::currentDate(), QTime());
    txtCampos[14]->setText(textoFecha(e.gFechaServidor));
    txtCampos[18]->setText(QStringLiteral("3"));
    if (txtCampos[8]->text().trimmed().isEmpty())
        txtCampos[8]->setText(textoFecha(e.gFechaServidor));
    // A practice typed without its look-up is replaced.
    if (txtCampos[4]->text().trimmed().isEmpty() || lblDatos[4]->text().trimmed().isEmpty())
        txtCampos[4]->setText(QStringLiteral("43.01.01"));
    // Cleared before writing, because grabaInternacion decides success by gErrNro2.
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();

    const bool enLinea = codigo == 23;
    const bool hecho = enLinea ? enviaEnLinea(inicio) : grabaInternacion();
    frmEsperando::cerrar();
    if (!hecho)
        return; // the request stays on screen for another attempt
    // The stamp goes to this window's insurer, whatever the steps above installed.
    instalaObraSocial();
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    // A stored order carries its stamp from the writer; an on-line one is stamped here.
    if (enLinea && !fncGrabaVersion(op.gOperadoresID, e.gNamePuesto, e.gVersion, e.gNroOrden))
        desktop::msgBox(QStringLiteral("No se registró la versión de la orden %1: ").arg(e.gNroOrden) + e.gErrTexto2,
                        Buttons::OK, Icon::Critical, QStringLiteral("Error en grabación"));
    // Only a stored order shows its number here; the on-line answers were already shown by
    // enviaEnLinea.
    if (!enLinea)
        desktop::msgBox(QStringLiteral("Beneficiario: ") + lblDatos[3]->text() + QStringLiteral("\r\n Nro.Orden: ") +
                            QString::number(e.gNroOrden),
                        Buttons::OK, Icon::Information);
    prdLimpiaSolicitud();
}

bool frmAutInt::enviaEnLinea(const QDateTime& fechaInicio)
{
    Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    // Box 15 holds "69" for an on-line request and "0" after the clearing.
    txtCampos[15]->setText(QStringLiteral("69"));
    txtoperador->setText(QString::number(op.gOperadoresID));
    txtCampos[19]->setText(QString::number(op.gSucursal));
    txtCampos[27]->setText(QString::number(op.gAgencia));
    e.gFormActual = this;
    refrescaClaveApi();
    // The bound form is serialised with gFormActual set to this window, and sent together with the
    // insurer's practice code.
    const QString json = fncFormJson(QString(), 0);
    // A single practice line goes out: the insurer's code from box 39, its description and a
    // quantity of 1.
    const SolicitudOnLine s{fechaInicio.date(), e.gCuitPrestador, txtCampos[0]->text(), lblDatos[0]->text(),
                            txtCampos[3]->text(), {{txtCampos[39]->text(), lblDatos[4]->text(), QStringLiteral("1")}}};
    // The body is kept where the caller of the window can read it.
    CuerpoSolicitud = cuerpoSolicitudOnLine(s);
    const RespuestaOnLine r =
        fncEnviaSolicitudOnLine(s, QStringLiteral("norq.OL_JSSolIntOscera"), {json, txtCampos[39]->text()},
                                [this] { instalaObraSocial(); });
    frmEsperando::cerrar();
    switch (r.desenlace) {
    // Only a failed connection or an answer without an evaluation returns false, which keeps the
    // request on screen.
    case DesenlaceOnLine::SinRespuesta:
    case DesenlaceOnLine::SinEvaluacion:
        desktop::msgBox(web::conMotivo(QStringLiteral("Error al conectar al Web Service")), Buttons::OK,
                        Icon::Critical);
        return false;
    case DesenlaceOnLine::Aceptada:
        break;
    // A pending or rejected answer is still a completed request: after telling the operator, the
    // window is cleared like after an acceptance.
    case DesenlaceOnLine::Pendiente:
        desktop::msgBox(r.motivo + QStringLiteral("\r\nNro de Orden : ") + QString::number(r.nroOrden) +
                            QStringLiteral("\r\nNro de Solicitud : ") + QString::number(r.nroSolicitud),
                        Buttons::OK, Icon::Critical, QStringLiteral("PENDIENTE"));
        break;
    case DesenlaceOnLine::Rechazada:
        desktop::msgBox(r.motivo, Buttons::OK, Icon::Critical, QStringLiteral("SOLICITUD RECHAZADA"));
        break;
    }
    avisaAdjuntosNoEnviados();
    // autoriza stamps the version under this number.
    e.gNroOrden = r.nroOrden;
    return true;
}

bool frmAutInt::grabaInternacion()
{
    Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    txtNroIngreso->setText(QString::number(op.gIdInstitucion));
    e.gConexion = e.gConexionOS;
    e.gFormActual = this;
    // 0 for a new request; a modification writes over the reopened order's number from box 16.
    int nroOrden = ModificaSn ? fncValEntero(txtCampos[16]->text()) : 0;
    prdGrabaInternacion(nroOrden, op.gSucursal, 9, op.gOperadoresID, op.gAgencia);
    // Success is decided by gErrNro2, which autoriza cleared before the write.
    if (e.gErrNro2 == 0)
        return true;
    // On failure the waiting window closes and the error is shown here, before autoriza returns.
    frmEsperando::cerrar();
    muestraErrorGrabacion();
    return false;
}

void frmAutInt::prdLimpiaSolicitud()
{
    Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    mmain00::panelEstado(QStringLiteral("Sistema Brenolia"));
    e.gFormActual = this;
    // Errors from clearing the bound controls are ignored so that the defaults below are always
    // written back.
    try {
        prdLimpiaControles();
    } catch (const vb::Error&) {
    }
    txtCpoFecha->setText(textoFecha(e.gFechaServidor));
    txtCampos[14]->setText(textoFecha(e.gFechaServidor));
    txtCampos[19]->setText(QString::number(op.gSucursal));
    txtCampos[27]->setText(QString::number(op.gAgencia));
    // Boxes 20, 17, 21 and 22 go back to 1; autoriza sets the rest again before storing.
    for (int i : {20, 17, 21, 22})
        txtCampos[static_cast<std::size_t>(i)]->setText(QStringLiteral("1"));
    txtCampos[15]->setText(QStringLiteral("0"));
    // The default practice, the same code autoriza uses when none is given.
    txtCampos[4]->setText(QStringLiteral("43.01.01"));
    txtoperador->setText(QString::number(op.gOperadoresID));
    for (QLabel* l : lblDatos)
        l->clear();
    lblMensaje->hide();
    lbltitMensaje->hide();
    e.gConexion = e.gConexionOS;
    // The files were for the request just ended: they never reach another order.
    marcoAdjuntos->vacia();
    // The short height hides the attachment frame until an insurer that admits attachments is
    // chosen again.
    fijaAlto(kAltoCorto);
    // No insurer any more, as when the window opened: nor its logo.
    CboOS->setCurrentIndex(-1);
    PicObSoc->clear();
    documentoBuscado_.clear();
    // A reopened order is done with: the next request is a new one and cannot overwrite it.
    ModificaSn = false;
    NroOrden = 0;
    // The window's own binding tag is set back to its new-request value.
    fijaTag(this, QStringLiteral("Consumo;0"));
}

} // namespace q
