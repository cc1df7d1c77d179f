#pragma once
// The search dialog "Búsqueda" of the record browser: a column, an operator and a value become a
// criterion; the page is searched forward from its first row (of its filtered rows under a filter).
#include "search/Dialogo.h"
#include "search/Grilla.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace q {

class frmBusca : public DialogoGrilla {
    Q_OBJECT
public:
    explicit frmBusca(QWidget* parent = nullptr);
    // The window's Load: false when it closed itself (no grid, nothing searchable, an error).
    bool carga();

    QComboBox* cboColumna;
    QComboBox* cboOperad;
    QLineEdit* txtValor;
    QComboBox* cboEnlace;
    QPlainTextEdit* txtDato;
    // The failure of a read that ended part-way: among the rows that arrived, nothing found is no
    // answer, and the failure is told again instead.
    std::optional<vb::Error> FallaLectura;

protected:
    void prdConfirma(int modo) override;

private:
    void cboEnlace_Click();
    std::vector<ColumnaGrilla> columnas_;
    bool pendiente_ = true;
    QString texto_;
};

} // namespace q
