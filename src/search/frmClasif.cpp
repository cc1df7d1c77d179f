/*
 * Fills the sort dialog from the browser's grid columns and lets the operator move captions from
 * the column list into the chosen list, each chosen caption paired with an "asc" or "desc" entry.
 * On closing, it turns that choice into a sort text in gResultadoDlg. carga must run before each
 * showing: it reloads the lists, the column descriptions and the "S" mode, and re-arms the close
 * guard. Every way of closing goes through prdConfirma, which runs cierre once. cierre applies the
 * sort to RegistroADO only when gDatosGrilla[3] is empty, and in "S" mode it also leaves each sort
 * key in gParamDialogo.
 */
#include "search/frmClasif.h"

#include "search/Criterios.h"

#include "startup/Estado.h"

#include "platform/desktop/Desktop.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace q {

namespace {

// Exact, case-sensitive text match over every item; it keeps a caption from being chosen twice.
bool contiene(const QListWidget* l, const QString& texto)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == texto)
            return true;
    return false;
}

} // namespace

frmClasif::frmClasif(QWidget* parent) : DialogoGrilla(parent, QStringLiteral("Clasificación de registros"))
{
    setObjectName(QStringLiteral("frmClasif"));
    auto* layout = new QGridLayout(this);
    auto* fraColumnas = new QGroupBox(QStringLiteral("Columnas"), this);
    auto* fraClasif = new QGroupBox(QStringLiteral("Clasificar por"), this);
    lstColumna = new QListWidget(fraColumnas);
    lstColumna->setToolTip(QStringLiteral("Campos a Clasificar"));
    lstClasif = new QListWidget(fraClasif);
    lstClasif->setToolTip(QStringLiteral("Campo Elegido"));
    lstOrden = new QListWidget(fraClasif);
    lstOrden->setToolTip(QStringLiteral("Orden"));
    (new QVBoxLayout(fraColumnas))->addWidget(lstColumna);
    auto* clasif = new QGridLayout(fraClasif);
    clasif->addWidget(lstClasif, 0, 0);
    clasif->addWidget(lstOrden, 0, 1);
    auto* botones = new QVBoxLayout;
    // The buttons by index: 0 chooses the current column, 1 chooses all of them, 2 removes the
    // current chosen one and 3 clears the choice; cmdSelec_Click takes the same index.
    const char* captions[4] = {">", ">>", "<", "<<"};
    const char* tips[4] = {"Selecciona uno", "Selecciona Todos", "Quita un campo de la  Selección",
                           "Quita TODA la Selección"};
    for (int i = 0; i < 4; ++i) {
        cmdSelec[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdSelec[i]->setToolTip(QString::fromUtf8(tips[i]));
        connect(cmdSelec[i], &QPushButton::clicked, this, [this, i] { cmdSelec_Click(i); });
        botones->addWidget(cmdSelec[i]);
    }
    layout->addWidget(fraColumnas, 0, 0);
    layout->addLayout(botones, 0, 1);
    layout->addWidget(fraClasif, 0, 2);
    layout->addWidget(tbrControles, 1, 0, 1, 3);
    // Double clicks reuse the button actions: on the column list one chooses (0), on the chosen
    // list one removes (2), and on the order list one toggles the direction.
    connect(lstColumna, &QListWidget::itemDoubleClicked, this, [this] { cmdSelec_Click(0); });
    connect(lstClasif, &QListWidget::itemDoubleClicked, this, [this] { cmdSelec_Click(2); });
    connect(lstOrden, &QListWidget::itemDoubleClicked, this, [this] { lstOrden_DblClick(); });
    // By keyboard the columns lead to the buttons that choose them, then to the chosen lists.
    QWidget* orden[] = {lstColumna, cmdSelec[0], cmdSelec[1], cmdSelec[2], cmdSelec[3], lstClasif, lstOrden};
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    // The fixed size works out to 312 by 233 pixels.
    setFixedSize(4680 / 15, 3495 / 15);
}

bool frmClasif::carga()
{
    Estado& e = estado();
    // All three lists are emptied before the early return, so a failed load leaves nothing from a
    // previous opening.
    lstOrden->clear();
    lstClasif->clear();
    lstColumna->clear();
    const auto columnas = fncColumnasGrilla(e.gFormGrilla.data(), e.gDatosGrilla[1]);
    if (!columnas || !RegistroADO)
        return false;
    columnas_ = *columnas;
    // The "S" mode comes from the first dialog parameter and decides in cierre whether the sort
    // keys are written back to gParamDialogo or the parameters are cleared.
    modoS_ = e.gParamDialogo.value(0) == QStringLiteral("S");
    QStringList captions;
    try {
        captions = fncCaptionsBuscables(columnas_, *RegistroADO);
    } catch (const vb::Error&) {
        // A failing step of the load is skipped: the list stays empty.
    }
    for (const QString& caption : captions) {
        lstColumna->addItem(caption);
        // The column named by gDatosGrilla[4] starts out chosen, ascending.
        if (caption == e.gDatosGrilla[4]) {
            lstClasif->addItem(caption);
            lstOrden->addItem(QStringLiteral("asc"));
        }
    }
    // gParamDialogo grows to at least one slot per listed column and is never shrunk here.
    if (lstColumna->count() > e.gParamDialogo.size())
        e.gParamDialogo.resize(lstColumna->count());
    if (lstColumna->count() > 0)
        lstColumna->setCurrentRow(0);
    // Re-arms prdConfirma for this opening.
    cerrado_ = false;
    return true;
}

void frmClasif::cmdSelec_Click(int indice)
{
    switch (indice) {
    case 0:
        // lstClasif and lstOrden are kept row for row: each choice adds to both, each removal
        // takes the same row from both, and cierre reads the direction of row i from lstOrden row
        // i.
        if (QListWidgetItem* it = lstColumna->currentItem(); it && !contiene(lstClasif, it->text())) {
            lstClasif->addItem(it->text());
            lstOrden->addItem(QStringLiteral("asc"));
        }
        break;
    case 1:
        for (int i = 0; i < lstColumna->count(); ++i)
            if (!contiene(lstClasif, lstColumna->item(i)->text())) {
                lstClasif->addItem(lstColumna->item(i)->text());
                lstOrden->addItem(QStringLiteral("asc"));
            }
        break;
    case 2:
        // With no current row (-1) nothing is removed.
        if (const int fila = lstClasif->currentRow(); fila >= 0) {
            delete lstClasif->takeItem(fila);
            delete lstOrden->takeItem(fila);
        }
        break;
    case 3:
        lstClasif->clear();
        lstOrden->clear();
        break;
    default:
        break;
    }
}

void frmClasif::lstOrden_DblClick()
{
    if (QListWidgetItem* it = lstOrden->currentItem())
        it->setText(it->text() == QStringLiteral("asc") ? QStringLiteral("desc") : QStringLiteral("asc"));
}

void frmClasif::cierre()
{
    Estado& e = estado();
    std::vector<ClaveOrden> orden;
    // A chosen caption that matches no visible column is dropped silently; when several visible
    // columns share it, the first one is used.
    for (int i = 0; i < lstClasif->count(); ++i) {
        const QString caption = lstClasif->item(i)->text();
        for (const ColumnaGrilla& c : columnas_)
            if (c.Visible && c.Caption == caption) {
                orden.push_back({c.DataField, lstOrden->item(i)->text() == QStringLiteral("desc")});
                break;
            }
    }
    QStringList claves;
    // fncTextoOrden builds the sort text from the keys in the order chosen and fills claves, which
    // only "S" mode uses.
    e.gResultadoDlg = fncTextoOrden(orden, &claves);
    if (modoS_)
        for (int i = 0; i < claves.size(); ++i) {
            if (i >= e.gParamDialogo.size())
                e.gParamDialogo.resize(i + 1);
            e.gParamDialogo[i] = claves[i];
        }
    // A failing setSort clears the result, so the caller sees no sort, and the error is shown.
    if (e.gDatosGrilla[3].isEmpty() && !e.gResultadoDlg.isEmpty() && RegistroADO) {
        try {
            desktop::WaitCursor espera;
            RegistroADO->setSort(e.gResultadoDlg);
        } catch (const vb::Error& err) {
            e.gResultadoDlg.clear();
            muestraError(err);
        }
    }
    // Outside "S" mode the parameter list is emptied entirely.
    if (!modoS_)
        e.gParamDialogo.clear();
}

void frmClasif::closeEvent(QCloseEvent* event)
{
    prdConfirma(0);
    event->accept();
}

void frmClasif::reject()
{
    prdConfirma(0);
}

bool frmClasif::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only Up and Down on a list or a button are eaten; every other key and target goes on to
    // DialogoGrilla.
    if (evento->type() == QEvent::KeyPress &&
        (qobject_cast<QListWidget*>(objeto) || qobject_cast<QAbstractButton*>(objeto))) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down)
            return true;
    }
    return DialogoGrilla::eventFilter(objeto, evento);
}

void frmClasif::prdConfirma(int modo)
{
    // Closing more than once in one opening runs cierre only once; carga resets the flag.
    if (cerrado_)
        return;
    // Mode 1 empties the choice first, so cierre runs with nothing chosen; only mode 0 reports
    // Accepted.
    if (modo == 1)
        cmdSelec_Click(3);
    cierre();
    cerrado_ = true;
    done(modo == 0 ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace q
