#pragma once
// The filter dialog "Selección de Registros": a chain of conditions on the browser's columns,
// joined by "y" or "o", set as the record set's filter (before the filter it already has) and
// described in Spanish for gFiltroReporte.
#include "search/Dialogo.h"
#include "search/Grilla.h"

class QComboBox;
class QPlainTextEdit;

namespace q {

class frmFiltro : public DialogoGrilla {
    Q_OBJECT
public:
    explicit frmFiltro(QWidget* parent = nullptr);
    bool carga();
    // Chooses a column by its caption, as a click in cboColumna does.
    void eligeColumna(const QString& caption);
    // Takes a link entry (0 blank: the final condition, 1 "o", 2 "y"), as a click in cboEnlace does.
    void eligeEnlace(int indice);

    QComboBox* cboColumna;
    QComboBox* cboOperad;
    QComboBox* txtvalor;
    QComboBox* cboEnlace;
    QPlainTextEdit* txtDato;
    const QString& descripcion() const { return descripcion_; }

protected:
    void prdConfirma(int modo) override;

private:
    void cboColumna_Click();
    void cboEnlace_Click(int indice);
    void resultadosS();
    std::vector<ColumnaGrilla> columnas_;
    QString descripcion_;
    int pendiente_ = -1;
    bool modoS_ = false;
    bool cerrado_ = false;
};

} // namespace q
