// The submission step of frmAutPrac: reads the request from the window's boxes and grid, calls the
// widget-free submission (Solicitud.h), the order writer, the version stamp, the voucher step and
// the printing, and writes the outcome back.
#include "ambulatory/SolicitudVentana.h"

#include "ambulatory/Solicitud.h"
#include "ambulatory/frmAutPrac.h"
#include "binding/Combos.h"
#include "binding/Lista.h"
#include "orders/Adjuntos.h"
#include "orders/CambiosEstado.h"
#include "orders/GrabaConsumo.h"
#include "orders/ImprimeOrden.h"
#include "orders/Orden.h"
#include "orders/ValidaBonos.h"
#include "remote/Servicios.h"
#include "rules/Dinero.h"
#include "search/Protocolo.h"
#include "startup/Estado.h"
#include "startup/FechaServidor.h"
#include "startup/mmain00.h"
#include "ui/ListView.h"

#include "platform/desktop/Activa.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <memory>

namespace q {

namespace {

using desktop::Buttons;
using desktop::Icon;

const QString kSinWS = QStringLiteral("Error al conectar al Web Service");
constexpr int kObraSocialOnLine = 23;

QLineEdit* caja(frmAutPrac& w, int i)
{
    return w.txtCampos[static_cast<std::size_t>(i)];
}

int numero(const QString& texto)
{
    return static_cast<int>(vb::Val(texto));
}

// The stamp of the lines before the order state is fixed: each line above 1 (every line in
// modification mode and for insurer 23) leaves its order number in txtCampos(6); insurer 23's lines
// go out as new and pending, a reopened order's lines at audit level 3. Returns the lines' states and
// the practices of the on-line request.
struct Lineas {
    std::vector<int> estados;
    std::vector<PracticaSolicitada> practicas;
};
Lineas sellaLineas(frmAutPrac& w, bool onLine)
{
    const Operador& op = estado().OperadorSesion;
    Lineas l;
    ListView* grilla = w.ltwAutorizacion;
    for (int i = 0; i < grilla->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = grilla->topLevelItem(i);
        const int estadoLinea = numero(item->text(kColEstado));
        l.estados.push_back(estadoLinea);
        if (estadoLinea <= 1 && !w.ModificaSn && !onLine)
            continue;
        caja(w, 6)->setText(item->text(kColNroOrden));
        if (onLine) {
            item->setText(kColNroOrden, QStringLiteral("0"));
            item->setText(kColEstado, QString::number(estado_orden::kPendienteAuditoria));
            item->setText(kColOperador, QString::number(op.gOperadoresID));
            item->setText(kColSucursal, QString::number(op.gSucursal));
            item->setText(kColAgencia, QString::number(op.gAgencia));
            l.practicas.push_back({item->text(kColCodPracOb), item->text(kColPractica), item->text(kColCantidad)});
        }
        if (w.ModificaSn)
            item->setText(kColNivelAudi, QStringLiteral("3"));
    }
    return l;
}

// The writer's failure box, for a failure of the submission's own steps.
void errorGrabacion(const QString& texto)
{
    Estado& e = estado();
    e.gErrTexto2 = texto;
    muestraErrorGrabacion();
}

// Insurer 23: the request goes to the maker's service and the insurer's database evaluates the
// answer. False when it did not get that far (told to the operator; the request stays).
bool solicitaOnLine(frmAutPrac& w, const Lineas& lineas)
{
    Estado& e = estado();
    refrescaClaveApi();
    const QString json = fncLtwJson(QStringLiteral("Consumo"), QStringLiteral("Json"));
    if (json.isEmpty()) {
        cierraEspera();
        errorGrabacion(QStringLiteral("No se pudo armar la solicitud de las prácticas de la grilla"));
        return false;
    }
    const SolicitudOnLine s{e.gFechaServidor.date(), e.gCuitPrestador, caja(w, 0)->text(), w.lblDatos[0]->text(),
                            caja(w, 3)->text(), lineas.practicas};
    const RespuestaOnLine r = fncEnviaSolicitudOnLine(s, json, [&w] { w.instalaObraSocial(); });
    switch (r.desenlace) {
    case DesenlaceOnLine::SinRespuesta:
    case DesenlaceOnLine::SinEvaluacion:
        cierraEspera();
        desktop::msgBox(web::conMotivo(kSinWS), Buttons::OK, Icon::Critical);
        return false;
    case DesenlaceOnLine::Aceptada:
        caja(w, 6)->setText(QString::number(r.nroOrden));
        caja(w, 14)->setText(QString::number(estado_orden::kAutorizada));
        break;
    case DesenlaceOnLine::Pendiente:
        caja(w, 6)->setText(QString::number(r.nroOrden));
        desktop::msgBox(r.motivo + u'\n' + QStringLiteral("Nro de Orden:") + caja(w, 6)->text() + u'\n' +
                            QStringLiteral("Nro de Solicitud : ") + QString::number(r.nroSolicitud),
                        Buttons::OK, Icon::Critical, QStringLiteral("PENDIENTE"));
        break;
    case DesenlaceOnLine::Rechazada:
        caja(w, 6)->setText(QString::number(r.nroOrden));
        desktop::msgBox(r.motivo, Buttons::OK, Icon::Critical, QStringLiteral("SOLICITUD RECHAZADA"));
        break;
    }
    cierraEspera();
    avisaAdjuntosNoEnviados();
    return true;
}

// Every other insurer: the grid is stored as one order. False when the writer failed (told to the
// operator; nothing stored, the request stays).
bool grabaOrden(frmAutPrac& w, int estadoOrden)
{
    Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    int nroOrden = 0;
    if (w.ModificaSn) {
        nroOrden = numero(caja(w, 6)->text());
        if (nroOrden == 0)
            nroOrden = w.NroOrden;
    }
    prdGrabaConsumo(nroOrden, op.gSucursal, w.ModificaSn ? estado_orden::kPendienteAuditoria : estadoOrden,
                    op.gOperadoresID, op.gAgencia);
    cierraEspera();
    if (e.gErrNro2 != 0) {
        muestraErrorGrabacion();
        return false;
    }
    return true;
}

// Once the request's own order is closed on the screen, back to the beneficiary box for the next
// request: its window active again (a re-print or a list printing elsewhere keeps the operator).
void vuelveAlBeneficiario(frmAutPrac& w)
{
    if (!w.isVisible())
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    desktop::activa(w.window());
    w.txtCampos[3]->setFocus(Qt::OtherFocusReason);
}

// After the order is stored or answered: the version stamp of an on-line order (a stored one got
// its stamp with it), then for an order authorised at once the voucher step and the print.
void cierraPedido(frmAutPrac& w, bool onLine)
{
    w.instalaObraSocial(); // the stamp goes to this window's insurer, whatever was chosen elsewhere
    Estado& e = estado();
    const Operador& op = e.OperadorSesion;
    mmain00::panelEstado(QStringLiteral("Sistema Brenolia"));
    const int nroOrden = numero(caja(w, 6)->text());
    const bool sellada = !onLine || fncGrabaVersion(op.gOperadoresID, e.gNamePuesto, e.gVersion, nroOrden);
    if (numero(caja(w, 14)->text()) != estado_orden::kAutorizada || !sellada)
        return;
    // The order is stored: a failure from here on is shown and the window still cleared, so the
    // request cannot be stored a second time.
    try {
        const bool conImporte = reglas::Dinero::desdeTexto(w.txtCoseguro->text()) > reglas::Dinero();
        const QString respuesta = ofreceValidacionBonos(nroOrden, kClaseAmbulatoria, conImporte, true);
        if (nroOrden > 0 && respuesta == u"S")
            if (report::VistaPrevia* vista = prdImprimeOrden(
                    nroOrden, static_cast<qint16>(op.gSucursal), estado_orden::kAutorizada, {}, kClaseAmbulatoria,
                    0, static_cast<qint16>(w.NroImagen()), {}, w.lblDatos[12]->text()))
                QObject::connect(vista, &report::VistaPrevia::cerrada, &w, [&w] { vuelveAlBeneficiario(w); });
    } catch (const vb::Error& error) {
        desktop::msgBox(error.message(), Buttons::OK, Icon::Critical);
    }
    e.gConexion = e.gConexionOS;
}

// Steps up to the end of the submission; true when the window is to be cleared for the next
// request, false when it keeps the request.
bool envia(frmAutPrac& w)
{
    Estado& e = estado();
    const bool onLine = numero(fncCodCombo(w.CboOS)) == kObraSocialOnLine;
    if (desktop::msgBox(QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"), Buttons::YesNo, Icon::Information) !=
        desktop::vbYes)
        return true;

    mmain00::panelEstado(QStringLiteral("***Autorizando Prácticas, Aguarde..."));
    muestraEspera();
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    w.instalaObraSocial(); // this window and its grid are the ones the writers work on

    const QDateTime servidor = fncFechaServidor();
    e.gFechaServidor = servidor.isValid() ? servidor : QDateTime(QDate::currentDate(), QTime(0, 0));
    w.setFechaServidorTxt(e.gFechaServidor.toString(QStringLiteral("dd/MM/yyyy")));

    const Lineas lineas = sellaLineas(w, onLine);
    const int cantMax = w.parametro(QStringLiteral("CantMaxPrac"));
    std::function<int()> regla;
    if (cantMax != 0)
        regla = [&w] { return w.fncCantMaxPrac(); };
    const int estadoOrden = fncEstadoOrden(lineas.estados, w.ModificaSn, regla);
    caja(w, 14)->setText(QString::number(estadoOrden));

    if (!(onLine ? solicitaOnLine(w, lineas) : grabaOrden(w, estadoOrden)))
        return false;
    cierraPedido(w, onLine);
    return true;
}

} // namespace

void autorizaSolicitud(frmAutPrac& w)
{
    Estado& e = estado();
    e.gConexion = e.gConexionOS;
    // A code typed without its look-up is looked up, or refused, before anything is stored.
    if (SolicitudEnCurso::activa(w) || !w.beneficiarioDelDocumento() || !w.codigosBuscados() ||
        w.ltwAutorizacion->topLevelItemCount() == 0 || !w.lineasDeLaCabecera() ||
        !w.lineasConCodigoObraSocial())
        return;
    // In course until the window is cleared: a press the events below let in (a Return queued for
    // "Autoriza" while the order was stored) finds the stored request still there and is refused.
    const SolicitudEnCurso enCurso(w);
    bool limpia = false;
    try {
        limpia = envia(w);
    } catch (const vb::Error& error) {
        // Before anything was stored or sent: the request stays for another try.
        cierraEspera();
        errorGrabacion(error.message());
    }
    if (!limpia) {
        mmain00::panelEstado(QStringLiteral("Sistema Brenolia"));
        return;
    }
    desktop::yieldToEvents();
    // A reopened order is done with: the next request is a new one and cannot overwrite it.
    if (w.ModificaSn)
        w.vuelveASolicitudNueva();
    w.CboOS_Click(); // clears the request and sets the insurer up again
}

void instalaPasoAutoriza()
{
    frmAutPrac::autoriza() = autorizaSolicitud;
}

} // namespace q
