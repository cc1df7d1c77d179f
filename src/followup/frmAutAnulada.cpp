/*
 * Builds the annulled-authorizations list on frmLista from a fixed configuration, with no sort,
 * ticks or control box. Its header, its rows and its report all run one stored procedure, and rows
 * are read only once an insurer is chosen. "Buscar" and "Imprimir" both demand an insurer first.
 * Printing runs the procedure again, lays the rows out in a report preview with the main window's
 * image, and then reads the list again.
 */
#include "followup/frmAutAnulada.h"

#include "followup/Disenos.h"
#include "followup/Informes.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace q {

namespace {

// One procedure serves the header, the rows and the printed report alike.
const QString kProcedimiento = QStringLiteral("NORQ.pr_AutAnuladasN");

ConfigLista configuracion()
{
    ConfigLista c;
    c.nombreLista = QStringLiteral("ltwAutAnulada");
    c.caption = QStringLiteral("Listado de Autorizaciones Anuladas");
    c.anchoTwips = 9330;
    c.altoTwips = 5265;
    c.cajaDeControl = false;
    c.procCabecera = kProcedimiento;
    c.procFilas = kProcedimiento;
    c.textoVacio = QStringLiteral("No existen Consumos Rechazados para esta FECHA ");
    c.fechas = ConfigLista::Fechas::Periodo;
    c.tildes = false;
    c.propagaTildes = false;
    c.politica = politica::lista();
    return c;
}

} // namespace

frmAutAnulada::frmAutAnulada(QWidget* parent) : frmLista(configuracion(), parent)
{
    // Unclickable headers keep the rows in the order the procedure returns them.
    lista->header()->setSectionsClickable(false); // no sort
    agregaBoton(2, QStringLiteral("Buscar"));
    agregaEspacio();
    // Stays disabled until the first read, since cargaFilas enables it after every read.
    agregaBoton(0, QStringLiteral("Imprimir"))->setEnabled(false);
    agregaBoton(1, QStringLiteral("Salir"), QStringLiteral("Sale del Formulario"));
}

std::vector<QVariant> frmAutAnulada::argumentosCabecera() const
{
    // Both argument sets come from the same period; only the leading 0 or 1 differs between header
    // and rows.
    return argumentosPeriodo(0);
}

std::vector<QVariant> frmAutAnulada::argumentosFilas() const
{
    return argumentosPeriodo(1);
}

void frmAutAnulada::alAbrir()
{
    cargaFilas();
}

void frmAutAnulada::alElegirObraSocial(bool encontrada)
{
    if (encontrada) {
        cmdControl[2]->setFocus();
        return;
    }
    // With no insurer found, boxes 2 and 0 are reset to "0" rather than keeping the previous
    // insurer's values.
    txtCampos[2]->setText(QStringLiteral("0"));
    txtCampos[0]->setText(QStringLiteral("0"));
}

frmLista::Carga frmAutAnulada::cargaFilas()
{
    instala();
    // Without an insurer there is no insurer database to read: the list stays empty.
    Carga carga = Carga::Vacia;
    if (obraSocial().elegida)
        carga = llenaFilas(lista, config().procFilas, argumentosFilas());
    else
        vaciaLista();
    // Enabled even after an empty or failed read; imprime checks for an insurer on its own.
    cmdControl[0]->setEnabled(true);
    return carga;
}

void frmAutAnulada::cmdControl_Click(int index)
{
    instala();
    switch (index) {
    case 0:
        imprime();
        break;
    case 1:
        close();
        break;
    case 2:
        busca();
        break;
    default:
        break;
    }
}

void frmAutAnulada::busca()
{
    if (!exigeObraSocial())
        return;
    const Carga carga = cargaFilas();
    // With rows, focus moves to "Imprimir"; an empty read shows the configured text, a failed one
    // shows nothing here, and in both cases focus goes back to box 8.
    if (carga == Carga::Filas) {
        cmdControl[0]->setFocus();
        return;
    }
    if (carga == Carga::Vacia)
        desktop::msgBox(config().textoVacio, desktop::Buttons::OK, desktop::Icon::Information);
    txtCampos[8]->setFocus();
}

void frmAutAnulada::imprime()
{
    if (!exigeObraSocial())
        return;
    const db::RecordsetPtr filas = seguimiento::ejecutaInforme(kProcedimiento, argumentosFilas());
    if (!filas) {
        // The list's read runs the same procedure: it would fail the same way and say it again.
        vaciaLista();
        return;
    }
    auto d = drAutAnuladas();
    // The report's Seccion4 Image1 takes the main window's image for NroImagen() before layout.
    d->control(QStringLiteral("Seccion4"), QStringLiteral("Image1")).imagen =
        mmain00::IMG(NroImagen()).toImage();
    // All rows go in one group with no header or footer; vista_ is a QPointer, so it becomes null
    // once the preview is destroyed.
    vista_ = seguimiento::muestraInforme(
        report::maquetar(std::move(d), {report::Grupo{{}, seguimiento::filasDe(*filas), {}}}));
    vista_->setWindowTitle(QStringLiteral("Informe de Autorizaciones Rechazadas"));
    // Reading again leaves the on-screen list matching the rows that were just printed.
    cargaFilas();
}

} // namespace q
