/*
 * Lists the operator's orders of one insurer that still wait for audit, reading headers and rows
 * from the same stored procedure with a first argument of 0 or 1. Choosing an insurer loads the
 * list at once and decides which buttons show. Each button first reinstalls this window's insurer
 * through instala. Annulment and the auditors' answer walk the ticked orders one by one under the
 * busy guard, then reload the list and report the failures. The detail button opens each ticked
 * order's attachments once and unticks every ticked row.
 */
#include "followup/frmAutPendSinRes.h"

#include "followup/Disenos.h"
#include "followup/Informes.h"
#include "followup/Seguimiento.h"
#include "followup/Servicios.h"
#include "followup/Solicitudes.h"
#include "orders/CambiosEstado.h"
#include "orders/Orden.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"
#include "ui/ListView.h"

#include <QPushButton>

namespace q {

namespace {

ConfigLista configuracion()
{
    ConfigLista c;
    c.nombreLista = QStringLiteral("ltwAutPenSinRes");
    c.caption = QStringLiteral("Listado de Autorizaciones Pendientes Sin Resolver");
    c.anchoTwips = 10020;
    c.altoTwips = 7005;
    c.procCabecera = QStringLiteral("NORQ.pr_AutPenSinResGrilla");
    c.procFilas = QStringLiteral("NORQ.pr_AutPenSinResGrilla");
    c.textoVacio = QStringLiteral("No existen Consumos Pendientes de Resolver");
    c.politica = politica::frmAutPendSinRes();
    return c;
}

} // namespace

frmAutPendSinRes::frmAutPendSinRes(QWidget* parent) : frmLista(configuracion(), parent)
{
    agregaBoton(2, QStringLiteral("Anular"));
    agregaBoton(3, QStringLiteral("Control de Respuesta"),
                QStringLiteral("Controla si hay respuesta de los Auditores"), false);
    agregaBoton(4, QStringLiteral("&Detalle"), QStringLiteral("Detalle de la Orden"), false);
    agregaEspacio();
    agregaBoton(0, QStringLiteral("Imprimir"));
    agregaBoton(1, QStringLiteral("Salir"), QStringLiteral("Sale del Formulario"));
}

std::vector<QVariant> frmAutPendSinRes::argumentosCabecera() const
{
    // Headers only: a first argument of 0, with zeros where the row call passes the operator and
    // the insurer argument.
    return {0, ClaseConsumo, 0, 0};
}

std::vector<QVariant> frmAutPendSinRes::argumentosFilas() const
{
    return {1, ClaseConsumo, estado().OperadorSesion.gOperadoresID, argumentoObraSocial()};
}

void frmAutPendSinRes::alElegirObraSocial(bool encontrada)
{
    // Control de Respuesta shows only for insurer 23. Detalle shows only when an insurer was found
    // and the session admits attachments. With no insurer the list is emptied and never read.
    cmdControl[3]->setVisible(codigoObraSocial() == 23);
    cmdControl[4]->setVisible(encontrada && estado().gAdmiteAdj == 1);
    if (!encontrada) {
        vaciaLista();
        return;
    }
    if (cmdControl[0]->isVisible())
        cmdControl[0]->setFocus();
    // The rows load as soon as an insurer is found, with the empty-list warning that prdCargaLtw
    // gives.
    prdCargaLtw();
}

void frmAutPendSinRes::cmdControl_Click(int index)
{
    instala();
    // What reads the insurer's orders asks for the insurer first (the printed list asks itself).
    if ((index == 2 || index == 3) && !exigeObraSocial())
        return;
    switch (index) {
    case 0:
        imprimeLista();
        break;
    case 1:
        close();
        break;
    case 2:
        recorreMarcadas(QStringLiteral("ELIMINA ORDENES MARCADAS"), 0);
        break;
    case 3:
        // For any other insurer this click does nothing.
        if (codigoObraSocial() == 23)
            recorreMarcadas(QStringLiteral("Controla Respuesta de Auditores de Ordenes Marcadas"),
                            seguimiento::kControlRespuesta);
        break;
    case 4:
        detalle();
        break;
    default:
        break;
    }
}

void frmAutPendSinRes::imprimeLista()
{
    if (!exigeObraSocial())
        return;
    // The rows are read again from the database with the row arguments, so the report holds what
    // the procedure returns now, not the rows or ticks shown in the list. A null recordset ends
    // the print quietly.
    const db::RecordsetPtr filas =
        seguimiento::ejecutaInforme(QStringLiteral("NORQ.pr_AutPenSinResGrilla"), argumentosFilas());
    if (!filas)
        return;
    auto d = drAutPendRes();
    d->control(QStringLiteral("Seccion4"), QStringLiteral("Image1")).imagen =
        mmain00::IMG(NroImagen()).toImage();
    d->control(QStringLiteral("Seccion4"), QStringLiteral("lblFecha")).texto =
        estado().gFechaServidor.toString(QStringLiteral("dd/MM/yyyy"));
    // The whole result goes into one report group. vista_ is a QPointer, so ultimaVista turns null
    // once the preview is destroyed.
    vista_ = seguimiento::muestraInforme(
        report::maquetar(std::move(d), {report::Grupo{{}, seguimiento::filasDe(*filas), {}}}));
}

void frmAutPendSinRes::recorreMarcadas(const QString& pregunta, int modoWeb)
{
    // While ocupada_ is set, a second run returns at once.
    if (ocupada_)
        return;
    Estado& e = estado();
    QStringList fallas;
    std::vector<BonosSinAnular> sinAnular;
    {
        const Ocupada ocupada(*this, lista);
        const desktop::WaitCursor espera;
        if (desktop::msgBox(pregunta, desktop::Buttons::YesNo, desktop::Icon::Critical, {}, 2) ==
            desktop::vbYes) {
            std::vector<seguimiento::Fila> filas;
            for (QTreeWidgetItem* item : frmLista::filas(lista))
                filas.push_back({nroOrden(item), lista->isChecked(item)});
            // Insurer 23 never annuls locally. With modoWeb 0 it sends kAnulaSolicitud; the answer
            // check passes its own modoWeb through. Example: Anular for insurer 23 sends
            // kAnulaSolicitud, while for any other insurer it calls prdAnulaOrden.
            const bool enLinea = codigoObraSocial() == 23;
            // Only the indices that primerasMarcadas returns are processed, so k counts those
            // entries and the progress text reads "k of primeras.size()".
            const auto primeras = seguimiento::primerasMarcadas(filas);
            int k = 0;
            for (const int i : primeras) {
                const int nro = filas[static_cast<std::size_t>(i)].nroOrden;
                seguimiento::avisaProgreso(QStringLiteral("***Procesando orden %1 (%2 de %3), Aguarde...")
                                               .arg(nro)
                                               .arg(++k)
                                               .arg(primeras.size()));
                if (modoWeb == 0 && !enLinea) {
                    // Vouchers left unannulled and error texts are gathered per order and shown
                    // together by avisaAnulacion after the reload. The loop goes on past a failed
                    // order.
                    if (auto bonos = prdAnulaOrden(nro, e.OperadorSesion.gSucursal, e.gFechaServidor))
                        sinAnular.push_back(std::move(*bonos));
                    if (orden::hayError())
                        fallas << QStringLiteral("Orden %1: %2").arg(nro).arg(e.gErrTexto2);
                } else {
                    seguimiento::prdWSSolicitud(nro, e.OperadorSesion.gSucursal,
                                                modoWeb == 0 ? seguimiento::kAnulaSolicitud : modoWeb);
                }
                // Reinstalls this window's insurer before the next order is handled.
                instala();
            }
        }
    }
    // Clears the progress text. The reload below runs whether or not the operator answered yes.
    seguimiento::avisaProgreso({});
    prdCargaLtw();
    seguimiento::avisaAnulacion(fallas, sinAnular);
}

void frmAutPendSinRes::detalle()
{
    std::vector<seguimiento::Fila> filas;
    const auto items = frmLista::filas(lista);
    for (QTreeWidgetItem* item : items)
        filas.push_back({nroOrden(item), lista->isChecked(item)});
    const auto primeras = seguimiento::primerasMarcadas(filas);
    std::size_t k = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!filas[i].marcada)
            continue;
        // Only a ticked row whose index is the next entry of primerasMarcadas opens attachments,
        // and k advances only on such a match. Every ticked row visited is unticked, whether or
        // not it opened anything.
        if (k < primeras.size() && static_cast<std::size_t>(primeras[k]) == i) {
            ++k;
            seguimiento::abreAdjuntos(filas[i].nroOrden, true);
            instala();
        }
        lista->setChecked(items[i], false);
    }
}

} // namespace q
