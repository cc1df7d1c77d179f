/*
 * Validates the co-payment vouchers of one order. The upper list shows the vouchers the order
 * needs, the lower list the vouchers loaded so far, and the operator adds, changes or removes
 * loaded lines by type, voucher number and quantity. Nearly every step first sets the shared
 * globals in estado() (connection, current window, list, combo, stored-procedure parameters),
 * because the list, combo and save helpers act on whatever those globals point to. The order of
 * work is: Form_Load resets the window, Timer1 fills it, the operator edits the lines, and then
 * Valida or Salir saves them. The result reaches the caller of fncValidaBonos through
 * gRespValidaBonos.
 */
#include "orders/frmValidaTramos.h"

#include "binding/Combos.h"
#include "binding/Controles.h"
#include "binding/Lista.h"
#include "orders/Aspecto.h"
#include "orders/Bonos.h"
#include "orders/ValidaBonos.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/EsperaLlamada.h"
#include "startup/Estado.h"
#include "startup/frmEsperando.h"
#include "startup/mmain00.h"
#include "ui/ListView.h"
#include "ui/EleccionTecleada.h"
#include "ui/clsTextBox.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <optional>

namespace q {

namespace {

// The name under which fncValidaBonos opens this window in the main window and then waits for it.
const QString kNombre = QStringLiteral("frmValidaTramos");
const QString kIngresa = QStringLiteral("&Ingresa");
const QString kModifica = QStringLiteral("&Modifica");
// Shown by EsperaEnPanel while the lines are saved and, for Valida, while the web service answers.
const QString kValidando = QStringLiteral("*** VALIDANDO BONOS, Aguarde...");

// Turns each top-level row of a list into a LineaBono built from column 0, the title column and
// the quantity column. The upper list passes columns 1 and 2, the lower list columns 2 and 3. An
// empty list gives an empty vector.
std::vector<LineaBono> lineas(const ListView* lista, int titulo, int cantidad)
{
    std::vector<LineaBono> res;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lista->topLevelItem(i);
        res.push_back({it->text(0), it->text(titulo), it->text(cantidad)});
    }
    return res;
}

// Puts a voucher count through vb::CInt so that the needed and loaded totals are compared as
// 16-bit integers.
qint16 entero16(double x)
{
    return vb::CInt(x);
}

} // namespace

frmValidaTramos::frmValidaTramos(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Validación de Bonos"));
    // No control box: the window closes through its own buttons.
    setWindowFlags(desktop::sinCajaDeControl);
    fijaTag(this, QStringLiteral("RBonos;0"));
    pintaVentanaOrden(this);
    QFont negrita = font();
    negrita.setBold(true);

    lblTitulo = new QLabel(QStringLiteral("Validación de Bonos "), this);
    lblTitulo->setGeometry(twips(120, 120, 5000, 400));
    QFont grande = negrita;
    // The title uses the bold font, four points larger.
    grande.setPointSize(grande.pointSize() + 4);
    lblTitulo->setFont(grande);
    PicObSoc = new QLabel(this);
    PicObSoc->setGeometry(twips(8200, 60, 1950, 870));
    PicObSoc->setScaledContents(true);
    CboOS = new QComboBox(this);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setGeometry(twips(5200, 120, 2900, 315));
    // The insurer is never picked by hand. Form_Load selects it only when the list holds exactly
    // one entry. Otherwise nothing is chosen, and instalaObraSocial falls back to the caller's
    // connection.
    CboOS->hide();

    ltwDetalle = new ListView(this);
    ltwDetalle->setObjectName(QStringLiteral("ltwDetalle"));
    ltwDetalle->setGeometry(twips(120, 960, 4900, 1100));
    ltwDetalle->setRootIsDecorated(false);

    auto* necesarios = new QGroupBox(QStringLiteral("Bonos Necesarios"), this);
    necesarios->setGeometry(twips(5100, 960, 2550, 1100));
    auto* cargados = new QGroupBox(QStringLiteral("Bonos Cargados"), this);
    cargados->setGeometry(twips(7700, 960, 2550, 1100));
    // Builds two rows in each group box, at y 300 and y 660 twips. Row k is the row that
    // fncSumaLtw fills for the k-th voucher class it shows.
    for (std::size_t i = 0; i < 2; ++i) {
        const int y = 300 + static_cast<int>(i) * 360;
        auto fila = [&](QGroupBox* marco, std::array<QLabel*, 2>& id, std::array<QLabel*, 2>& tit,
                        std::array<QLabel*, 2>& val) {
            id[i] = new QLabel(marco);
            id[i]->setGeometry(twips(60, y, 450, 300));
            tit[i] = new QLabel(marco);
            tit[i]->setGeometry(twips(520, y, 1500, 300));
            val[i] = new QLabel(marco);
            val[i]->setGeometry(twips(2040, y, 450, 300));
            val[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            val[i]->setFont(negrita);
        };
        fila(necesarios, lblBonNID, lblBonNTit, lblBonNVal);
        fila(cargados, lblBonCID, lblBonCTit, lblBonCVal);
    }

    const QPalette entrada = paletaEntrada(this);
    auto* lTipo = new QLabel(QStringLiteral("Tipo Bono:"), this);
    lTipo->setGeometry(twips(120, 2160, 960, 300));
    lTipo->setFont(negrita);
    CboTipo = new QComboBox(this);
    CboTipo->setObjectName(QStringLiteral("CboTipo"));
    CboTipo->setGeometry(twips(1100, 2130, 3300, 315));
    CboTipo->setToolTip(QStringLiteral("Tipo de Bono a Validar"));
    CboTipo->setPalette(entrada);
    fijaOrdenado(CboTipo, true);
    CboTipo->installEventFilter(this);

    // The boxes, registered in the order of the window's controls: the row-to-box copies and the
    // stored columns follow their Tags.
    const char* tags[] = {"RBonos;.cantidadAConsumir", "RBonos;.Nro_Orden", "CodObSoc", "TTipoBono;.Descripcion",
                          "RBonos;.NroBono", "NroInterno", "RBonos;.Cod_Operador", "TTipoBono;.Tipo",
                          "RBonos;.idTipoCoseguro"};
    auto& controles = Controles::de(this);
    // Creates nine boxes, all hidden. Only box 4 (voucher) and box 0 (quantity) are shown further
    // down. The rest of the code reaches every box by its position, which matches the order of the
    // tags.
    for (int i = 0; i < 9; ++i) {
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("txtCampos"));
        fijaTag(caja, QString::fromLatin1(tags[i]));
        caja->setPalette(entrada);
        caja->installEventFilter(this);
        caja->hide();
        txtCampos.push_back(caja);
    }
    // Each box is registered with an index equal to its position in txtCampos.
    for (int i = 0; i < 9; ++i)
        controles.agregar(txtCampos[static_cast<std::size_t>(i)], i);

    auto* lBono = new QLabel(QStringLiteral("Bono:"), this);
    lBono->setGeometry(twips(4500, 2160, 600, 300));
    lBono->setFont(negrita);
    QLineEdit* bono = txtCampos[4];
    bono->setGeometry(twips(5100, 2130, 1300, 315));
    bono->setMaxLength(7);
    bono->setToolTip(QStringLiteral("Identificación del bono a validar"));
    bono->show();
    auto* lCant = new QLabel(QStringLiteral("Cantidad"), this);
    lCant->setGeometry(twips(6500, 2160, 850, 300));
    lCant->setFont(negrita);
    QLineEdit* cantidad = txtCampos[0];
    cantidad->setGeometry(twips(7350, 2130, 600, 315));
    cantidad->setMaxLength(3);
    cantidad->setToolTip(QStringLiteral("La cantidad no debe superar a 5"));
    cantidad->show();

    auto* ingresa = new QPushButton(kIngresa, this);
    ingresa->setGeometry(twips(8050, 2070, 1050, 400));
    ingresa->setToolTip(QStringLiteral("Ingresa Datos a la Grilla"));
    auto* elimina = new QPushButton(QStringLiteral("Elimina"), this);
    elimina->setGeometry(twips(9150, 2070, 1050, 400));
    elimina->setToolTip(QStringLiteral("Elimina Datos de la Grilla"));
    // cmdControl[0] carries the text Ingresa or Modifica, and cmdControl_Click decides what to do
    // from that text. cmdControl[1] removes a line.
    cmdControl = {ingresa, elimina};

    ltwAutorizacion = new ListView(this);
    ltwAutorizacion->setObjectName(QStringLiteral("ltwAutorizacion"));
    ltwAutorizacion->setGeometry(twips(120, 2580, 8000, 2300));
    ltwAutorizacion->setRootIsDecorated(false);

    cmdAutoriza = new QPushButton(QStringLiteral("&Valida"), this);
    cmdAutoriza->setGeometry(twips(8300, 2700, 1900, 555));
    cmdAutoriza->setToolTip(QStringLiteral("INcorpora las Autorizaciones "));
    // Stays disabled until fncSumaLtw returns 0, meaning the loaded vouchers match the needed
    // ones.
    cmdAutoriza->setEnabled(false);
    cmdSale = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSale->setGeometry(twips(8300, 3400, 1900, 555));

    // Form_Load starts this single-shot timer, so the lists and the type combo are filled only
    // after control has gone back to the event loop.
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);

    setTabOrder(CboTipo, bono);
    setTabOrder(bono, cantidad);
    setTabOrder(cantidad, ingresa);
    setTabOrder(ingresa, elimina);
    setTabOrder(elimina, ltwAutorizacion);
    setTabOrder(ltwAutorizacion, cmdAutoriza);
    setTabOrder(cmdAutoriza, cmdSale);

    textBox_ = new clsTextBox(this);
    textBox_->adjuntar(bono, clsTextBox::Foco);
    textBox_->adjuntar(cantidad, clsTextBox::Foco);

    EleccionTecleada::conecta(CboOS, [this] { CboOS_Click(); });
    connect(CboTipo, &QComboBox::activated, this, [this] { CboTipo_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(ingresa, &QPushButton::clicked, this, [this] { cmdControl_Click(0); });
    connect(elimina, &QPushButton::clicked, this, [this] { cmdControl_Click(1); });
    // A line picked with the keys is loaded as a click loads it: "Modifica" then changes that one.
    connect(ltwAutorizacion, &QTreeWidget::itemClicked, this, &frmValidaTramos::ltwAutorizacion_ItemClick);
    connect(ltwAutorizacion, &ListView::itemPickedByKey, this, &frmValidaTramos::ltwAutorizacion_ItemClick);
    connect(cmdAutoriza, &QPushButton::clicked, this, [this] { cmdAutoriza_Click(); });
    connect(cmdSale, &QPushButton::clicked, this, [this] { cmdSale_Click(); });
    // Only the quantity box and the voucher box react to typing.
    for (int i : {0, 4})
        connect(txtCampos[static_cast<std::size_t>(i)], &QLineEdit::textChanged, this,
                [this, i] { txtCampos_Change(i); });
    desktop::dimensionaMarco(this, 10440, 5430);
}

frmValidaTramos::~frmValidaTramos() = default;

void frmValidaTramos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
}

void frmValidaTramos::closeEvent(QCloseEvent* event)
{
    // Stopping the timer keeps a pending fill from starting after close. Clearing cargada_ tells a
    // fill already running to stop after its next pause.
    Timer1->stop();
    prdCierraObraSocial(obraSocial_);
    cargada_ = false;
    QWidget::closeEvent(event);
}

// Up and Down move the focus in any filtered control. Enter on the type combo jumps to the voucher
// box. Enter on a box goes through txtCampos_KeyPress. All other keys pass through unchanged.
bool frmValidaTramos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            focusNextPrevChild(tecla == Qt::Key_Down);
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == CboTipo) {
                CboTipo_Click();
                return true;
            }
            for (std::size_t i = 0; i < txtCampos.size(); ++i) {
                if (objeto == txtCampos[i]) {
                    // 13 is the key code txtCampos_KeyPress treats as Enter. The handler sets it
                    // to 0 to consume the key.
                    int k = 13;
                    txtCampos_KeyPress(static_cast<int>(i), k);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmValidaTramos::cierra()
{
    // The main window holds it in a frame of its own: closing the frame closes the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Uses this window's insurer when one is chosen. Otherwise it restores the connection that was
// current when the window loaded. gConexion then mirrors gConexionOS. It is called before each
// database step because other windows, running during the pauses, may move these globals.
void frmValidaTramos::instalaObraSocial()
{
    if (obraSocial_.elegida)
        prdInstalaObraSocial(obraSocial_);
    else
        estado().gConexionOS = conexionLlamador_;
    estado().gConexion = estado().gConexionOS;
}

void frmValidaTramos::limpiaEtiquetas()
{
    for (auto* fila : {&lblBonNID, &lblBonNTit, &lblBonNVal, &lblBonCID, &lblBonCTit, &lblBonCVal})
        for (QLabel* l : *fila)
            l->clear();
}

void frmValidaTramos::Form_Load()
{
    Estado& e = estado();
    // The answer belongs to the order the window opens for: nothing carries over from the last one.
    e.gRespValidaBonos = QStringLiteral("N");
    // Saved so that instalaObraSocial can return to the caller's connection while no insurer is
    // chosen here.
    conexionLlamador_ = e.gConexionOS;
    e.gConexion = e.gConexionOS;
    // Dates accepted by textBox_ range from 30 years before the server date to one year after it.
    textBox_->setFechaMin(e.gFechaServidor.addYears(-30));
    textBox_->setFechaMax(e.gFechaServidor.addYears(1));
    textBox_->setPAllowColorChange(true);
    textBox_->setPBackColor_GotFocus(0x80000000 + 14);
    textBox_->setPForeColor_GotFocus(0x800000);
    textBox_->setPBackColor_Normal(0xCAF2ED);
    textBox_->setPForeColor_Normal(0);

    e.gFormActual = this;
    obraSocial_ = ObraSocialActual{};
    CboOS->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(politica::frmValidaTramos()))
        CboOS->addItem(texto, codigo);
    CboOS->setCurrentIndex(-1);
    for (QLineEdit* caja : txtCampos)
        caja->clear();
    ltwDetalle->clear();
    ltwAutorizacion->clear();
    CboTipo->clear();
    limpiaEtiquetas();
    cmdAutoriza->setEnabled(false);
    cmdControl[0]->setText(kIngresa);
    // A single available insurer is chosen at once, which sets up the code, internal-number and
    // operator boxes.
    if (CboOS->count() == 1) {
        CboOS->setCurrentIndex(0);
        CboOS_Click();
    }

    e.gLtwActual = ltwDetalle;
    desktop::marco(this)->move(0, 0);
    desktop::dimensionaMarco(this, 10440, 5430);
    for (QPushButton* b : cmdControl)
        b->setEnabled(true);
    // The real loading happens in Timer1_Timer.
    Timer1->start();
}

// When the choice does not end as Elegida, the code and internal-number boxes and the upper list
// are cleared. Otherwise those boxes, the logo and the operator box are filled, and the global
// connection follows the insurer's.
void frmValidaTramos::CboOS_Click()
{
    if (CboOS->currentIndex() < 0)
        return;
    const ResultadoEleccion r =
        prdSeleccionaObraSocial(CboOS->currentData().toInt(), politica::frmValidaTramos(), obraSocial_);
    if (r != ResultadoEleccion::Elegida) {
        txtCampos[2]->clear();
        txtCampos[5]->clear();
        ltwDetalle->clear();
        return;
    }
    txtCampos[2]->setText(QString::number(obraSocial_.Codigo));
    txtCampos[5]->setText(QString::number(obraSocial_.NroInterno));
    PicObSoc->setPixmap(mmain00::IMG(obraSocial_.NroImagen));
    txtCampos[6]->setText(QString::number(estado().OperadorSesion.gOperadoresID));
    estado().gConexion = estado().gConexionOS;
}

// Fills the window in three stages: the needed vouchers, then the loaded lines, then the voucher
// types. Each stage sets the globals again because the pauses between stages let other events run.
// If the window closes during a pause, the remaining stages are skipped.
void frmValidaTramos::Timer1_Timer()
{
    Timer1->stop();
    Estado& e = estado();
    instalaObraSocial();
    e.gFormActual = this;
    e.gLtwActual = ltwDetalle;
    // gParamsSP holds the stored-procedure parameters that prdLlenaLTW passes. Here they are the
    // order number and 0.
    e.gParamsSP = {NroOrden, 0};
    prdLlenaLTW(QStringLiteral("norq.OLOrdenBono"), 4, QStringLiteral("consumo"), QStringLiteral("pp"), {}, {}, {},
                false, false);
    prdLlenaLTW(QStringLiteral("norq.OLOrdenBono"), 5, QStringLiteral("consumo"), QStringLiteral("pp"), {}, {}, {},
                false, false);
    // Box 1 carries the order number, so lines written from the boxes belong to this order.
    txtCampos[1]->setText(QString::number(NroOrden));
    desktop::yieldToEvents();
    desktop::yieldToEvents();
    if (!cargada_)
        return; // closed meanwhile

    instalaObraSocial();
    e.gFormActual = this;
    e.gLtwActual = ltwAutorizacion;
    e.gParamsSP = {NroOrden};
    prdLlenaLTW(QStringLiteral("norq.prd_CargaOrdenBono"), 4, QStringLiteral("RBonos"), QStringLiteral("TTipoBono"),
                {}, {}, {}, false, false);
    prdLlenaLTW(QStringLiteral("norq.prd_CargaOrdenBono"), 5, QStringLiteral("RBonos"),
                QStringLiteral("TTipoBono"), {}, {}, {}, false, false);
    // No loaded line is left current after the fill.
    ltwAutorizacion->setCurrentItem(nullptr);
    desktop::yieldToEvents();
    desktop::yieldToEvents();
    if (!cargada_)
        return;

    instalaObraSocial();
    e.gComboActual = CboTipo;
    CboTipo->clear();
    // An internment order takes the class-3 types; an ambulatory one classes 1 and 2.
    QString condicion = ClaseConsumo != 0 ? QStringLiteral(" Codigo LIKE '3%'") : QStringLiteral(" Codigo < '3'");
    prdLlenaCombo(QStringLiteral("TTipoBono"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"), condicion);
    CboTipo->setCurrentIndex(-1);
    // Example: if two class-1 vouchers are needed and none are loaded yet, fncSumaLtw returns -1
    // and Valida stays off.
    cmdAutoriza->setEnabled(fncSumaLtw() == 0);
}

// Returns -1 when the tally could not be read or the totals do not match, and 0 when they match.
// Class 0 orders show classes 0 and 1 in rows 0 and 1. Any other class shows only class 2, in row
// 0, so row 1 keeps what it showed before.
int frmValidaTramos::fncSumaLtw()
{
    const TallyBonos t = q::fncSumaLtw(lineas(ltwDetalle, 1, 2), lineas(ltwAutorizacion, 2, 3), ClaseConsumo);
    if (!t.leido)
        return -1;
    const std::vector<std::size_t> clases =
        ClaseConsumo == 0 ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{2};
    for (std::size_t k = 0; k < clases.size(); ++k) {
        const ClaseBonos& n = t.necesarios[clases[k]];
        const ClaseBonos& c = t.cargados[clases[k]];
        // A side without a title keeps what its labels showed.
        if (!n.titulo.isEmpty()) {
            lblBonNID[k]->setText(n.codigo);
            lblBonNTit[k]->setText(n.titulo);
            lblBonNVal[k]->setText(QString::number(n.cantidad));
        }
        if (!c.titulo.isEmpty()) {
            lblBonCID[k]->setText(c.codigo);
            lblBonCTit[k]->setText(c.titulo);
            lblBonCVal[k]->setText(QString::number(c.cantidad));
        }
    }
    return t.valido ? 0 : -1;
}

// Index 0 adds a line when the button reads Ingresa, or rewrites the picked line when it reads
// Modifica. Index 1 removes the picked line. A vb::Error from the line helpers is absorbed, and
// the form is then reset.
void frmValidaTramos::cmdControl_Click(int index)
{
    Estado& e = estado();
    instalaObraSocial();
    e.gFormActual = this;
    txtCampos[6]->setText(QString::number(e.OperadorSesion.gOperadoresID));
    e.gLtwActual = ltwAutorizacion;
    QLineEdit* bono = txtCampos[4];
    QLineEdit* cantidad = txtCampos[0];
    try {
        if (index == 0) {
            if (bono->text().trimmed().isEmpty()) {
                desktop::msgBox(QStringLiteral("Seleccione Bono a Validar"), desktop::Buttons::OK,
                                desktop::Icon::Information);
                bono->setFocus();
                return;
            }
            if (cantidad->text().trimmed().isEmpty()) {
                // An empty quantity becomes "0" and nothing is written. A second press then
                // proceeds with that zero.
                cantidad->setText(QStringLiteral("0"));
                return;
            }
            if (cmdControl[0]->text().trimmed() == kIngresa) {
                // The chosen type's code goes into boxes 7 and 8 and its description into box 3,
                // so the written line carries its type.
                const QString codigo = fncCodCombo(CboTipo);
                txtCampos[7]->setText(codigo);
                txtCampos[8]->setText(codigo);
                txtCampos[3]->setText(fncDesCombo(CboTipo));
                // Example: 2 needed of this type, 1 already loaded and 2 typed gives 3, which is
                // more than 2, so the line is refused.
                const qint16 necesarios = entero16(fncSumaLtwCos(lineas(ltwDetalle, 1, 2), codigo));
                const qint16 cargados = entero16(fncSumaLtwCos(lineas(ltwAutorizacion, 2, 3), codigo) +
                                                 vb::Val(cantidad->text()));
                if (cargados > necesarios) {
                    desktop::msgBox(QStringLiteral("Supera la cantidad de  Bonos a Validar"), desktop::Buttons::OK,
                                    desktop::Icon::Information);
                    cantidad->setFocus();
                    return;
                }
                prdGrabaLTW(0);
            } else {
                prdGrabaLTW(2);
                // Elimina stays off until a line is picked again, because
                // ltwAutorizacion_ItemClick turns it back on.
                cmdControl[1]->setEnabled(false);
            }
        } else {
            prdGrabaLTW(1);
            cmdControl[1]->setEnabled(false);
        }
    } catch (const vb::Error&) {
        // A failed line operation changes nothing; the window goes on as after any other.
    }
    // Reached after every write, or after a caught error, but not after the early returns above.
    // It clears the entry boxes, restores Ingresa and rechecks the totals.
    ltwAutorizacion->setCurrentItem(nullptr);
    cmdControl[0]->setText(kIngresa);
    bono->clear();
    cantidad->clear();
    cmdAutoriza->setEnabled(fncSumaLtw() == 0);
    CboTipo->setFocus();
}

// Makes the clicked line the shared current item and copies it into the boxes through
// prdCargaDesdeLTW. It then selects the line's type in the combo from box 8 and switches the first
// button to Modifica.
void frmValidaTramos::ltwAutorizacion_ItemClick(QTreeWidgetItem* item)
{
    Estado& e = estado();
    if (!item)
        return;
    instalaObraSocial();
    e.gFormActual = this;
    e.gLtwActual = ltwAutorizacion;
    e.gItemActual = ltwAutorizacion->indexOfTopLevelItem(item);
    ltwAutorizacion->setCurrentItem(item);
    try {
        prdCargaDesdeLTW();
    } catch (const vb::Error&) {
    }
    CboTipo->setCurrentIndex(fncBuscaCombo(CboTipo, txtCampos[8]->text().trimmed(), true));
    cmdControl[0]->setText(kModifica);
    for (QPushButton* b : cmdControl)
        b->setEnabled(true);
    txtCampos[4]->setFocus();
}

// Saves every loaded line of the order between the wait window's opening and closing. The save
// counts as successful only when gErrNro2 is still 0 afterwards. A failure sets the answer to "N"
// and shows the error text.
bool frmValidaTramos::grabaBonos()
{
    Estado& e = estado();
    frmEsperando::mostrar(this);
    e.gLtwActual = ltwAutorizacion;
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    prdGrabaBonos(NroOrden, true);
    frmEsperando::cerrar();
    if (e.gErrNro2 == 0)
        return true;
    e.gRespValidaBonos = QStringLiteral("N");
    desktop::msgBox(QStringLiteral("Se ha producido el siguiente  error: \n") + e.gErrTexto2, desktop::Buttons::OK,
                    desktop::Icon::Critical, QStringLiteral("Error en grabación"));
    return false;
}

// grabando_ stops a second Valida or Salir from starting while a save is running. With no loaded
// lines, nothing happens and the window stays open. After a successful save, the web service
// answer becomes the result, and the window closes only when that answer is "S".
void frmValidaTramos::cmdAutoriza_Click()
{
    if (grabando_)
        return;
    const QScopedValueRollback<bool> grabando(grabando_, true);
    Estado& e = estado();
    e.gRespValidaBonos = QStringLiteral("N");
    instalaObraSocial();
    if (ltwAutorizacion->topLevelItemCount() == 0)
        return;
    const EsperaEnPanel aviso(kValidando);
    if (!grabaBonos())
        return;
    const QString respuesta = fncValidaTramosWS(NroOrden);
    e.gRespValidaBonos = respuesta;
    if (respuesta == QLatin1String("S"))
        cierra();
}

// With no loaded lines, the window simply closes. Otherwise the lines are saved first. If the save
// fails, the window stays open so the operator can try again.
void frmValidaTramos::cmdSale_Click()
{
    if (grabando_)
        return;
    const QScopedValueRollback<bool> grabando(grabando_, true);
    Estado& e = estado();
    e.gRespValidaBonos = QStringLiteral("N");
    instalaObraSocial();
    if (ltwAutorizacion->topLevelItemCount() == 0) {
        cierra();
        return;
    }
    {
        const EsperaEnPanel aviso(kValidando);
        if (!grabaBonos())
            return;
    }
    // Leaving through Salir always reports "N", even after a successful save.
    e.gRespValidaBonos = QStringLiteral("N");
    cierra();
}

// The quantity box goes through textBox_->Integer_All and the voucher box through
// textBox_->CaseUpper as the text changes.
void frmValidaTramos::txtCampos_Change(int index)
{
    estado().gFormActual = this;
    instalaObraSocial();
    QLineEdit* caja = txtCampos[static_cast<std::size_t>(index)];
    if (index == 0)
        textBox_->Integer_All(caja);
    else if (index == 4)
        textBox_->CaseUpper(caja);
}

// Enter moves the focus from the voucher box to the quantity box, and from the quantity box to the
// first button.
void frmValidaTramos::txtCampos_KeyPress(int index, int& tecla)
{
    if (tecla != 13)
        return;
    tecla = 0;
    if (index == 0)
        cmdControl[0]->setFocus();
    else if (index == 4)
        txtCampos[0]->setFocus();
}

void frmValidaTramos::CboTipo_Click()
{
    txtCampos[4]->setFocus();
}

// Returns "N" without opening a window when the order number is not positive or no main window
// exists. Otherwise it opens the window with the order and its consumption class, waits until the
// window closes, and returns whatever answer the window left in gRespValidaBonos.
QString fncValidaBonos(int nroOrden, int claseConsumo)
{
    Estado& e = estado();
    e.gRespValidaBonos = QStringLiteral("N");
    mmain00* principal = mmain00::instancia();
    if (nroOrden <= 0 || !principal)
        return e.gRespValidaBonos;
    // The validation window chooses insurer 20 for itself while the caller waits; the caller goes on
    // with its own afterwards.
    const ObraSocialInstalada llamador;
    if (QWidget* w =
            principal->muestraVentana(kNombre, {{"NroOrden", nroOrden}, {"ClaseConsumo", claseConsumo}})) {
        // The request waits on the window: the operator's keys and clicks go to it alone until it closes.
        const SoloVentana soloValidacion(w);
        principal->esperaVentana(kNombre);
    }
    return e.gRespValidaBonos;
}

// Returns "S" without validating when the digital-voucher service flag is not 1, the order number
// is not positive or the order has no amount. Unless gBonoxWS is 1, the operator is asked first,
// and answering No also returns "S". When requested, OL_CbiaEstadoOrden runs with the order and 17
// before the window opens.
QString ofreceValidacionBonos(int nroOrden, int claseConsumo, bool conImporte, bool pasaAEstado17)
{
    const Estado& e = estado();
    if (e.gWSBonosIAPOS != 1 || nroOrden <= 0 || !conImporte)
        return QStringLiteral("S");
    if (e.gBonoxWS != 1 &&
        desktop::msgBox(QStringLiteral("REALIZA VALIDACIÓN BONOS DIGITALES???"), desktop::Buttons::YesNo,
                        desktop::Icon::Information) != desktop::vbYes)
        return QStringLiteral("S");
    if (pasaAEstado17)
        fncEjecutaSP(QStringLiteral("norq.OL_CbiaEstadoOrden"), {nroOrden, 17});
    return fncValidaBonos(nroOrden, claseConsumo);
}

} // namespace q
