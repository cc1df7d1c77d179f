/*
 * Builds a filter for the browser's record set one condition at a time. The operator picks a
 * column, an operator and a value, then a link in cboEnlace; each link appends the condition's
 * clause to gResultadoDlg and its wording to descripcion_, which is shown read-only in txtDato.
 * The blank link (index 0) ends the expression. On accepting, prdConfirma ends any unfinished
 * expression, ANDs it with the filter already on RegistroADO and sets it when gDatosGrilla[3] is
 * empty, then adds the wording to gFiltroReporte; in "S" mode the result is moved to gFiltroADO.
 */
#include "search/frmFiltro.h"

#include "search/Criterios.h"

#include "startup/Estado.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Strings.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QToolBar>

namespace q {

frmFiltro::frmFiltro(QWidget* parent) : DialogoGrilla(parent, QStringLiteral("Selección de Registros"))
{
    setObjectName(QStringLiteral("frmFiltro"));
    auto* layout = new QGridLayout(this);
    cboColumna = new QComboBox(this);
    cboColumna->setToolTip(QStringLiteral("Columna a Seleccionar"));
    cboOperad = new QComboBox(this);
    cboOperad->setToolTip(QStringLiteral("Condición de  Comparación"));
    txtvalor = new QComboBox(this);
    txtvalor->setEditable(true);
    txtvalor->setToolTip(QStringLiteral("Columna a Seleccionar"));
    cboEnlace = new QComboBox(this);
    cboEnlace->setToolTip(QStringLiteral("Combinación buscada"));
    txtDato = new QPlainTextEdit(this);
    txtDato->setReadOnly(true);
    layout->addWidget(cboColumna, 0, 0);
    layout->addWidget(cboOperad, 0, 1);
    layout->addWidget(txtvalor, 0, 2);
    layout->addWidget(cboEnlace, 0, 3);
    layout->addWidget(txtDato, 1, 0, 1, 4);
    layout->addWidget(tbrControles, 2, 0, 1, 4);
    // activated fires only on a user choice, not on setCurrentIndex, so eligeColumna and
    // eligeEnlace call the handlers themselves.
    connect(cboColumna, &QComboBox::activated, this, [this] { cboColumna_Click(); });
    connect(cboEnlace, &QComboBox::activated, this, [this](int i) { cboEnlace_Click(i); });
}

bool frmFiltro::carga()
{
    Estado& e = estado();
    // The fixed size works out to 365 by 173 pixels.
    setFixedSize(5475 / 15, 2595 / 15);
    try {
        if (e.gParamDialogo.size() < 2)
            e.gParamDialogo.resize(2);
        cboColumna->clear();
        cboOperad->clear();
        txtvalor->clear();
        cboEnlace->clear();
        // The result starts as a single space rather than empty: cboEnlace_Click skips a final
        // link only when the result is empty, which after loading happens only once an error has
        // cleared it.
        e.gResultadoDlg = QStringLiteral(" ");
        descripcion_.clear();
        const auto columnas = fncColumnasGrilla(e.gFormGrilla.data(), e.gDatosGrilla[1]);
        if (!columnas || !RegistroADO)
            return false;
        columnas_ = *columnas;
        modoS_ = e.gParamDialogo.value(0) == QStringLiteral("S");
        const QStringList captions = fncCaptionsBuscables(columnas_, *RegistroADO);
        cboColumna->addItems(captions);
        txtvalor->addItems(captions);
        cboColumna->setCurrentIndex(-1);
        txtvalor->setCurrentIndex(-1);
        txtvalor->setCurrentText(QString());
        cboOperad->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                             QStringLiteral(">="), QStringLiteral("<>")});
        cboOperad->setCurrentIndex(0);
        cboEnlace->addItems({QStringLiteral(" "), QStringLiteral("o"), QStringLiteral("y")});
        cboEnlace->setCurrentIndex(-1);
        // pendiente_ holds the last link applied: -1 for none, 0 for the final blank one.
        pendiente_ = -1;
        cerrado_ = false;
        // Accept stays off until a column is chosen (see cboColumna_Click).
        aceptar()->setEnabled(false);
    } catch (const vb::Error& err) {
        muestraError(err);
        return false;
    }
    return true;
}

void frmFiltro::eligeColumna(const QString& caption)
{
    // Captions are compared trimmed; with no match the current column is kept, and the click
    // handler runs either way.
    for (int i = 0; i < cboColumna->count(); ++i)
        if (vb::Trim(cboColumna->itemText(i)) == vb::Trim(caption)) {
            cboColumna->setCurrentIndex(i);
            break;
        }
    cboColumna_Click();
}

void frmFiltro::eligeEnlace(int indice)
{
    cboEnlace->setCurrentIndex(indice);
    cboEnlace_Click(indice);
}

void frmFiltro::cboColumna_Click()
{
    // Choosing a column starts a new condition: the link is reset to none through
    // cboEnlace_Click(-1), which only refreshes the description, and the value is emptied.
    aceptar()->setEnabled(!vb::Trim(cboColumna->currentText()).isEmpty());
    cboEnlace->setCurrentIndex(-1);
    cboEnlace_Click(-1);
    txtvalor->setCurrentText(QString());
}

void frmFiltro::cboEnlace_Click(int indice)
{
    Estado& e = estado();
    // A negative index appends nothing and only records that no link is pending.
    if (indice >= 0) {
        const bool final = indice == 0;
        if (final && e.gResultadoDlg.isEmpty())
            return;
        const QString c = cboColumna->currentText();
        const QString campo = fncCampoDeCaption(columnas_, c);
        try {
            // A caption with no field in RegistroADO, or no record set at all, is reported as item
            // not found; on any error the result is cleared and pendiente_ keeps its previous
            // value.
            const int i = RegistroADO ? RegistroADO->fieldIndex(campo) : -1;
            if (i < 0)
                throw vb::Error(vb::errItemNotFound);
            const CondicionFiltro cond = fncCondicionFiltro(fncClaseColumna(RegistroADO->field(i).type), campo, c,
                                                           cboOperad->currentText(), txtvalor->currentText(), indice);
            descripcion_ += cond.descripcion;
            // fncCondicionFiltro may rewrite the value, and the rewritten value is put back into
            // the value box.
            if (cond.valor != txtvalor->currentText())
                txtvalor->setCurrentText(cond.valor);
            e.gResultadoDlg += cond.clausula;
        } catch (const vb::Error& err) {
            muestraError(err);
            e.gResultadoDlg.clear();
            return;
        }
    }
    pendiente_ = indice;
    txtDato->setPlainText(descripcion_);
}

void frmFiltro::resultadosS()
{
    Estado& e = estado();
    if (!modoS_)
        return;
    // The report's selection formula is read by nothing: the filter text alone is kept.
    e.gFiltroADO = e.gResultadoDlg;
    e.gResultadoDlg.clear();
}

void frmFiltro::prdConfirma(int modo)
{
    if (cerrado_)
        return;
    Estado& e = estado();
    auto agregaDescripcion = [&] {
        // Wordings from successive filters are joined with " y ".
        e.gFiltroReporte = e.gFiltroReporte.isEmpty() ? descripcion_ : e.gFiltroReporte + QStringLiteral(" y ") + descripcion_;
    };
    if (modo == 0) {
        // An accept whose last condition was not yet ended applies the final link with the current
        // column, operator and value.
        if (pendiente_ != 0)
            eligeEnlace(0);
        if (e.gDatosGrilla[3].isEmpty() && !e.gResultadoDlg.isEmpty() && RegistroADO) {
            QString filtro = e.gResultadoDlg;
            try {
                desktop::WaitCursor espera;
                const QString actual = vb::Trim(RegistroADO->filter());
                // An existing filter longer than one character after trimming is kept, joined by
                // AND after the new one, and the combined text becomes the result.
                if (actual.size() > 1)
                    filtro += QStringLiteral(" AND ") + actual;
                RegistroADO->setFilter(filtro);
                e.gResultadoDlg = filtro;
            } catch (const vb::Error& err) {
                // On failure no filter remains on RegistroADO and the dialog is rejected at once,
                // skipping the "S" step and the report wording.
                muestraError(err);
                e.gResultadoDlg.clear();
                RegistroADO->setFilter(QString());
                cerrado_ = true;
                done(QDialog::Rejected);
                return;
            }
        }
    } else {
        // Cancelling keeps no filter text, but the wording built so far is still added to
        // gFiltroReporte.
        e.gResultadoDlg.clear();
    }
    resultadosS();
    agregaDescripcion();
    cerrado_ = true;
    done(modo == 0 ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace q
