#include "orders/frmTramos.h"

#include "orders/Aspecto.h"
#include "platform/desktop/Marco.h"
#include "orders/Bonos.h"
#include "rules/Dinero.h"
#include "search/Busquedas.h"
#include "search/Texto.h"
#include "startup/Estado.h"
#include "ui/EleccionTecleada.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>

namespace q {

namespace {

// The whole practice catalogue of the insurer's database, of every type.
constexpr int kListaPropia = 0;
constexpr int kSinCatalogoPropio = 1;
const QString kTodosLosTipos = QStringLiteral("T");

} // namespace

frmTramos::frmTramos(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Iapos: Consulta Bonos y Normas"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    pintaVentanaOrden(this);
    const QPalette entrada = paletaEntrada(this);
    QFont negrita = font();
    negrita.setBold(true);

    auto* lOS = new QLabel(QStringLiteral("Ob. Social"), this);
    lOS->setGeometry(twips(120, 180, 1000, 255));
    lOS->setFont(negrita);
    CboOS = new QComboBox(this);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setGeometry(twips(1200, 135, 3660, 315));
    CboOS->setToolTip(QStringLiteral("Obra Social del Beneficiario"));
    CboOS->setPalette(entrada);

    auto* lPrac = new QLabel(QStringLiteral("Práctica"), this);
    lPrac->setGeometry(twips(120, 720, 1000, 255));
    lPrac->setFont(negrita);
    auto* practica = new QLineEdit(this);
    practica->setObjectName(QStringLiteral("txtCampos"));
    practica->setGeometry(twips(1200, 675, 1500, 315));
    practica->setMaxLength(15);
    practica->setToolTip(QStringLiteral("Ingrese Código Práctica o Parte de la Descripción"));
    practica->setPalette(entrada);
    practica->installEventFilter(this);
    txtCampos[4] = practica;
    cmdBusPractica = new QPushButton(this);
    cmdBusPractica->setGeometry(twips(2730, 690, 330, 285));
    cmdBusPractica->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // A magnifier takes no focus: Tab leaves the box for the next box, and leaving it searches.
    cmdBusPractica->setFocusPolicy(Qt::NoFocus);
    auto* descripcion = new QLabel(this);
    descripcion->setGeometry(twips(3120, 675, 5200, 315));
    descripcion->setFont(negrita);
    lblDatos[4] = descripcion;

    // The answer is shown, not edited: read-only and out of the Tab order, drawn as readable as
    // the rest (a disabled frame would grey it out).
    auto* marco = new QGroupBox(QStringLiteral("Bonos y Norma"), this);
    marco->setGeometry(twips(120, 1200, 8250, 3900));
    auto* lBonos = new QLabel(QStringLiteral("Bonos"), marco);
    lBonos->setGeometry(twips(120, 330, 900, 255));
    lBonos->setFont(negrita);
    txtBono = new QLineEdit(marco);
    txtBono->setObjectName(QStringLiteral("txtBono"));
    txtBono->setGeometry(twips(1080, 300, 900, 315));
    txtBono->setReadOnly(true);
    txtBono->setFocusPolicy(Qt::NoFocus);
    txtNorma = new QTextEdit(marco);
    txtNorma->setObjectName(QStringLiteral("txtNorma"));
    txtNorma->setGeometry(twips(120, 750, 8000, 3000));
    txtNorma->setToolTip(QStringLiteral("Texto de la Norma"));
    txtNorma->setAcceptRichText(true);
    txtNorma->setReadOnly(true);
    txtNorma->setFocusPolicy(Qt::NoFocus);

    setTabOrder(CboOS, practica);

    EleccionTecleada::conecta(CboOS, [this] { CboOS_Click(); });
    connect(cmdBusPractica, &QPushButton::clicked, this, [this] { cmdBusPractica_Click(); });
    connect(practica, &QLineEdit::textChanged, this, [this] { txtCampos_Change(4); });
    desktop::dimensionaMarco(this, 8610, 5670);
}

frmTramos::~frmTramos() = default;

void frmTramos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
}

void frmTramos::closeEvent(QCloseEvent* event)
{
    prdCierraObraSocial(obraSocial_);
    cargada_ = false;
    QWidget::closeEvent(event);
}

bool frmTramos::eventFilter(QObject* objeto, QEvent* evento)
{
    QLineEdit* practica = txtCampos[4];
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == practica)
                cmdBusPractica_Click();
            return true;
        }
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            focusNextPrevChild(tecla == Qt::Key_Down);
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == practica) {
        // Leaving the box for another control of this window with a text not searched yet searches
        // it. Another window taking the focus (the search's own wait window) is not leaving it, nor
        // is the window closing: a search then would run, and end, in a window already gone.
        // Tab past the last control lands on the window's own frame, still this window; the frame
        // taking the focus otherwise is the window closing.
        QWidget* destino = QApplication::focusWidget();
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        const bool porTab = razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason;
        const bool enEstaVentana =
            destino && destino != practica && (isAncestorOf(destino) || (porTab && destino == parentWidget()));
        // Nor is going to the insurer combo, while none is chosen: the operator is on his way to it.
        const bool aElegir = destino == CboOS && !obraSocial_.elegida;
        if (!buscando_ && enEstaVentana && !aElegir && isVisible() && !practica->text().trimmed().isEmpty() &&
            lblDatos[4]->text().isEmpty()) {
            desdeSalida_ = true;
            cmdBusPractica_Click();
            desdeSalida_ = false;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmTramos::Form_Load()
{
    Estado& e = estado();
    e.gFormActual = this;
    obraSocial_ = ObraSocialActual{};
    CboOS->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(politica::frmTramos()))
        CboOS->addItem(texto, codigo);
    CboOS->setCurrentIndex(-1);
    txtCampos[4]->clear();
    desktop::dimensionaMarco(this, 8610, 5670);
    if (CboOS->count() == 1) {
        CboOS->setCurrentIndex(0);
        CboOS_Click();
        txtCampos[4]->setFocus();
    }
}

void frmTramos::CboOS_Click()
{
    if (CboOS->currentIndex() < 0) {
        CboOS->setFocus();
        return;
    }
    const ResultadoEleccion r =
        prdSeleccionaObraSocial(CboOS->currentData().toInt(), politica::frmTramos(), obraSocial_);
    if (r != ResultadoEleccion::Elegida && r != ResultadoEleccion::SinSeleccion) {
        CboOS->setCurrentIndex(-1);
        CboOS->setFocus();
    }
}

void frmTramos::cmdBusPractica_Click()
{
    Estado& e = estado();
    if (buscando_)
        return;
    const QScopedValueRollback<bool> enCurso(buscando_, true);
    prdInstalaObraSocial(obraSocial_);
    QLineEdit* practica = txtCampos[4];
    if (practica->text().trimmed().isEmpty())
        return;
    // The catalogue is the insurer's: without one nothing is searched, and the operator is sent to
    // choose it (once the focus has arrived where it was leaving for, when it was leaving the box).
    if (!fncPideObraSocial(obraSocial_)) {
        if (desdeSalida_)
            QTimer::singleShot(0, CboOS, [this] { CboOS->setFocus(Qt::OtherFocusReason); });
        else
            CboOS->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString patron = fncPreparaBusqueda(practica->text(), true);
    prdBuscaPractica(patron, kListaPropia, kSinCatalogoPropio, e.OperadorSesion.gIdInstitucion, kTodosLosTipos);
    prdInstalaObraSocial(obraSocial_);
    if (!e.gEncontroSN) {
        lblDatos[4]->clear();
        practica->setSelection(0, practica->text().size());
        practica->setFocus();
        return;
    }
    campos_.prdArmaCampos();
    practica->setText(campos_.fncValorCampo(QStringLiteral("Cod_Practi")));
    lblDatos[4]->setText(campos_.fncValorCampo(QStringLiteral("Descripcion")));
    if (fncBuscaBonos(practica->text())) {
        txtBono->setText(reglas::Dinero::desdeDiezmilesimos(e.gImpBonos).texto());
        txtNorma->setPlainText(e.gNorma);
    } else {
        txtBono->clear();
        txtNorma->clear();
    }
}

void frmTramos::txtCampos_Change(int index)
{
    if (index != 4)
        return;
    lblDatos[4]->clear();
    txtNorma->clear();
    txtBono->clear();
}

} // namespace q
