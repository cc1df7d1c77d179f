/*
 * Window for reprinting a stored order. The operator picks an insurer, types an order number or
 * part of a name, and a search fills the number, the name, and the order's class and state.
 * Imprime then hands these to prdImprimeOrden together with the insurer's logo number.
 * obraSocial_, clase_, estado_ and nroImagen_ carry the choice from the combo and the search to
 * printing. Form_Load runs on the first show of each opening and Form_Unload on close, so every
 * opening starts empty.
 */
#include "orders/frmReimpOrd.h"

#include "binding/Campos.h"
#include "orders/Aspecto.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"
#include "orders/ImprimeOrden.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Conversion.h"
#include "remote/Adjuntos.h"
#include "search/Busquedas.h"
#include "search/Protocolo.h"
#include "search/Texto.h"
#include "startup/Estado.h"
#include "ui/EleccionTecleada.h"
#include "startup/mmain00.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q {

// Blank text yields an empty pattern, which makes the search return before doing anything.
QString frmReimpOrd::patronBusqueda(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QString() : fncPreparaBusqueda(texto, true);
}

frmReimpOrd::frmReimpOrd(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Reimpresión de Ordenes"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    desktop::fijaBorde(this);
    pintaVentanaOrden(this);
    const QPalette entrada = paletaEntrada(this);

    QFont negrita = font();
    negrita.setBold(true);
    auto* l0 = new QLabel(QStringLiteral("Ob. Social"), this);
    l0->setGeometry(twips(90, 180, 975, 255));
    l0->setFont(negrita);
    auto* l2 = new QLabel(QStringLiteral("Nro.Orden:"), this);
    l2->setGeometry(twips(90, 1035, 975, 255));
    l2->setFont(negrita);
    // Slot 1 holds no label, so l2 stays at index 2.
    Label = {l0, nullptr, l2};

    CboOS = new QComboBox(this);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setGeometry(twips(1080, 135, 3660, 315));
    CboOS->setToolTip(QStringLiteral("Obra Social del Beneficiario"));
    CboOS->setPalette(entrada);
    lblfoto = new QLabel(this);
    lblfoto->setGeometry(twips(4725, 0, 2040, 915));
    lblfoto->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
    PicObSoc = new QLabel(this);
    PicObSoc->setGeometry(twips(4770, 45, 1950, 870));
    PicObSoc->setScaledContents(true);
    txtOrden = new QLineEdit(this);
    txtOrden->setObjectName(QStringLiteral("txtOrden"));
    txtOrden->setGeometry(twips(1080, 945, 1590, 330));
    txtOrden->setMaxLength(16);
    txtOrden->setToolTip(QStringLiteral("Ingrese Nro.Orden o Parte de Apellido y Nombres"));
    txtOrden->setPalette(entrada);
    // The filter turns Enter in the number box into a search and Up/Down into moving between
    // controls.
    txtOrden->installEventFilter(this);
    cmdBusBenef = new QPushButton(this);
    cmdBusBenef->setGeometry(twips(2655, 990, 330, 285));
    cmdBusBenef->setToolTip(QStringLiteral("Busqueda Ordenes"));
    cmdBusBenef->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    lblOrden = new QLabel(this);
    lblOrden->setGeometry(twips(3015, 990, 3690, 330));
    lblOrden->setAlignment(Qt::AlignCenter);
    lblOrden->setFont(negrita);
    lblOrden->setToolTip(QStringLiteral("Apellido y Nombres"));
    cmdAutoriza = new QPushButton(QStringLiteral("&Imprime"), this);
    cmdAutoriza->setGeometry(twips(3420, 1485, 1680, 555));
    cmdAutoriza->setToolTip(QStringLiteral("Imprime Orden"));
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    salir->setGeometry(twips(5130, 1485, 1680, 555));
    salir->setToolTip(QStringLiteral("Sale del Formulario"));
    cmdSalir = {salir};
    setTabOrder(CboOS, txtOrden);
    setTabOrder(txtOrden, cmdBusBenef);
    setTabOrder(cmdBusBenef, cmdAutoriza);
    setTabOrder(cmdAutoriza, salir);

    // A choice made in the combo runs CboOS_Click, which empties the number before configuring the
    // insurer.
    EleccionTecleada::conecta(CboOS, [this] { CboOS_Click(); });
    CboOS->installEventFilter(this);
    // Editing the number empties the name, and printing needs a name, so a changed number cannot
    // be printed without a new search.
    connect(txtOrden, &QLineEdit::textChanged, this, [this] { txtOrden_Change(); });
    connect(cmdBusBenef, &QPushButton::clicked, this, [this] { cmdBusBenef_Click(); });
    connect(cmdAutoriza, &QPushButton::clicked, this, [this] { cmdAutoriza_Click(); });
    connect(salir, &QPushButton::clicked, this, [this] { cmdSalir_Click(0); });
    desktop::dimensionaMarco(this, 6960, 2475);
}

frmReimpOrd::~frmReimpOrd() = default;

report::VistaPrevia* frmReimpOrd::ultimaVista() const { return vista_; }

// cargada_ is cleared on close, so Form_Load runs once per opening rather than on every show.
void frmReimpOrd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
}

void frmReimpOrd::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    cargada_ = false;
    QWidget::closeEvent(event);
}

bool frmReimpOrd::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter is consumed here so that it runs only the search.
        if (objeto == txtOrden && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            cmdBusBenef_Click();
            return true;
        }
        // Up and Down move through the controls, the insurer combo too: there they would pick the
        // next insurer and empty the number on the way (Alt+Down still drops the list down).
        if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) &&
            !(static_cast<QKeyEvent*>(evento)->modifiers() & Qt::AltModifier)) {
            focusNextPrevChild(tecla == Qt::Key_Down);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmReimpOrd::Form_Load()
{
    Estado& e = estado();
    // Set first, so that lookups and boxes filled by name address this window.
    e.gFormActual = this;
    desktop::marco(this)->move(0, 0);
    vaciaListaAdjuntos();
    // The insurer's connection becomes the active one, since orders are read from the insurer's
    // database.
    e.gConexion = e.gConexionOS;
    // The tramo setting that heads the printed co-payment column is the chosen insurer's: its
    // choice reads it (politica::frmReimpOrd), not the load from whichever database was active.
    PoliticaObraSocial politica = politica::frmReimpOrd();
    // With NoConvSN "S" the combo offers only the insurer with Codigo 20.
    if (NoConvSN == QLatin1String("S"))
        politica.filtroCombo = QStringLiteral("Codigo = 20");
    CboOS->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(politica))
        CboOS->addItem(texto, codigo);
    CboOS->model()->sort(0);
    // Sorted by text, then left without a selection so the operator must choose.
    CboOS->setCurrentIndex(-1);
    // Nothing of the previous opening: its order, its name and class, its insurer's logo.
    txtOrden->clear();
    lblOrden->clear();
    PicObSoc->clear();
    clase_ = 0;
    estado_ = 0;
    nroImagen_ = 0;
    desktop::dimensionaMarco(this, 6960, 2475);
    // A single insurer is selected and configured at once, as if clicked.
    if (CboOS->count() == 1) {
        CboOS->setCurrentIndex(0);
        CboOS_Click();
        focusNextChild();
    }
}

void frmReimpOrd::CboOS_Click()
{
    txtOrden->clear();
    configuraObraSocial();
}

void frmReimpOrd::configuraObraSocial()
{
    // No selection is passed as an empty code; otherwise the item's data holds the insurer's
    // Codigo.
    const std::optional<int> codigo =
        CboOS->currentIndex() < 0 ? std::nullopt : std::optional<int>(CboOS->currentData().toInt());
    const ResultadoEleccion r = prdSeleccionaObraSocial(codigo, politica::frmReimpOrd(), obraSocial_);
    switch (r) {
    // Only a successful choice shows the logo and moves on to the number; any other outcome except
    // SinSeleccion also drops the selection.
    case ResultadoEleccion::Elegida:
        nroImagen_ = static_cast<qint16>(obraSocial_.NroImagen);
        PicObSoc->setPixmap(mmain00::IMG(nroImagen_));
        txtOrden->setFocus();
        break;
    case ResultadoEleccion::SinSeleccion:
        CboOS->setFocus();
        break;
    default:
        PicObSoc->clear();
        CboOS->setCurrentIndex(-1);
        CboOS->setFocus();
        break;
    }
}

void frmReimpOrd::txtOrden_Change() { lblOrden->clear(); }

// Returns whether an insurer is chosen; if none is, it tells the operator and puts focus back on
// the combo.
bool frmReimpOrd::exigeObraSocial()
{
    // The orders are in the insurer's database: without one there is nothing to read.
    if (obraSocial_.elegida)
        return true;
    desktop::msgBox(QStringLiteral("Seleccione Obra Social"), desktop::Buttons::OK,
                    desktop::Icon::Information);
    CboOS->setFocus();
    return false;
}

void frmReimpOrd::cmdBusBenef_Click()
{
    prdInstalaObraSocial(obraSocial_);
    // The look-up brings the current window back to the front once a row is picked: this one.
    estado().gFormActual = this;
    QString patron = patronBusqueda(txtOrden->text());
    // A blank pattern returns silently before the insurer is required, so Enter in an empty box
    // does nothing.
    if (patron.isEmpty() || !exigeObraSocial())
        return;
    prdLimpiaErroresBusqueda();
    // Insurer code 0 is passed when none is selected.
    prdBuscaOrden(patron, CboOS->currentIndex() < 0 ? 0 : CboOS->currentData().toInt());
    // The found row's fields are read through LectorCampos; clase and estado pass through Val, so
    // non-numeric text becomes 0.
    if (estado().gEncontroSN) {
        LectorCampos campos;
        campos.prdArmaCampos();
        txtOrden->setText(campos.fncValorCampo(QStringLiteral("Nro_Orden")));
        lblOrden->setText(campos.fncValorCampo(QStringLiteral("Nombre_RSocial")));
        clase_ = static_cast<qint16>(vb::Val(campos.fncValorCampo(QStringLiteral("clase"))));
        estado_ = static_cast<quint8>(vb::Val(campos.fncValorCampo(QStringLiteral("estado"))));
    } else {
        // Clearing the name and codes keeps Imprime from printing the previous order.
        lblOrden->clear();
        clase_ = 0;
        estado_ = 0;
        // Said, so that a failed search or an order of a state that is not re-printed is not taken
        // for a slip of the keyboard; a browser closed without a pick or Esc says nothing.
        const Estado& e = estado();
        if (fncBusquedaFallida())
            prdAvisaFalloBusqueda(QStringLiteral("No se pudo buscar la orden"));
        else if (!e.gBusquedaConFilas && !e.gBusquedaCancelada)
            desktop::msgBox(QStringLiteral("No se encontró ninguna orden para reimprimir con \"%1\" (las "
                                           "pendientes de auditoría y las anuladas no se reimprimen).")
                                .arg(txtOrden->text().trimmed()),
                            desktop::Buttons::OK, desktop::Icon::Information);
        // The typed text stays selected so that the next keystroke replaces it.
        txtOrden->selectAll();
        txtOrden->setFocus();
    }
}

void frmReimpOrd::cmdAutoriza_Click()
{
    prdInstalaObraSocial(obraSocial_);
    if (!exigeObraSocial())
        return;
    const double numero = vb::Val(txtOrden->text());
    // Prints only after a successful search that was not followed by an edit: typing 123 without
    // searching leaves the name empty, so nothing prints. The returned preview is kept for
    // ultimaVista.
    if (numero > 0 && !lblOrden->text().trimmed().isEmpty())
        vista_ = prdImprimeOrden(static_cast<qint32>(numero), static_cast<qint16>(estado().OperadorSesion.gSucursal),
                                 estado_, QString(), clase_, 1, nroImagen_, QString(), QString());
}

void frmReimpOrd::cmdSalir_Click(int index)
{
    // Only index 0 exists; any other index does nothing.
    if (index == 0)
        close();
}

// Releases the chosen insurer when the window closes.
void frmReimpOrd::Form_Unload() { prdCierraObraSocial(obraSocial_); }

} // namespace q
