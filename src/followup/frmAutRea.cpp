/*
 * Lists the operator's orders of one insurer for the day typed in txtFecha. Choosing the insurer
 * or changing the date empties the list, and only Buscar reads it. Ticks stay on their own row, so
 * re-printing works row by row. Annulment and attachments first reduce the ticks to one row per
 * order through unaPorOrden. Imprimir is enabled only while some row is ticked, and any load that
 * brings no rows disables it again.
 */
#include "followup/frmAutRea.h"

#include "followup/Seguimiento.h"
#include "followup/Servicios.h"
#include "orders/CambiosEstado.h"
#include "orders/ImprimeOrden.h"
#include "orders/Orden.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

#include <QLineEdit>
#include <QPushButton>

namespace q {

namespace {

ConfigLista configuracion()
{
    ConfigLista c;
    c.nombreLista = QStringLiteral("ltwAutRea");
    c.caption = QStringLiteral("Informe de Autorizaciones Realizadas");
    c.anchoTwips = 10350;
    c.altoTwips = 7350;
    c.bordeFijo = true;
    c.procCabecera = QStringLiteral("NORQ.pr_AutRea");
    c.procFilas = QStringLiteral("NORQ.pr_AutReaGrilla");
    c.textoVacio = QStringLiteral("No existen Consumos registrados para esta FECHA ");
    c.fechas = ConfigLista::Fechas::Dia;
    c.vaciaAlCambiarFecha = true;
    // Ticking a row leaves the other rows of its order alone. unaPorOrden makes up for this
    // wherever an order must be handled once.
    c.propagaTildes = false;
    c.politica = politica::lista();
    return c;
}

std::vector<seguimiento::Fila> filasDe(const ListView* l)
{
    std::vector<seguimiento::Fila> res;
    for (QTreeWidgetItem* item : frmLista::filas(l))
        res.push_back({frmLista::nroOrden(item), l->isChecked(item)});
    return res;
}

// The first ticked row of each ticked order, in list order.
std::vector<QTreeWidgetItem*> unaPorOrden(const ListView* l)
{
    std::vector<QTreeWidgetItem*> res;
    const auto todas = frmLista::filas(l);
    // For each order number that ordenesMarcadas returns, the inner search takes the first ticked
    // row carrying it. A number with no ticked row adds nothing.
    for (const int nro : seguimiento::ordenesMarcadas(filasDe(l)))
        for (QTreeWidgetItem* item : todas)
            if (l->isChecked(item) && frmLista::nroOrden(item) == nro) {
                res.push_back(item);
                break;
            }
    return res;
}

} // namespace

frmAutRea::frmAutRea(QWidget* parent) : frmLista(configuracion(), parent)
{
    agregaBoton(2, QStringLiteral("&Buscar"));
    agregaBoton(0, QStringLiteral("&Imprimir"))->setEnabled(false);
    agregaBoton(3, QStringLiteral("&Detalle"), QStringLiteral("Detalle de la Orden"), false);
    agregaBoton(4, QStringLiteral("&Anular"), QStringLiteral("Anula órdenes tildadas"), false);
    agregaBoton(1, QStringLiteral("&Salir"));
    agregaEspacio();
}

std::vector<QVariant> frmAutRea::argumentosCabecera() const
{
    // The header procedure is called with no arguments.
    return {};
}

std::vector<QVariant> frmAutRea::argumentosFilas() const
{
    return {fechaDia(), estado().OperadorSesion.gOperadoresID, argumentoObraSocial(), ClaseConsumo};
}

void frmAutRea::alElegirObraSocial(bool encontrada)
{
    // The list is emptied, not reloaded: rows come only from Buscar (button 2).
    vaciaLista();
    if (encontrada && cmdControl[2]->isVisible())
        cmdControl[2]->setFocus();
    cmdControl[3]->setVisible(encontrada && estado().gAdmiteAdj == 1);
    // Anular is offered only for insurer 20, and anula checks the code again before doing
    // anything.
    cmdControl[4]->setVisible(codigoObraSocial() == 20);
}

void frmAutRea::despuesDeCargar(Carga carga)
{
    // Fallida and Vacia both leave Imprimir disabled and send focus back to the date. After a load
    // with rows, focus goes to Imprimir only if it is already enabled.
    if (carga != Carga::Filas) {
        cmdControl[0]->setEnabled(false);
        txtFecha->setFocus();
    } else if (cmdControl[0]->isEnabled()) {
        cmdControl[0]->setFocus();
    }
}

void frmAutRea::alMarcar(QTreeWidgetItem*)
{
    // Runs after each handled tick change, so Imprimir follows whether any row is ticked.
    cmdControl[0]->setEnabled(!marcadas(lista).empty());
}

void frmAutRea::cmdControl_Click(int index)
{
    instala();
    // What reads the insurer's orders asks for the insurer first.
    if ((index == 0 || index == 2 || index == 4) && !exigeObraSocial())
        return;
    switch (index) {
    case 0:
        reimprime();
        break;
    case 1:
        close();
        break;
    case 2:
        prdCargaLtw();
        break;
    case 3:
        detalle();
        break;
    case 4:
        anula();
        break;
    default:
        break;
    }
}

void frmAutRea::reimprime()
{
    vistas_.clear();
    const int sucursal = estado().OperadorSesion.gSucursal;
    // Every ticked row, lines of one order too: a re-print changes nothing stored, and the operator
    // gets as many copies as rows ticked.
    for (QTreeWidgetItem* item : marcadas(lista)) {
        QString observa;
        QString titulo;
        // For internment orders, cells 11 and 12 are joined into the observation, and a non-empty
        // cell 13 switches to the billing-voucher title. Other classes pass both strings empty.
        if (ClaseConsumo == kClaseInternacion) {
            observa = celda(item, 11) + celda(item, 12);
            titulo = celda(item, 13).isEmpty() ? QStringLiteral("ORDEN NRO.:  ")
                                               : QStringLiteral("VALE PARA FACTURACIÓN NRO.:  ");
        }
        // Cell 10 is read with vb::Val and narrowed to quint8. The sucursal and class are narrowed
        // to qint16.
        const ImpresionOrden r = fncImprimeOrden(nroOrden(item), static_cast<qint16>(sucursal),
                                                 static_cast<quint8>(vb::Val(celda(item, 10))), observa,
                                                 static_cast<qint16>(ClaseConsumo), 1,
                                                 static_cast<qint16>(NroImagen()), titulo, QString());
        // Only previews that fncImprimeOrden returned are kept. vistas_ was cleared at the start,
        // so it holds this run's previews alone.
        if (r.vista)
            vistas_.emplace_back(r.vista);
        instala(); // the printer may leave another connection string active
    }
}

void frmAutRea::anula()
{
    if (ocupada_ || codigoObraSocial() != 20)
        return;
    if (desktop::msgBox(QStringLiteral("ELIMINA ORDENES MARCADAS"), desktop::Buttons::YesNo,
                        desktop::Icon::Critical, {}, 2) != desktop::vbYes)
        return;
    Estado& e = estado();
    QStringList fallas;
    std::vector<BonosSinAnular> sinAnular;
    {
        // The numbers first: the list is reloaded between two annulments.
        std::vector<int> nros;
        // unaPorOrden gives one row per ticked order, so an order ticked on several lines is
        // annulled once.
        for (QTreeWidgetItem* item : unaPorOrden(lista))
            nros.push_back(nroOrden(item));
        const Ocupada ocupada(*this, lista);
        for (const int nro : nros) {
            seguimiento::avisaProgreso(QStringLiteral("***Anulando orden %1, Aguarde...").arg(nro));
            if (auto bonos = prdAnulaOrden(nro, e.OperadorSesion.gSucursal, e.gFechaServidor))
                sinAnular.push_back(std::move(*bonos));
            if (orden::hayError())
                fallas << QStringLiteral("Orden %1: %2").arg(nro).arg(e.gErrTexto2);
            instala();
        }
        seguimiento::avisaProgreso({});
    }
    // The reload and the report come only after the busy guard has ended.
    prdCargaLtw();
    seguimiento::avisaAnulacion(fallas, sinAnular);
}

void frmAutRea::detalle()
{
    // Attachments open once per ticked order, in the order ordenesMarcadas gives. The ticks are
    // left as they are.
    for (QTreeWidgetItem* item : unaPorOrden(lista)) {
        seguimiento::abreAdjuntos(nroOrden(item), false);
        instala();
    }
}

} // namespace q
