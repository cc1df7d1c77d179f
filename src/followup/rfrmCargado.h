#pragma once
// rfrmCargado "Informe de Autorizaciones Ingresadas": the orders the operator entered for one insurer
// between two dates, in a grid over the procedure's rows: sorted by a click on a heading, searched
// by document number or name, printed.
#include "followup/frmLista.h"
#include "platform/report/VistaPrevia.h"
#include "platform/db/Recordset.h"

#include <QPointer>

class QTableView;

namespace q {

class ModeloPagina;

// The search criterion of a typed text: a number compares Nro_Documento for equality, anything
// else looks for the trimmed text anywhere in Beneficiario (quotes doubled, so they stay text).
QString criterioBusquedaCargado(const QString& texto);
// The sort of a heading click: the field in brackets (bare when its name holds "[") and its direction.
QString ordenGrillaCargado(const QString& campo, bool descendente);

class rfrmCargado : public frmLista {
    Q_OBJECT
public:
    explicit rfrmCargado(QWidget* parent = nullptr);

    QTableView* DataGrid;
    QLineEdit* txtFecha0; // the period's boxes
    QLineEdit* txtFecha1;

    // The rows the grid shows (null while it is unbound) and the preview of the last report.
    const db::RecordsetPtr& filasGrilla() const { return filas_; }
    report::VistaPrevia* ultimaVista() const { return vista_; }

public slots:
    void cmdControl_Click(int index) override;
    void cmdB_Click() override;
    void cmdSigue_Click() override;
    void HeadClick(int columna);

protected:
    std::vector<QVariant> argumentosCabecera() const override;
    std::vector<QVariant> argumentosFilas() const override;
    void alAbrir() override;
    void alElegirObraSocial(bool encontrada) override;

private:
    // Runs the procedure into gRstReporte; false (told) when it gave no rows' set.
    bool ejecuta();
    void busca();
    void imprime();
    void enlaza(const db::RecordsetPtr& filas);
    void desenlaza();
    // After a Find: the row found selected, or the miss told.
    void resultadoBusqueda(bool hallada);
    void RowColChange();

    ModeloPagina* modelo_ = nullptr;
    db::RecordsetPtr filas_;
    QString criterio_;
    bool descendente_ = false;
    QPointer<report::VistaPrevia> vista_;
};

} // namespace q
