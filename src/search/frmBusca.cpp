/*
 * Runs the grid's search dialog. carga fills the column list from the grid's searchable columns,
 * each column, operator and value is turned into a criterion appended to gResultadoDlg, and
 * confirming runs that criterion as a find on the page handed in RegistroADO. carga must run
 * before the dialog is shown. The text the operator reads builds up in texto_.
 */
#include "search/frmBusca.h"

#include "search/Criterios.h"

#include "startup/Estado.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Strings.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace q {

frmBusca::frmBusca(QWidget* parent) : DialogoGrilla(parent, QStringLiteral("Búsqueda"))
{
    setObjectName(QStringLiteral("frmBusca"));
    auto* layout = new QVBoxLayout(this);
    auto* fraSelec = new QFormLayout;
    cboColumna = new QComboBox(this);
    cboColumna->setToolTip(QStringLiteral("Columna a Seleccionar"));
    cboOperad = new QComboBox(this);
    cboOperad->setToolTip(QStringLiteral("Condición de  Comparación"));
    txtValor = new QLineEdit(this);
    txtValor->setMaxLength(15);
    txtValor->setToolTip(QStringLiteral("Valor de la Condición"));
    cboEnlace = new QComboBox(this);
    cboEnlace->setToolTip(QStringLiteral("Combinación buscada"));
    cboEnlace->setVisible(false);
    fraSelec->addRow(cboColumna);
    fraSelec->addRow(cboOperad);
    fraSelec->addRow(txtValor);
    txtDato = new QPlainTextEdit(this);
    txtDato->setReadOnly(true);
    txtDato->setStyleSheet(QStringLiteral("background: #C1DFD1;"));
    layout->addLayout(fraSelec);
    layout->addWidget(txtDato);
    layout->addWidget(tbrControles);
    // Accept is enabled only while a column with a non-blank caption is chosen, whether the
    // operator picked it or code set it.
    connect(cboColumna, &QComboBox::activated, this,
            [this] { aceptar()->setEnabled(!vb::Trim(cboColumna->currentText()).isEmpty()); });
    connect(cboColumna, &QComboBox::currentIndexChanged, this,
            [this] { aceptar()->setEnabled(!vb::Trim(cboColumna->currentText()).isEmpty()); });
}

bool frmBusca::carga()
{
    Estado& e = estado();
    setFixedSize(5460 / 15, 3015 / 15);
    cboColumna->clear();
    cboEnlace->clear();
    cboOperad->clear();
    txtValor->clear();
    e.gResultadoDlg = QStringLiteral(" ");
    try {
        const auto columnas = fncColumnasGrilla(e.gFormGrilla.data(), e.gDatosGrilla[1]);
        // When there are no grid columns or no page, the dialog closes itself without a message.
        if (!columnas || !RegistroADO)
            return false;
        columnas_ = *columnas;
        if (!RegistroADO->bof() || RegistroADO->recordCount() > 0)
            RegistroADO->moveFirst();
        // Signals are held so that filling the list cannot enable Accept. The index of -1 set
        // afterwards leaves no column chosen.
        const QSignalBlocker b(cboColumna);
        cboColumna->addItems(fncCaptionsBuscables(columnas_, *RegistroADO));
        if (cboColumna->count() == 0)
            throw vb::Error(vb::errSubscript);
        e.gParamDialogo.resize(cboColumna->count());
        cboColumna->setCurrentIndex(-1);
    } catch (const vb::Error& err) {
        muestraError(err);
        return false;
    }
    cboOperad->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")});
    cboOperad->setCurrentIndex(0);
    // Index 0 is the blank link. "o" and "y" (indexes 1 and 2) call for a further criterion, which
    // keeps pendiente_ set.
    cboEnlace->addItems({QStringLiteral(" "), QStringLiteral("o"), QStringLiteral("y")});
    cboEnlace->setCurrentIndex(-1);
    pendiente_ = true;
    texto_.clear();
    aceptar()->setEnabled(false);
    return true;
}

void frmBusca::cboEnlace_Click()
{
    Estado& e = estado();
    const QString c = cboColumna->currentText();
    QString v = txtValor->text();
    // Example: column Nombre, operator = and value Ana with the blank link add " Nombre = Ana   "
    // to what the operator reads.
    texto_ += u' ' + c + u' ' + cboOperad->currentText() + u' ' + v + u' ' + cboEnlace->currentText() + u' ';
    const QString campo = fncCampoDeCaption(columnas_, c);
    const int i = RegistroADO ? RegistroADO->fieldIndex(campo) : -1;
    // A caption whose field the page lacks throws item-not-found. At confirm, that error is shown
    // and the criterion is reset to one blank.
    if (i < 0)
        throw vb::Error(vb::errItemNotFound);
    const QString pieza =
        fncCriterioBusca(fncClaseColumna(RegistroADO->field(i).type), campo, cboOperad->currentText(), v);
    if (v != txtValor->text())
        txtValor->setText(v);
    e.gResultadoDlg += pieza;
    pendiente_ = cboEnlace->currentIndex() > 0;
    txtDato->setPlainText(texto_);
}

void frmBusca::prdConfirma(int modo)
{
    Estado& e = estado();
    // Mode 1 cancels: the result is emptied, the dialog is rejected, and no search runs.
    if (modo == 1) {
        e.gResultadoDlg.clear();
        done(QDialog::Rejected);
        return;
    }
    try {
        if (pendiente_) {
            // The criterion still in the boxes is added with the blank link, which closes the
            // chain before the search.
            cboEnlace->setCurrentIndex(0);
            try {
                cboEnlace_Click();
            } catch (const vb::Error& err) {
                muestraError(err);
                e.gResultadoDlg = QStringLiteral(" ");
            }
        }
        if (e.gDatosGrilla[3].isEmpty() && !e.gResultadoDlg.isEmpty() && RegistroADO) {
            desktop::WaitCursor espera;
            // Setting the page's own filter again returns it to the first of its filtered rows,
            // and an unfiltered page moves to its first row. Either way, the find starts from the
            // top.
            if (vb::Trim(RegistroADO->filter()).size() > 1)
                RegistroADO->setFilter(RegistroADO->filter());
            else if (RegistroADO->recordCount() > 0)
                RegistroADO->moveFirst();
            RegistroADO->find(e.gResultadoDlg, 0, true);
            if (RegistroADO->eof() && FallaLectura)
                muestraError(*FallaLectura);
            else if (RegistroADO->eof())
                desktop::msgBox(QStringLiteral("No existe registro con ") + e.gResultadoDlg, desktop::Buttons::OK,
                                desktop::Icon::Exclamation, QStringLiteral("Registro inexistente"));
        }
    } catch (const vb::Error& err) {
        muestraError(err);
    }
    // Every path except cancel ends accepted, errors included.
    done(QDialog::Accepted);
}

} // namespace q
