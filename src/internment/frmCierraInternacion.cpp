/*
 * Window for closing open internments. Picking an insurer in CboOS fills ltwAutPenRes with that
 * insurer's open internments from a stored procedure. Picking a row loads its data into the labels
 * and date boxes and proposes the server date as the discharge date. Imprimir checks both dates,
 * writes the closing with prdCierraInternacion, prints the billing voucher and reloads the list.
 * Before each helper call the code points the global estado() at this window, its insurer, list,
 * row or parameters (mostly through instala). Form_Load runs on the first show after every close,
 * so each opening starts empty.
 */
#include "internment/frmCierraInternacion.h"

#include "binding/Controles.h"
#include "binding/Lista.h"
#include "internment/CierreInternacion.h"
#include "orders/Aspecto.h"
#include "orders/CambiosEstado.h"
#include "orders/ImprimeOrden.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"
#include "ui/EleccionTecleada.h"
#include "ui/ListView.h"
#include "ui/Rotulos.h"
#include "ui/Validacion.h"
#include "ui/clsTextBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace q {

namespace {

const QString kTitulo = QStringLiteral("Alta de Internaciones");
const QString kVale = QStringLiteral("VALE PARA FACTURACIÓN NRO.: ");
// Frame size given to dimensionaMarco both in the constructor and on every load, so a reopened
// window gets its size back.
constexpr int kAncho = 10290;
constexpr int kAlto = 6855;

// Day and month are zero-padded, so the text is always ten characters, which matches the date
// boxes' maximum length and the setSelection(0, 10) in cargaInternacion.
QString textoFecha(const QDateTime& d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }

// Both the main Return key and the keypad Enter count.
bool esEnter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// A Tab (or Shift+Tab) sent to the control: the move goes through the window's Validate step.
void enviaTab(QObject* control, bool adelante)
{
    // Posted rather than sent, so the Tab arrives after the filter has swallowed the original key.
    // The posted Tab is neither Enter nor an arrow, so the filter lets it through.
    QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                                                       adelante ? Qt::NoModifier : Qt::ShiftModifier));
}

} // namespace

// Only builds the controls; the data is loaded on the first show (see showEvent).
frmCierraInternacion::frmCierraInternacion(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(kTitulo);
    setWindowFlags(desktop::sinCajaDeControl);
    pintaVentanaOrden(this);
    fijaTag(this, QStringLiteral("pp;.NroOrden"));
    creaControles();
    desktop::dimensionaMarco(this, kAncho, kAlto);
}

// Calls prdCierraObraSocial on obraSocial_ as closeEvent does, which also covers a window
// destroyed without a close event.
frmCierraInternacion::~frmCierraInternacion() { prdCierraObraSocial(obraSocial_); }

void frmCierraInternacion::creaControles()
{
    const QPalette entrada = paletaEntrada(this);
    auto caption = [this](const QString& texto, const QRect& r, QWidget* padre = nullptr) {
        auto* l = new QLabel(texto, padre ? padre : this);
        l->setGeometry(r);
        return l;
    };

    lblTitulo = caption(kTitulo, twips(120, 60, 6000, 450));
    QFont f = lblTitulo->font();
    f.setPointSize(18);
    f.setItalic(true);
    lblTitulo->setFont(f);

    caption(QStringLiteral("Ob. Social"), twips(120, 660, 1000, 255));
    CboOS = new QComboBox(this);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setGeometry(twips(1140, 600, 4200, 315));
    CboOS->setToolTip(QStringLiteral("Obra Social del Beneficiario"));
    CboOS->setPalette(entrada);
    PicObSoc = new QLabel(this);
    PicObSoc->setObjectName(QStringLiteral("PicObSoc"));
    PicObSoc->setGeometry(twips(8280, 60, 1860, 825));
    PicObSoc->setScaledContents(true);

    // Sized 26 so that index 25 exists. Only 0, 1, 2, 3 and 25 are created, and the other slots
    // stay null, which is why Form_Load checks for null before clearing.
    txtCampos.assign(26, nullptr);
    lblDatos.assign(3, nullptr);
    auto caja = [&](int index, QWidget* padre, const char* tag, const char* tooltip, int largo) {
        auto* t = new QLineEdit(padre);
        t->setObjectName(QStringLiteral("txtCampos(%1)").arg(index));
        t->setMaxLength(largo);
        t->setPalette(entrada);
        if (tag)
            fijaTag(t, QString::fromLatin1(tag));
        t->setToolTip(QString::fromUtf8(tooltip));
        txtCampos[static_cast<std::size_t>(index)] = t;
        return t;
    };
    // The hidden box 2, lblDatos[2] and the hidden box 25 hold the chosen insurer's code,
    // description and internal number for the binding, and cierra reads box 25.
    caja(2, this, nullptr, "", 15)->hide();
    lblDatos[2] = new QLabel(this);
    lblDatos[2]->setObjectName(QStringLiteral("lblDatos(2)"));
    lblDatos[2]->hide();
    caja(25, this, "Consumo;.Cod_ObraSocial", "", 32767)->hide();

    ltwAutPenRes = new ListView(this);
    ltwAutPenRes->setObjectName(QStringLiteral("ltwAutPenRes"));
    ltwAutPenRes->setGeometry(twips(120, 1020, 10020, 2700));
    ltwAutPenRes->setRootIsDecorated(false);
    ltwAutPenRes->setAllColumnsShowFocus(true);
    ltwAutPenRes->setSelectionMode(QAbstractItemView::SingleSelection);

    marco = new QGroupBox(QStringLiteral("Internación"), this);
    marco->setGeometry(twips(120, 3810, 8160, 2550));
    QPalette interna = marco->palette();
    interna.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lblInter.assign(4, nullptr);
    auto dato = [&](int index, const QString& titulo, const QRect& rTitulo, const QRect& r, const char* tag) {
        caption(titulo, rTitulo, marco);
        auto* l = new QLabel(marco);
        l->setObjectName(QStringLiteral("lblInter(%1)").arg(index));
        l->setGeometry(r);
        l->setAutoFillBackground(true);
        QPalette p = interna;
        p.setColor(QPalette::Window, QColor(0xF0, 0xF3, 0xE2));
        l->setPalette(p);
        fijaTag(l, QString::fromLatin1(tag));
        lblInter[static_cast<std::size_t>(index)] = l;
    };
    // The index, not the order of the calls, picks the slot. lblInter[1] receives the order number
    // that cierra reads with vb::Val.
    dato(0, QStringLiteral("Beneficiario:"), twips(120, 330, 1100, 255), twips(1260, 300, 4200, 300),
         "pp;.Beneficiario");
    dato(1, QStringLiteral("Nro.Orden:"), twips(5580, 330, 1000, 255), twips(6600, 300, 1400, 300),
         "pp;.Nro_Orden");
    dato(3, QStringLiteral("Plan:"), twips(120, 750, 1100, 255), twips(1260, 720, 4200, 300), "pp;.Planes");
    dato(2, QStringLiteral("Edad:"), twips(5580, 750, 1000, 255), twips(6600, 720, 1400, 300), "pp;.Edad");

    caption(QStringLiteral("Fec.Ingreso:"), twips(120, 1200, 1100, 255), marco);
    caja(0, marco, "Consumo;.Fecha_Desde", "Fecha de Ingreso a la Institución", 10)
        ->setGeometry(twips(1260, 1140, 1300, 330));
    caption(QStringLiteral("Fec.Egreso:"), twips(2760, 1200, 1000, 255), marco);
    caja(1, marco, "Consumo;.Fecha_Hasta", "Fecha de Egreso a la Institución", 10)
        ->setGeometry(twips(3780, 1140, 1300, 330));
    caption(QStringLiteral("Dias:"), twips(5580, 1200, 600, 255), marco);
    lbldias = new QLabel(marco);
    lbldias->setObjectName(QStringLiteral("lbldias"));
    lbldias->setGeometry(twips(6600, 1170, 1000, 300));
    QFont negrita = lbldias->font();
    negrita.setBold(true);
    lbldias->setFont(negrita);
    caption(QStringLiteral("Diagnóstico"), twips(120, 1680, 1100, 255), marco);
    caja(3, marco, "Consumo;.Diagno", "Diagnóstico", 50)->setGeometry(twips(1260, 1620, 6720, 330));

    cmdControl = {new QPushButton(QStringLiteral("&Imprimir"), this), new QPushButton(QStringLiteral("&Salir"), this),
                  new QPushButton(QStringLiteral("&Cancelar"), this)};
    // Imprimir sits at the top, Cancelar in the middle and Salir (index 1) at the bottom, which is
    // why the tab order runs 0, 2, 1.
    const int y[] = {3900, 5580, 4740};
    for (int i = 0; i < 3; ++i) {
        cmdControl[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("cmdControl(%1)").arg(i));
        cmdControl[static_cast<std::size_t>(i)]->setGeometry(twips(8460, y[i], 1680, 690));
        connect(cmdControl[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdControl_Click(i); });
    }
    // Leaving or forgetting the pick does not wait for a date being typed to be right.
    Validacion::setCausesValidation(cmdControl[1], false);
    Validacion::setCausesValidation(cmdControl[2], false);
    // Imprimir stays off until a row is loaded or the discharge date is edited.
    cmdControl[0]->setEnabled(false);

    // The binding visits the boxes, then the labels.
    Controles& c = Controles::de(this);
    // Each control is registered under its own array index, so a box and a label can share a
    // number, as lblDatos[2] and lblInter[2] do.
    for (int i : {0, 1, 2, 3, 25})
        c.agregar(txtCampos[static_cast<std::size_t>(i)], i);
    c.agregar(lblDatos[2], 2);
    for (std::size_t i = 0; i < lblInter.size(); ++i)
        c.agregar(lblInter[i], static_cast<int>(i));

    // Follows the on-screen layout and leaves the hidden boxes out.
    setTabOrder(CboOS, ltwAutPenRes);
    setTabOrder(ltwAutPenRes, txtCampos[0]);
    setTabOrder(txtCampos[0], txtCampos[1]);
    setTabOrder(txtCampos[1], txtCampos[3]);
    setTabOrder(txtCampos[3], cmdControl[0]);
    setTabOrder(cmdControl[0], cmdControl[2]);
    setTabOrder(cmdControl[2], cmdControl[1]);

    EleccionTecleada::conecta(CboOS, [this] { CboOS_Click(); });
    connect(ltwAutPenRes, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ltwAutPenRes_ItemClick(ltwAutPenRes->indexOfTopLevelItem(item)); });
    // A row picked with the keys is picked as a click picks it: what is typed next is its discharge date.
    connect(ltwAutPenRes, &ListView::itemPickedByKey, this,
            [this](QTreeWidgetItem* item) { ltwAutPenRes_ItemClick(ltwAutPenRes->indexOfTopLevelItem(item)); });
    // The hidden box 2 is also watched, so a change of insurer code clears its description (see
    // txtCampos_Change).
    for (int i : {0, 1, 2, 3}) {
        QLineEdit* t = txtCampos[static_cast<std::size_t>(i)];
        connect(t, &QLineEdit::textChanged, this, [this, i] { txtCampos_Change(i); });
        t->installEventFilter(this);
    }
    // Box 3 is checked too, but Cancela applies only to the two dates, so for the diagnosis the
    // check just recounts the days.
    for (int i : {0, 1, 3})
        Validacion::de(this).alValidar(txtCampos[static_cast<std::size_t>(i)], [this, i] { return txtCampos_Validate(i); });
    ltwAutPenRes->installEventFilter(this);
    // Filtering the window itself lets Up and Down move on even when the key reaches the window
    // and not a control.
    installEventFilter(this);
}

// Null until a closing has been printed, then the preview returned by the last prdImprimeOrden.
report::VistaPrevia* frmCierraInternacion::ultimaVista() const { return vista_; }

void frmCierraInternacion::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // cargada_ keeps a reshow (such as after minimizing) from wiping the form; closeEvent resets
    // it so the next opening reloads.
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
}

void frmCierraInternacion::closeEvent(QCloseEvent* event)
{
    // A close is refused while cierra is writing and printing, because cierra still reads the
    // boxes and reloads the list afterwards.
    if (cerrando_) {
        event->ignore();
        return;
    }
    prdCierraObraSocial(obraSocial_);
    cargada_ = false;
    QWidget::closeEvent(event);
}

bool frmCierraInternacion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (esEnter(tecla)) {
        // In the list Enter moves on; in the boxes but the discharge date (whose helper moves on) it
        // does nothing.
        if (objeto == ltwAutPenRes) {
            enviaTab(objeto, true);
            return true;
        }
        if (objeto == txtCampos[0] || objeto == txtCampos[2] || objeto == txtCampos[3])
            return true;
    }
    // Up and Down move through the controls, as Shift+Tab and Tab.
    if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) && objeto != ltwAutPenRes && objeto != CboOS &&
        (objeto == this || isAncestorOf(qobject_cast<QWidget*>(objeto)))) {
        enviaTab(objeto, tecla == Qt::Key_Down);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmCierraInternacion::instala()
{
    // Makes this window and its insurer the current ones in the shared state, which the helpers
    // called next rely on.
    estado().gFormActual = this;
    prdInstalaObraSocial(obraSocial_);
}

void frmCierraInternacion::Form_Load()
{
    Estado& e = estado();
    instala();
    // The text-box helper is created and attached once and kept across loads. Only the discharge
    // date gets key handling (Teclas).
    if (!entrada_) {
        entrada_ = new clsTextBox(this);
        entrada_->setPAllowColorChange(true);
        entrada_->setPBackColor_GotFocus(0x8000000E);
        entrada_->setPForeColor_GotFocus(0x800000);
        entrada_->setPBackColor_Normal(0xCAF2ED);
        entrada_->setPForeColor_Normal(0);
        entrada_->adjuntar(txtCampos[0], clsTextBox::Foco);
        entrada_->adjuntar(txtCampos[1], clsTextBox::Foco | clsTextBox::Teclas);
        entrada_->adjuntar(txtCampos[3], clsTextBox::Foco);
    }
    // Recomputed on each load from the server date: from thirty years back to one year ahead.
    entrada_->setFechaMin(e.gFechaServidor.addYears(-30));
    entrada_->setFechaMax(e.gFechaServidor.addYears(1));

    // The window is kept after it closes: opened again, nothing of the last session stays.
    ltwAutPenRes->clear();
    for (QLineEdit* t : txtCampos)
        if (t)
            t->clear();
    lblDatos[2]->clear();
    vaciaInternacion();
    PicObSoc->clear();
    nroImagen_ = 0;

    // Registered as the current combo before it is filled.
    e.gComboActual = CboOS;
    CboOS->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(politica::lista()))
        CboOS->addItem(texto, codigo);
    // Sorted by text, then left with no selection, so no insurer is chosen until the user picks
    // one.
    CboOS->model()->sort(0);
    CboOS->setCurrentIndex(-1);

    e.gLtwActual = ltwAutPenRes;
    e.gParamsSP.clear();
    // gParamsSP is emptied first, so this call runs without the parameters of an earlier grid
    // call.
    prdLlenaLTW(QStringLiteral("NORQ.pr_CierraInternacion"), 4, QStringLiteral("consumo"), QStringLiteral("pp"), {}, {},
                {}, false, false);
    for (int c = 0; c < ltwAutPenRes->columnCount(); ++c)
        ltwAutPenRes->resizeColumnToContents(c);

    // Each load puts the frame back at the top-left corner at its fixed size.
    desktop::marco(this)->move(0, 0);
    desktop::dimensionaMarco(this, kAncho, kAlto);
    cmdControl[0]->setEnabled(false);
    if (CboOS->isVisible())
        CboOS->setFocus();
}

void frmCierraInternacion::CboOS_Click()
{
    // Copies the chosen code into the hidden box, or empties it when nothing is chosen, before the
    // selection routine runs.
    txtCampos[2]->setText(CboOS->currentIndex() < 0 ? QString() : CboOS->currentData().toString());
    prdSeleccionaObraSocial();
}

void frmCierraInternacion::prdSeleccionaObraSocial()
{
    estado().gFormActual = this;
    // Index -1 (no item) becomes no code instead of a zero code.
    const std::optional<int> codigo =
        CboOS->currentIndex() < 0 ? std::nullopt : std::optional<int>(CboOS->currentData().toInt());
    // Three outcomes are handled. Elegida fills the insurer data, SinSeleccion changes nothing and
    // only refocuses the combo, and any other result clears everything.
    const ResultadoEleccion r = q::prdSeleccionaObraSocial(codigo, politica::lista(), obraSocial_);
    // Called again after the choice, since obraSocial_ may now hold another insurer.
    instala();
    if (r == ResultadoEleccion::Elegida) {
        txtCampos[2]->setText(QString::number(obraSocial_.Codigo));
        // Set after the code, because writing the code box fires txtCampos_Change, which clears
        // this label.
        lblDatos[2]->setText(obraSocial_.Descripcion);
        txtCampos[25]->setText(QString::number(obraSocial_.NroInterno));
        nroImagen_ = obraSocial_.NroImagen;
        PicObSoc->setPixmap(mmain00::IMG(nroImagen_));
        prdLlenaInternaciones();
        // By the tab order this moves focus on to the internment list.
        focusNextChild();
        return;
    }
    if (r != ResultadoEleccion::SinSeleccion) {
        // No insurer: nothing of the previous one stays to be closed.
        txtCampos[2]->clear();
        txtCampos[1]->clear();
        txtCampos[25]->clear();
        lblDatos[2]->clear();
        for (QLabel* l : lblInter)
            l->clear();
        lbldias->clear();
        ltwAutPenRes->clear();
        PicObSoc->clear();
        nroImagen_ = 0;
        // Comes after clearing box 1, whose change handler would have turned Imprimir on.
        cmdControl[0]->setEnabled(false);
    }
    CboOS->setFocus();
}

void frmCierraInternacion::prdLlenaInternaciones()
{
    Estado& e = estado();
    ltwAutPenRes->clear();
    e.gLtwActual = ltwAutPenRes;
    // The operator id plus an insurer argument built from the combo code (-1 when none) and the
    // internal number in box 25.
    e.gParamsSP = {e.OperadorSesion.gOperadoresID,
                   internacion::argumentoObraSocial(CboOS->currentIndex() < 0 ? -1 : CboOS->currentData().toInt(),
                                                    static_cast<int>(vb::Val(txtCampos[25]->text())))};
    // Reset before the call, so an error left from an earlier call is not reported as this one's.
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    prdLlenaLTW(QStringLiteral("norq.pr_CierraInternacionGrilla"), 5, QStringLiteral("consumo"), QStringLiteral("pp"),
                {}, {}, {}, false, false);
    // A list that could not be read is not told as one without internments.
    if (e.gErrNro2 != 0)
        desktop::msgBox(QStringLiteral("No se pudieron leer las Internaciones Abiertas:\n") + e.gErrTexto2,
                        desktop::Buttons::OK, desktop::Icon::Critical);
    else if (ltwAutPenRes->topLevelItemCount() == 0)
        desktop::msgBox(QStringLiteral("No existen Internaciones Abiertas"), desktop::Buttons::OK,
                        desktop::Icon::Information);
    // After a reload no row is picked, so the internment data and the admission date are emptied
    // too.
    vaciaInternacion();
    txtCampos[0]->clear();
}

void frmCierraInternacion::vaciaInternacion()
{
    for (QLabel* l : lblInter)
        l->clear();
    txtCampos[1]->clear();
    lbldias->clear();
    // Must stay after clearing box 1, since that clear fires txtCampos_Change, which enables the
    // button.
    cmdControl[0]->setEnabled(false);
}

void frmCierraInternacion::ltwAutPenRes_ItemClick(int fila)
{
    if (!cargaInternacion(fila))
        return;
    txtCampos[1]->setFocus();
}

bool frmCierraInternacion::cargaInternacion(int fila)
{
    // indexOfTopLevelItem gives -1 for an item that is not a top-level row, so such clicks are
    // ignored here.
    if (fila < 0 || fila >= ltwAutPenRes->topLevelItemCount())
        return false;
    Estado& e = estado();
    instala();
    e.gLtwActual = ltwAutPenRes;
    // The row that prdCargaDesdeLTW copies into the bound controls.
    e.gItemActual = fila;
    prdCargaDesdeLTW();
    cmdControl[0]->setEnabled(true);
    // The discharge proposed is always today's, whatever the row held.
    txtCampos[1]->setText(textoFecha(e.gFechaServidor));
    calculaDias();
    // Selects the whole date, so typing replaces the proposed one.
    txtCampos[1]->setSelection(0, 10);
    return true;
}

void frmCierraInternacion::calculaDias()
{
    // Counted from dates the boxes' checks take: a refused date shows no days.
    const QString ingreso = txtCampos[0]->text();
    const QString egreso = txtCampos[1]->text();
    // entrada_ is null until the first load; then no days are shown.
    const bool aceptadas = entrada_ && entrada_->aceptaFecha(ingreso) && entrada_->aceptaFecha(egreso);
    lbldias->setText(aceptadas ? internacion::textoDias(ingreso, egreso) : QString());
}

void frmCierraInternacion::txtCampos_Change(int index)
{
    instala();
    if (index == 1) {
        entrada_->MaskedText(txtCampos[1], clsTextBox::kMascaraFecha);
        // Any edit of the discharge date allows printing again, including an edit made by code.
        // Callers that clear the date disable the button afterwards.
        cmdControl[0]->setEnabled(true);
    } else if (index == 2) {
        lblDatos[2]->clear();
    }
}

bool frmCierraInternacion::txtCampos_Validate(int index)
{
    // A true result cancels the focus move, keeping the user in a date box that Cancela rejected.
    const bool cancela = (index == 0 || index == 1) && entrada_ &&
                         entrada_->Cancela(txtCampos[static_cast<std::size_t>(index)], 3);
    calculaDias();
    return cancela;
}

void frmCierraInternacion::cmdControl_Click(int index)
{
    instala();
    switch (index) {
    case 0:
        // cerrando_ blocks a second closing while one is running.
        if (!cerrando_)
            cierra();
        break;
    case 1:
        close();
        break;
    case 2:
        vaciaInternacion();
        // No row stays highlighted as if picked: the next arrow or Space picks again.
        ltwAutPenRes->clearSelection();
        break;
    default:
        break;
    }
}

bool frmCierraInternacion::cierra()
{
    Estado& e = estado();
    const int nroOrden = static_cast<int>(vb::Val(lblInter[1]->text().trimmed()));
    // An empty discharge date is filled with the server date before the checks, so it is never
    // rejected for being empty.
    if (txtCampos[1]->text().trimmed().isEmpty())
        txtCampos[1]->setText(textoFecha(e.gFechaServidor));
    // The dates pass the boxes' own checks (with their messages) before anything is written.
    for (int i : {1, 0}) {
        QLineEdit* caja = txtCampos[static_cast<std::size_t>(i)];
        if (entrada_->Cancela(caja, 3)) {
            caja->setFocus();
            return false;
        }
    }
    calculaDias();
    const internacion::RechazoCierre rechazo =
        internacion::controlaCierre(nroOrden, txtCampos[0]->text(), txtCampos[1]->text());
    if (rechazo != internacion::RechazoCierre::Ninguno) {
        desktop::msgBox(internacion::textoRechazo(rechazo), desktop::Buttons::OK, desktop::Icon::Exclamation,
                        QStringLiteral("Error en Validación"));
        if (rechazo == internacion::RechazoCierre::SinIngreso)
            txtCampos[0]->setFocus();
        else if (rechazo == internacion::RechazoCierre::EgresoAnterior)
            txtCampos[1]->setFocus();
        return false;
    }

    // Set before the write, so Imprimir and the window close stay blocked until the outcome is
    // known.
    cerrando_ = true;
    cmdControl[0]->setEnabled(false);
    // Negative means the call failed, zero means the internment was no longer open, and a positive
    // count means it was closed.
    int cerradas = -1;
    {
        // The wait cursor lasts only for the call and is gone before any message appears.
        desktop::WaitCursor espera;
        // The discharge date is passed before the admission date.
        cerradas = prdCierraInternacion(static_cast<int>(vb::Val(txtCampos[25]->text().trimmed())), nroOrden,
                                        e.OperadorSesion.gSucursal, vb::CDate(txtCampos[1]->text().trimmed()),
                                        vb::CDate(txtCampos[0]->text().trimmed()), txtCampos[3]->text());
    }
    if (cerradas < 0) {
        // Nothing was written: the pick stays for another try.
        desktop::msgBox(QStringLiteral("No se pudo cerrar la Internación:\n") +
                            vb::errorMessage(e.gErrNro2, e.gErrTexto2),
                        desktop::Buttons::OK, desktop::Icon::Critical);
        cmdControl[0]->setEnabled(true);
        cerrando_ = false;
        return false;
    }
    if (cerradas == 0)
        desktop::msgBox(QStringLiteral("La Internación Nro. %1 ya no está abierta").arg(nroOrden),
                        desktop::Buttons::OK, desktop::Icon::Information);
    else
        vista_ = prdImprimeOrden(nroOrden, static_cast<qint16>(e.OperadorSesion.gSucursal), 0, QString(), 1, 0,
                                 static_cast<qint16>(nroImagen_), kVale, QString());
    // Reinstalls this window as current before the reload, since the print call came in between.
    instala();
    prdLlenaInternaciones();
    // Cleared only after the reload, so a close request cannot come in halfway.
    cerrando_ = false;
    return cerradas > 0;
}

} // namespace q
