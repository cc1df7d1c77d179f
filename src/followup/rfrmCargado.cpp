/*
 * Builds the entered-authorisations window on top of frmLista: the constructor replaces the list
 * with a read-only table and wires heading clicks, the buttons and the period boxes. "&Buscar"
 * runs NORQ.pr_Cargado with the period arguments into gRstReporte and binds that set to the grid
 * through a ModeloPagina, while "&Imprimir" runs it again and lays its rows into a report preview.
 * Searching moves the bound set itself with Find, and the grid's current row moves the set back,
 * so both share one position. A new date, insurer or opening unbinds the grid, and search, next
 * and sort check for that.
 */
#include "followup/rfrmCargado.h"

#include "followup/Disenos.h"
#include "followup/Informes.h"
#include "followup/Seguimiento.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Error.h"
#include "search/ModeloPagina.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace q {

namespace {

const QString kProcedimiento = QStringLiteral("NORQ.pr_Cargado");

ConfigLista configuracion()
{
    ConfigLista c;
    c.nombreLista = QStringLiteral("ltwCargado");
    c.caption = QStringLiteral("Informe de Autorizaciones Ingresadas");
    c.anchoTwips = 10350;
    c.altoTwips = 7095;
    c.procFilas = kProcedimiento;
    c.fechas = ConfigLista::Fechas::Periodo;
    c.tildes = false;
    c.propagaTildes = false;
    c.eligeUnica = false;
    c.politica = politica::lista();
    return c;
}

// Runs a step of the search or the sort; a step that fails is passed over.
template <class F> bool paso(F&& f)
{
    try {
        f();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace

QString criterioBusquedaCargado(const QString& texto)
{
    if (seguimiento::esNumero(texto))
        return QStringLiteral(" Nro_Documento = ") + texto.trimmed();
    QString t = texto.trimmed();
    // Example: "O'Neil" gives " Beneficiario like '%O''Neil%'", while " 123 " gives "
    // Nro_Documento = 123".
    t.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral(" Beneficiario like '%") + t + QStringLiteral("%'");
}

QString ordenGrillaCargado(const QString& campo, bool descendente)
{
    const QString direccion = descendente ? QStringLiteral("Desc") : QStringLiteral("Asc");
    // Example: "Beneficiario" descending gives "[Beneficiario] Desc", and "[x]" ascending gives
    // "[x] Asc".
    if (campo.contains(u'['))
        return campo + u' ' + direccion;
    return u'[' + campo + QStringLiteral("] ") + direccion;
}

rfrmCargado::rfrmCargado(QWidget* parent) : frmLista(configuracion(), parent)
{
    // The period boxes are the list's entry boxes 8 and 9, renamed here as txtFecha(0) and
    // txtFecha(1).
    txtFecha0 = txtCampos[8];
    txtFecha1 = txtCampos[9];
    txtFecha0->setObjectName(QStringLiteral("txtFecha(0)"));
    txtFecha1->setObjectName(QStringLiteral("txtFecha(1)"));
    for (QLabel* l : findChildren<QLabel*>()) {
        if (l->text() == QLatin1String("Fecha desde"))
            l->setText(QStringLiteral("Fecha:"));
        else if (l->text() == QLatin1String("Hasta"))
            l->setText(QStringLiteral("al "));
    }

    DataGrid = new QTableView(this);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid->setWordWrap(false);
    DataGrid->verticalHeader()->hide();
    DataGrid->verticalHeader()->setDefaultSectionSize(DataGrid->fontMetrics().height() + 6);
    DataGrid->horizontalHeader()->setSectionsClickable(true);
    DataGrid->horizontalHeader()->setSortIndicatorShown(false);
    reemplazaLista(DataGrid);
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { HeadClick(c); });

    // The first argument is the index cmdControl_Click switches on: 2 searches, 0 prints and 1
    // closes, whatever the order the buttons are added in.
    agregaBoton(2, QStringLiteral("&Buscar"));
    agregaBoton(0, QStringLiteral("&Imprimir"));
    agregaBoton(1, QStringLiteral("&Salir"));
    agregaEspacio();

    // A new period empties the grid until the next search.
    for (QLineEdit* caja : {txtFecha0, txtFecha1})
        connect(caja, &QLineEdit::textChanged, this, [this] { desenlaza(); });
}

std::vector<QVariant> rfrmCargado::argumentosCabecera() const
{
    return {};
}

std::vector<QVariant> rfrmCargado::argumentosFilas() const
{
    return argumentosPeriodo(1);
}

void rfrmCargado::alAbrir()
{
    txtFecha0->setText(estado().gFechaServidor.toString(QStringLiteral("dd/MM/yyyy")));
    // Unbinds the grid so a reopened window shows no rows from the previous opening.
    desenlaza();
    // Each opening sorts descending at its first heading click and has searched nothing yet.
    descendente_ = false;
    criterio_.clear();
}

void rfrmCargado::alElegirObraSocial(bool encontrada)
{
    desenlaza();
    // Focus goes to "&Buscar" only when the insurer was found and the button is shown.
    if (encontrada && cmdControl[2]->isVisible())
        cmdControl[2]->setFocus();
}

void rfrmCargado::enlaza(const db::RecordsetPtr& filas)
{
    // Unbinding first deletes the previous model, so each binding owns exactly one ModeloPagina,
    // parented to the window.
    desenlaza();
    filas_ = filas;
    modelo_ = new ModeloPagina(this);
    modelo_->setPagina(filas_);
    DataGrid->setModel(modelo_);
    DataGrid->resizeColumnsToContents();
    // setModel gives the view a new selection model, so the row-change connection has to be made
    // again on every binding.
    connect(DataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { RowColChange(); });
}

void rfrmCargado::desenlaza()
{
    // The model is detached from the view before it is deleted, so the view never points at a
    // deleted model.
    DataGrid->setModel(nullptr);
    delete modelo_;
    modelo_ = nullptr;
    filas_.reset();
}

bool rfrmCargado::ejecuta()
{
    // The && stops at a refused insurer, so the procedure runs only after exigeObraSocial passes.
    return exigeObraSocial() && seguimiento::ejecutaInforme(kProcedimiento, argumentosFilas());
}

void rfrmCargado::cmdControl_Click(int index)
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

void rfrmCargado::busca()
{
    if (!ejecuta())
        return;
    // The grid keeps its own pointer to this set, so a later print that refills gRstReporte leaves
    // the shown rows alone.
    enlaza(estado().gRstReporte);
    // An empty set disables both search buttons; a non-empty one enables only cmdB, and cmdSigue
    // waits for a first find.
    if (filas_->recordCount() < 1) {
        cmdB->setEnabled(false);
        cmdSigue->setEnabled(false);
    } else {
        cmdB->setEnabled(true);
    }
}

void rfrmCargado::imprime()
{
    // The report reads the procedure again; the grid keeps the rows it shows.
    if (!ejecuta())
        return;
    Estado& e = estado();
    auto d = drAutRealizadas();
    const QString cabeza = QStringLiteral("PageHeader");
    d->control(cabeza, QStringLiteral("Image1")).imagen = mmain00::IMG(NroImagen()).toImage();
    // A nonzero ClaseConsumo titles the report as internments, zero as practices.
    d->control(cabeza, QStringLiteral("Titulo")).texto = ClaseConsumo != 0
                                                              ? QStringLiteral("Informe de Internaciones Ingresadas")
                                                              : QStringLiteral("Informe de Prácticas Ingresadas");
    // All rows go into one group whose other two parts are empty; vista_ becomes null once that
    // preview is deleted.
    vista_ = seguimiento::muestraInforme(
        report::maquetar(std::move(d), {report::Grupo{{}, seguimiento::filasDe(*e.gRstReporte), {}}}));
    vista_->setWindowTitle(QStringLiteral("Informe de Autorizaciones Realizadas"));
}

void rfrmCargado::cmdB_Click()
{
    instala();
    // Hidden first, so the next button only comes back after a successful find.
    cmdSigue->hide();
    const QString texto = desktop::inputBox(QStringLiteral("Nro de Documento o Apellido Beneficiario"),
                                            QStringLiteral("Ordenes"));
    // A blank or cancelled entry keeps the previous criterion and position.
    if (texto.trimmed().isEmpty())
        return;
    // The criterion is stored before the set is checked, so cmdSigue can reuse it once the grid is
    // bound again.
    criterio_ = criterioBusquedaCargado(texto);
    if (!filas_) { // the grid was emptied by a new date or insurer: nothing to find until "&Buscar"
        resultadoBusqueda(false);
        return;
    }
    // Find starts from the first row; a failing move, such as on an empty set, is ignored and Find
    // still runs.
    paso([this] { filas_->moveFirst(); });
    // A criterion the set cannot read finds nothing.
    const bool leida = paso([this] { filas_->find(criterio_); });
    resultadoBusqueda(leida && !filas_->eof());
}

void rfrmCargado::cmdSigue_Click()
{
    instala();
    if (criterio_.isEmpty())
        return;
    if (!filas_) {
        resultadoBusqueda(false);
        return;
    }
    // Moving past the current row keeps Find from returning the same row again.
    paso([this] { filas_->moveNext(); });
    const bool leida = paso([this] { filas_->find(criterio_); });
    resultadoBusqueda(leida && !filas_->eof());
}

void rfrmCargado::resultadoBusqueda(bool hallada)
{
    if (hallada) {
        // absolutePosition counts from 1 and grid rows from 0: position 5 selects row 4.
        // RowColChange applies the reverse +1.
        const int fila = filas_->absolutePosition() - 1;
        DataGrid->selectRow(fila);
        DataGrid->scrollTo(modelo_->index(fila, 0));
        cmdSigue->setVisible(true);
        cmdSigue->setEnabled(true);
        return;
    }
    cmdSigue->hide();
    cmdSigue->setEnabled(false);
    desktop::msgBox(QStringLiteral("No existe registro con ese criterio "), desktop::Buttons::OK,
                    desktop::Icon::Exclamation, QStringLiteral("Registro inexistente"));
}

void rfrmCargado::HeadClick(int columna)
{
    // The direction flips before the checks, so a click on an unbound grid or an out-of-range
    // column still changes the next click's direction.
    descendente_ = !descendente_;
    if (!filas_ || columna < 0 || columna >= filas_->fieldCount())
        return;
    // The model is refreshed only when the set accepted the sort, so a refused sort leaves the
    // grid as it was.
    if (paso([&] { filas_->setSort(ordenGrillaCargado(filas_->field(columna).name, descendente_)); }))
        modelo_->refresca();
}

void rfrmCargado::RowColChange()
{
    // The set follows the grid's current row, so the next search goes on below it.
    const QModelIndex actual = DataGrid->currentIndex();
    if (filas_ && actual.isValid())
        paso([&] { filas_->setAbsolutePosition(actual.row() + 1); });
}

} // namespace q
