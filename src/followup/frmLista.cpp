/*
 * Builds the list window that the follow-up reports specialise: an insurer combo with optional day
 * or period dates above, a ListView with buttons beside it, and a search by document or surname.
 * The first show runs Form_Load, which fills the combo and the column headers and then calls
 * alAbrir. Choosing an insurer goes through CboOS_Click to alElegirObraSocial. Loads go through
 * cargaLista and llenaFilas, then despuesDeCargar. Subclasses supply the procedure arguments and
 * react in those hooks. Closing clears the lists, the sort and search state and the controls'
 * states captured at the first show, so the next opening starts afresh.
 */
#include "followup/frmLista.h"

#include "binding/Lista.h"
#include "followup/Informes.h"
#include "followup/Seguimiento.h"
#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"
#include "startup/mmain00.h"
#include "ui/EleccionTecleada.h"
#include "ui/ListView.h"
#include "ui/clsTextBox.h"
#include "ui/prdOrdenaLtw.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace q {

namespace {

// Twips per pixel. Configured sizes are in twips and are divided by this; for example, the combo
// gets 3435 / 15 = 229 pixels.
constexpr int kTwips = 15;
// The tick a row had when its change was last handled: a cell rewritten (the sort does) is no tick.
constexpr int kRolTilde = Qt::UserRole + 41;

QString fechaTexto(const QDateTime& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A hidden widget keeps its space in the layout, so hiding one button does not move the others.
void quedaEnSuSitio(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// Invisible line edits that hold values for the code, such as the insurer code, rather than text
// to type. A largo of 0 leaves the default maximum length.
QLineEdit* cajaOculta(QWidget* padre, const QString& nombre, int largo = 0)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    if (largo > 0)
        c->setMaxLength(largo);
    c->hide();
    return c;
}

} // namespace

frmLista::frmLista(ConfigLista config, QWidget* parent) : QWidget(parent), config_(std::move(config))
{
    setWindowTitle(config_.caption);
    // With a control box, only the minimise and maximise hints are removed. Otherwise the desktop
    // flags for a window without one are used.
    setWindowFlags(config_.cajaDeControl
                       ? windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
                       : desktop::sinCajaDeControl);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, desktop::vbColor(0x00D5E6EA));
    setPalette(fondo);

    // The insurer's row spans the window; the buttons stand beside the list, below it.
    principal_ = new QVBoxLayout(this);
    auto* abajo = new QHBoxLayout;
    cuerpo_ = new QVBoxLayout;
    botones_ = new QVBoxLayout;
    abajo->addLayout(cuerpo_, 1);
    abajo->addLayout(botones_);

    auto* arriba = new QHBoxLayout;
    auto* convenio = new QLabel(QStringLiteral("Convenio"), this);
    Label = {convenio};
    CboOS = new QComboBox(this);
    CboOS->setObjectName(QStringLiteral("CboOS"));
    CboOS->setToolTip(QStringLiteral("Obra Social del Beneficiario"));
    CboOS->setMinimumWidth(3435 / kTwips);
    arriba->addWidget(convenio);
    arriba->addWidget(CboOS);

    // Ten slots, most of them null: 0, 1 and 2 always exist, while 8 and 9 exist only with period
    // dates. cajaNroInterno must index one of slots 0 to 2, the only ones created before this
    // line.
    txtCampos.assign(10, nullptr);
    txtCampos[0] = cajaOculta(this, QStringLiteral("txtCampos(0)"));
    txtCampos[1] = cajaOculta(this, QStringLiteral("txtCampos(1)"));
    txtCampos[2] = cajaOculta(this, QStringLiteral("txtCampos(2)"), 15);
    txtCampos[static_cast<std::size_t>(config_.cajaNroInterno)]->setProperty(
        "Tag", QStringLiteral("Consumo;.Cod_ObraSocial"));
    lblDatos2 = new QLabel(this);
    lblDatos2->setObjectName(QStringLiteral("lblDatos(2)"));
    lblDatos2->hide();

    auto cajaFecha = [this](const QString& nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(nombre);
        c->setMaxLength(10);
        c->setFixedWidth(1275 / kTwips);
        return c;
    };
    auto rotulo = [this](std::size_t i, const QString& texto) {
        Label.resize(std::max(Label.size(), i + 1), nullptr);
        Label[i] = new QLabel(texto, this);
        return Label[i];
    };
    // Dia adds txtFecha. Periodo adds txtCampos[8] and [9], with their captions at Label[8] and
    // Label[9]; the Label vector grows with null gaps.
    if (config_.fechas == ConfigLista::Fechas::Dia) {
        arriba->addStretch();
        arriba->addWidget(rotulo(1, QStringLiteral("Fecha:")));
        txtFecha = cajaFecha(QStringLiteral("txtFecha"));
        arriba->addWidget(txtFecha);
    } else if (config_.fechas == ConfigLista::Fechas::Periodo) {
        arriba->addWidget(rotulo(8, QStringLiteral("Fecha desde")));
        txtCampos[8] = cajaFecha(QStringLiteral("txtCampos(8)"));
        txtCampos[8]->setProperty("Tag", QStringLiteral("Consumo;.Fecha_Desde"));
        arriba->addWidget(txtCampos[8]);
        arriba->addWidget(rotulo(9, QStringLiteral("Hasta")));
        txtCampos[9] = cajaFecha(QStringLiteral("txtCampos(9)"));
        txtCampos[9]->setProperty("Tag", QStringLiteral("Consumo;.TipoConsumo"));
        arriba->addWidget(txtCampos[9]);
    }
    arriba->addStretch();
    principal_->addLayout(arriba);
    principal_->addLayout(abajo, 1);

    lista = new ListView(this);
    lista->setObjectName(config_.nombreLista);
    lista->setCheckBoxes(config_.tildes);
    cuerpo_->addWidget(lista, 1);
    conectaLista(lista);

    // Search and Sigue start disabled. cargaLista enables them only when a load returns rows.
    cmdB = new QPushButton(this);
    cmdB->setObjectName(QStringLiteral("cmdB"));
    cmdB->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdB->setToolTip(QStringLiteral("Búsqueda Por Nro Documento o Apellido del Beneficiario"));
    cmdB->setEnabled(false);
    cmdSigue = new QPushButton(this);
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
    cmdSigue->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdSigue->setToolTip(QStringLiteral("Sigue la Búsqueda"));
    cmdSigue->setEnabled(false);
    // A button hidden keeps its place: the magnifier stays where it was when "Sigue" hides.
    for (QPushButton* b : {cmdB, cmdSigue})
        quedaEnSuSitio(b);
    connect(cmdB, &QPushButton::clicked, this, [this] { cmdB_Click(); });
    connect(cmdSigue, &QPushButton::clicked, this, [this] { cmdSigue_Click(); });

    Timer = new QTimer(this);
    Timer->setInterval(10);
    // Each start gives at most one timeout, 10 ms later.
    Timer->setSingleShot(true); // each tick switches it off

    EleccionTecleada::conecta(CboOS, [this] { CboOS_Click(); });
    // Changing the insurer-code box clears its description and, where the configuration asks, the
    // rows.
    connect(txtCampos[2], &QLineEdit::textChanged, this, [this] {
        lblDatos2->clear();
        if (config_.vaciaAlCambiarFecha)
            vaciaLista();
    });
    // Null boxes, the dates this configuration lacks, are skipped.
    for (QLineEdit* fecha : {txtFecha, txtCampos[8], txtCampos[9]})
        if (fecha)
            connect(fecha, &QLineEdit::textChanged, this, [this] {
                if (config_.vaciaAlCambiarFecha)
                    vaciaLista();
            });
    if (config_.bordeFijo)
        desktop::fijaBorde(this);
    desktop::dimensionaMarco(this, config_.anchoTwips, config_.altoTwips);
}

frmLista::~frmLista() = default;

void frmLista::conectaLista(ListView* l)
{
    l->setRootIsDecorated(false);
    l->setSortingEnabled(false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAllColumnsShowFocus(true);
    l->header()->setSectionsClickable(true);
    // Header clicks pass column + 1 because the sort and celda count positions from 1.
    connect(l->header(), &QHeaderView::sectionClicked, this,
            [this, l](int columna) { ColumnClick(l, columna + 1); });
    connect(l, &QTreeWidget::itemChanged, this, [this, l](QTreeWidgetItem* item, int columna) {
        // Only column 0 carries the tick, so changes to other cells never reach ItemCheck.
        if (columna == 0)
            ItemCheck(l, item);
    });
}

QPushButton* frmLista::agregaBoton(int index, const QString& caption, const QString& tooltip, bool visible)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("cmdControl(%1)").arg(index));
    b->setToolTip(tooltip);
    b->setMinimumWidth(1005 / kTwips);
    b->setVisible(visible);
    quedaEnSuSitio(b);
    // cmdControl grows to fit the index and leaves null slots for indices not added. For example,
    // adding index 4 to a vector of 3 makes it 5 long, with slot 3 null until it is added.
    if (static_cast<std::size_t>(index) >= cmdControl.size())
        cmdControl.resize(static_cast<std::size_t>(index) + 1, nullptr);
    cmdControl[static_cast<std::size_t>(index)] = b;
    botones_->addWidget(b);
    // Each click reaches the virtual cmdControl_Click with the button's index, so subclasses
    // switch on indices.
    connect(b, &QPushButton::clicked, this, [this, index] { cmdControl_Click(index); });
    return b;
}

void frmLista::agregaEspacio()
{
    // Buttons added before this sit at the top. The stretch pushes the search buttons, and
    // anything added later, to the bottom.
    botones_->addStretch();
    botones_->addWidget(cmdB);
    botones_->addWidget(cmdSigue);
}

void frmLista::agregaTitulo(QWidget* titulo)
{
    principal_->insertWidget(0, titulo);
}

void frmLista::agregaAlLado(QWidget* widget)
{
    quedaEnSuSitio(widget);
    botones_->addWidget(widget);
}

void frmLista::sueltaDisposicion()
{
    // The widgets stay where they are, children of the window and of its frames.
    for (QGroupBox* marco : findChildren<QGroupBox*>())
        delete marco->layout();
    delete layout();
    principal_ = botones_ = cuerpo_ = nullptr;
}

void frmLista::reemplazaLista(QWidget* widget)
{
    // The list stays a hidden child of the window. The widget takes its place in the body with
    // stretch 1.
    lista->hide();
    cuerpo_->insertWidget(cuerpo_->indexOf(lista), widget, 1);
}

QGroupBox* frmLista::enmarcaLista(const QString& nombre, const QString& caption)
{
    auto* caja = new QGroupBox(caption, this);
    caja->setObjectName(nombre);
    auto* v = new QVBoxLayout(caja);
    // The frame takes the list's position and stretch factor, and the list is reparented inside
    // it.
    const int donde = cuerpo_->indexOf(lista);
    const int estiramiento = cuerpo_->stretch(donde);
    cuerpo_->removeWidget(lista);
    lista->setParent(caja);
    v->addWidget(lista);
    cuerpo_->insertWidget(donde, caja, estiramiento);
    return caja;
}

ListView* frmLista::agregaLista(const QString& nombre, const QString& marco, QWidget** contenedor)
{
    auto* caja = new QGroupBox(marco, this);
    auto* v = new QVBoxLayout(caja);
    auto* l = new ListView(caja);
    l->setObjectName(nombre);
    l->setCheckBoxes(true);
    v->addWidget(l);
    // Extra lists have ticks and get the same header and tick handling. They take no stretch, so
    // the main list keeps the spare height.
    cuerpo_->addWidget(caja, 0);
    conectaLista(l);
    if (contenedor)
        *contenedor = caja;
    return l;
}

void frmLista::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Form_Load runs once per opening, since closeEvent clears cargada_. The controls' initial
    // states are captured only at the very first show, before an insurer choice changes them.
    if (!cargada_) {
        cargada_ = true;
        if (inicial_.empty())
            guardaInicial();
        Form_Load();
    }
}

void frmLista::guardaInicial()
{
    std::vector<QWidget*> controles;
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->parentWidget() == this || qobject_cast<QGroupBox*>(b->parentWidget()))
            controles.push_back(b);
    for (QGroupBox* g : findChildren<QGroupBox*>())
        controles.push_back(g);
    for (QWidget* w : controles)
        inicial_.push_back({w, w->isEnabled(), w->isVisibleTo(w->parentWidget())});
}

void frmLista::restauraInicial()
{
    for (const EstadoInicial& c : inicial_)
        if (c.control) {
            c.control->setEnabled(c.habilitado);
            c.control->setVisible(c.visible);
        }
}

void frmLista::closeEvent(QCloseEvent* event)
{
    // While busy, the close is refused, unless esperaVentanaAbierta allowed it for the length of
    // its wait.
    if (ocupada_ && !cerrableEnEspera_) {
        event->ignore();
        return;
    }
    // Counting closes lets esperaVentanaAbierta tell whether the window closed while it waited.
    ++cierres_;
    prdCierraObraSocial(obraSocial_);
    // Closed is unloaded: the next opening starts afresh.
    cargada_ = false;
    for (ListView* l : findChildren<ListView*>())
        l->clear();
    // Nor does it keep the sort direction or the search of this opening.
    descendente_.clear();
    buscado_.clear();
    buscaNumero_ = false;
    colNombre_ = -1;
    colDocumento_ = -1;
    filaHallada_ = -1;
    // Nor the buttons' states: no "Imprimir" or "Buscar" left enabled for an insurer no longer chosen.
    restauraInicial();
    QWidget::closeEvent(event);
}

bool frmLista::esperaVentanaAbierta(const QString& nombre)
{
    mmain00* principal = mmain00::instancia();
    // Without a main window there is nothing to wait on, and the window counts as still open.
    if (!principal)
        return true;
    const int cierres = cierres_;
    const bool antes = cerrableEnEspera_;
    cerrableEnEspera_ = true;
    principal->esperaVentana(nombre);
    // The previous flag is restored, so nested waits keep the outer setting. The result is false
    // when closeEvent ran during the wait.
    cerrableEnEspera_ = antes;
    return cierres_ == cierres;
}

void frmLista::instala()
{
    Estado& e = estado();
    // Makes this the current form and reinstalls its insurer in the shared session state. Callers
    // do this before each database action.
    e.gFormActual = this;
    prdInstalaObraSocial(obraSocial_);
}

int frmLista::codigoObraSocial() const
{
    // Returns -1 when nothing is chosen; otherwise the code stored as the item's data.
    return CboOS->currentIndex() < 0 ? -1 : CboOS->currentData().toInt();
}

int frmLista::argumentoObraSocial() const
{
    // The code and the internal-number box are combined by seguimiento::argumentoObraSocial into
    // the value passed to the procedures.
    return seguimiento::argumentoObraSocial(
        codigoObraSocial(), txtCampos[static_cast<std::size_t>(config_.cajaNroInterno)]->text());
}

bool frmLista::exigeObraSocial()
{
    // Judges by obraSocial_.elegida, set by the last selection, not by the combo's current text.
    if (obraSocial_.elegida)
        return true;
    desktop::msgBox(QStringLiteral("Elija la Obra Social del informe."), desktop::Buttons::OK,
                    desktop::Icon::Exclamation);
    CboOS->setFocus();
    return false;
}

std::vector<QVariant> frmLista::argumentosPeriodo(int modo) const
{
    // modo 0 gives a header call: zeros and the server date twice. Any other modo gives the row
    // call with class, operator, insurer and the typed period.
    if (modo == 0) {
        const QDateTime hoy = estado().gFechaServidor;
        return {0, 0, 0, 0, hoy, hoy};
    }
    return {
        1,           ClaseConsumo, estado().OperadorSesion.gOperadoresID, argumentoObraSocial(), fechaDesde(),
        fechaHasta()};
}

QDateTime frmLista::fechaDia() const
{
    // A missing box passes an empty text to fechaDeCaja, together with the server date.
    return seguimiento::fechaDeCaja(txtFecha ? txtFecha->text() : QString(), estado().gFechaServidor);
}

QDateTime frmLista::fechaDesde() const
{
    return seguimiento::fechaDeCaja(txtCampos[8] ? txtCampos[8]->text() : QString(), estado().gFechaServidor);
}

QDateTime frmLista::fechaHasta() const
{
    return seguimiento::fechaDeCaja(txtCampos[9] ? txtCampos[9]->text() : QString(), estado().gFechaServidor);
}

QString frmLista::celda(const QTreeWidgetItem* item, int posicion)
{
    // Positions count from 1: position 1 is column 0, and 0 or a negative value also read column
    // 0. A null item gives an empty string.
    return item ? item->text(std::max(0, posicion - 1)) : QString();
}

int frmLista::nroOrden(const QTreeWidgetItem* item)
{
    // The order number is the first column read with vb::Val, so text that does not start with a
    // number gives 0.
    return static_cast<int>(vb::Val(celda(item, 1)));
}

std::vector<QTreeWidgetItem*> frmLista::filas(const ListView* l)
{
    std::vector<QTreeWidgetItem*> res;
    res.reserve(static_cast<std::size_t>(l->topLevelItemCount()));
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        res.push_back(l->topLevelItem(i));
    return res;
}

std::vector<QTreeWidgetItem*> frmLista::marcadas(const ListView* l)
{
    std::vector<QTreeWidgetItem*> res;
    for (QTreeWidgetItem* item : filas(l))
        if (l->isChecked(item))
            res.push_back(item);
    return res;
}

void frmLista::Form_Load()
{
    Estado& e = estado();
    // The frame is moved to the top-left before anything is filled.
    desktop::marco(this)->move(0, 0);
    instala();
    e.gComboActual = CboOS;
    CboOS->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(config_.politica))
        CboOS->addItem(texto, codigo);
    // Sorted by display text and left with no current item, so no insurer is chosen until the
    // operator picks one.
    CboOS->model()->sort(0);
    CboOS->setCurrentIndex(-1);
    // ClaseConsumo 0 adds "-Ambulatorias"; any other value adds "-Internaciones".
    setWindowTitle(config_.caption +
                   (ClaseConsumo == 0 ? QStringLiteral("-Ambulatorias") : QStringLiteral("-Internaciones")));

    // The input helper of an earlier opening is deleted before a new one attaches to the same
    // boxes.
    delete entrada_; // from an earlier opening
    entrada_ = new clsTextBox(this);
    entrada_->setFechaMin(e.gFechaServidor.addYears(-30));
    entrada_->setFechaMax(e.gFechaServidor.addYears(1));
    entrada_->setPAllowColorChange(true);
    entrada_->setPBackColor_GotFocus(0x8000000E);
    entrada_->setPForeColor_GotFocus(0x800000);
    entrada_->setPBackColor_Normal(0xCAF2ED);
    entrada_->setPForeColor_Normal(0);
    const int usosFecha = clsTextBox::Foco | clsTextBox::Teclas | clsTextBox::Fecha;
    if (txtFecha) {
        txtFecha->setText(fechaTexto(e.gFechaServidor));
        entrada_->adjuntar(txtFecha, usosFecha);
    }
    if (txtCampos[8]) {
        // The period opens at one month before the server date and ends at the server date.
        txtCampos[8]->setText(fechaTexto(e.gFechaServidor.addMonths(-1)));
        txtCampos[9]->setText(fechaTexto(e.gFechaServidor));
        for (std::size_t i : {8u, 9u})
            entrada_->adjuntar(txtCampos[i], usosFecha);
    }
    desktop::dimensionaMarco(this, config_.anchoTwips, config_.altoTwips);

    // The columns, without rows.
    if (!config_.procCabecera.isEmpty()) {
        e.gLtwActual = lista;
        e.gParamsSP = argumentosCabecera();
        e.gConexion = e.gConexionOS;
        prdLlenaLTW(config_.procCabecera, 4, QStringLiteral("consumo"), QStringLiteral("con"), {}, {}, {},
                    false, false);
        for (int c = 0; c < lista->columnCount(); ++c)
            lista->resizeColumnToContents(c);
    }
    alAbrir();

    // With eligeUnica and a single insurer, that insurer is chosen as if clicked, and focus moves
    // on.
    if (config_.eligeUnica && CboOS->count() == 1) {
        CboOS->setCurrentIndex(0);
        CboOS_Click();
        focusNextChild();
    }
}

void frmLista::CboOS_Click()
{
    // No current item becomes an empty optional, so the selection routine sees no choice rather
    // than code 0.
    const std::optional<int> codigo =
        CboOS->currentIndex() < 0 ? std::nullopt : std::optional<int>(CboOS->currentData().toInt());
    txtCampos[2]->setText(codigo ? QString::number(*codigo) : QString());
    estado().gFormActual = this;
    const ResultadoEleccion r = prdSeleccionaObraSocial(codigo, config_.politica, obraSocial_);
    QLineEdit* cajaInterno = txtCampos[static_cast<std::size_t>(config_.cajaNroInterno)];
    // When chosen, the boxes get the insurer's code, description and internal number, and its
    // image number is kept in nroImagen_.
    if (r == ResultadoEleccion::Elegida) {
        txtCampos[2]->setText(QString::number(obraSocial_.Codigo));
        lblDatos2->setText(obraSocial_.Descripcion);
        cajaInterno->setText(QString::number(obraSocial_.NroInterno));
        nroImagen_ = obraSocial_.NroImagen;
        alElegirObraSocial(true);
        return;
    }
    // SinSeleccion keeps the boxes as they are, and any other failure clears them. Either way the
    // image number resets to 0 and focus returns to the combo.
    if (r != ResultadoEleccion::SinSeleccion) {
        txtCampos[2]->clear();
        lblDatos2->clear();
        cajaInterno->clear();
    }
    nroImagen_ = 0;
    CboOS->setFocus();
    alElegirObraSocial(false);
}

// Empty hooks: subclasses override the ones they need.
void frmLista::alAbrir() {}

void frmLista::alElegirObraSocial(bool) {}

void frmLista::despuesDeCargar(Carga) {}

void frmLista::alMarcar(QTreeWidgetItem*) {}

void frmLista::vaciaLista()
{
    lista->clear();
}

frmLista::Carga frmLista::llenaFilas(ListView* destino, const QString& procedimiento,
                                     const std::vector<QVariant>& argumentos)
{
    Estado& e = estado();
    // Stale error values are cleared first, so gErrNro2 after the fill reports only this call.
    e.gConexion = e.gConexionOS;
    e.gLtwActual = destino;
    e.gParamsSP = argumentos;
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    const desktop::WaitCursor espera;
    destino->clear();
    // The list shows the rows as they come; no tick signal runs while it fills.
    const QSignalBlocker sinSenales(destino);
    prdLlenaLTW(procedimiento, 5, QStringLiteral("consumo"), QStringLiteral("TNomenc"), {}, {}, {}, false,
                false);
    destino->viewport()->update();
    // A failed call shows the process error and returns Fallida even if some rows arrived.
    // Otherwise the row count decides between Filas and Vacia.
    if (e.gErrNro2 != 0) {
        seguimiento::muestraErrorProceso();
        return Carga::Fallida;
    }
    return destino->topLevelItemCount() > 0 ? Carga::Filas : Carga::Vacia;
}

void frmLista::prdCargaLtw()
{
    cargaLista(true);
}

void frmLista::recargaCallada()
{
    cargaLista(false);
}

// avisa decides between prompting for the insurer and warning on an empty result, or staying
// silent: prdCargaLtw prompts and recargaCallada stays silent.
void frmLista::cargaLista(bool avisa)
{
    instala();
    // Without its insurer the list has no database of its own: the central one is never read.
    if (!(avisa ? exigeObraSocial() : obraSocial_.elegida)) {
        vaciaLista();
        cmdB->setEnabled(false);
        cmdSigue->setEnabled(false);
        return;
    }
    const Carga carga = llenaFilas(lista, config_.procFilas, argumentosFilas());
    const bool hay = carga == Carga::Filas;
    // The empty warning shows only on Vacia, since a failed load already showed its error.
    if (carga == Carga::Vacia && avisa)
        desktop::msgBox(config_.textoVacio, desktop::Buttons::OK, desktop::Icon::Information);
    cmdB->setEnabled(hay);
    cmdSigue->setEnabled(hay);
    despuesDeCargar(carga);
}

void frmLista::ColumnClick(ListView* l, int posicion)
{
    desktop::yieldToEvents();
    // Each list keeps its own direction, toggled on every click. A list's first click starts from
    // false, so it passes 1.
    bool& desc = descendente_[l];
    desc = !desc;
    // Sorting rewrites cells, so signals are blocked here. kRolTilde also keeps a rewritten cell
    // from counting as a tick.
    const QSignalBlocker sinSenales(l);
    prdOrdenaLtw(l, posicion, seguimiento::tipoOrdenColumna(posicion), desc ? 1 : 0);
}

void frmLista::ItemCheck(ListView* l, QTreeWidgetItem* item)
{
    if (!l->checkBoxes())
        return;
    const bool tilde = l->isChecked(item);
    const QVariant antes = item->data(0, kRolTilde);
    // A missing role counts as unticked. A row ticked for the first time is therefore a change,
    // while a row first seen unticked is not.
    if ((antes.isValid() ? antes.toBool() : false) == tilde)
        return;
    {
        // Storing the role emits itemChanged on column 0 again, and blocking keeps that from
        // re-entering.
        const QSignalBlocker sinSenales(l);
        item->setData(0, kRolTilde, tilde);
    }
    // While ticks are being propagated, the rows changed by it only record their role. alMarcar
    // runs once, for the row the operator clicked.
    if (marcando_)
        return;
    // What a tick opens (the attachments window among them) works on this list's insurer.
    instala();
    marcando_ = true;
    // Only the main list propagates: every other row with the same order number follows the
    // clicked row's tick.
    if (config_.propagaTildes && l == lista) {
        const bool on = l->isChecked(item);
        const int nro = nroOrden(item);
        for (QTreeWidgetItem* otra : filas(l))
            if (otra != item && nroOrden(otra) == nro && l->isChecked(otra) != on)
                l->setChecked(otra, on);
    }
    marcando_ = false;
    alMarcar(item);
}

bool frmLista::coincide(const QTreeWidgetItem* item, bool comienzo) const
{
    // A numeric search compares the document column. A text search needs the Beneficiario column
    // and matches at the start or anywhere in it.
    if (buscaNumero_)
        return colDocumento_ >= 0 &&
               seguimiento::coincideDocumento(item->text(colDocumento_), vb::Val(buscado_));
    if (colNombre_ < 0)
        return false;
    return comienzo ? seguimiento::comienzaNombre(item->text(colNombre_), buscado_)
                    : seguimiento::contieneNombre(item->text(colNombre_), buscado_);
}

void frmLista::muestraFila(ListView* l, QTreeWidgetItem* item, bool desplaza)
{
    l->setCurrentItem(item);
    item->setSelected(true);
    if (desplaza)
        l->scrollToItem(item);
    l->setFocus();
    cmdSigue->show();
}

void frmLista::cmdB_Click()
{
    instala();
    colNombre_ = -1;
    colDocumento_ = -1;
    // The first columns titled Beneficiario and Nro_Documento are used. If a column is absent,
    // that kind of search matches nothing.
    for (int c = 0; c < lista->columnCount(); ++c) {
        const QString titulo = lista->headerItem()->text(c);
        if (titulo == QLatin1String("Beneficiario") && colNombre_ < 0)
            colNombre_ = c;
        if (titulo == QLatin1String("Nro_Documento") && colDocumento_ < 0)
            colDocumento_ = c;
    }
    cmdSigue->hide();
    const QString texto = desktop::inputBox(QStringLiteral("Nro de Documento o Apellido Beneficiario"),
                                            QStringLiteral("Ordenes"));
    // A blank answer ends here and leaves the previous search text in place.
    if (texto.trimmed().isEmpty())
        return;
    buscado_ = texto;
    // Text that seguimiento::esNumero accepts searches documents; anything else searches names
    // anywhere within them.
    buscaNumero_ = seguimiento::esNumero(texto);
    const auto todas = filas(lista);
    // The first match from the top is shown and kept in filaHallada_. With no match nothing is
    // selected, and Sigue stays hidden.
    for (std::size_t i = 0; i < todas.size(); ++i) {
        if (coincide(todas[i], false)) {
            muestraFila(lista, todas[i], true);
            filaHallada_ = static_cast<int>(i);
            return;
        }
    }
}

void frmLista::cmdSigue_Click()
{
    instala();
    cmdSigue->hide();
    if (buscado_.isEmpty())
        return;
    const auto todas = filas(lista);
    const std::size_t desde =
        config_.sigueDesdeInicio ? 0 : static_cast<std::size_t>(std::max(0, filaHallada_));
    for (std::size_t i = desde; i < todas.size(); ++i) {
        // The first row and the rows selected now are passed over.
        if (i == 0 || todas[i]->isSelected())
            continue;
        if (!coincide(todas[i], config_.sigueDesdeInicio))
            continue;
        lista->clearSelection();
        muestraFila(lista, todas[i], !config_.sigueDesdeInicio);
        if (!config_.sigueDesdeInicio)
            filaHallada_ = static_cast<int>(i);
        return;
    }
}

void frmLista::cmdControl_Click(int)
{
    // The base handler only installs the form; subclasses replace it with their own switch on the
    // button index.
    instala();
}

} // namespace q
