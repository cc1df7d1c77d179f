#include "search/frmBuscaRegistros.h"

#include "platform/desktop/MarcoDialogo.h"
#include "search/Pagina.h"
#include "search/frmBusca.h"
#include "search/frmClasif.h"
#include "search/frmFiltro.h"

#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/MenuDelRaton.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace q {

namespace {

int px(double twips)
{
    return static_cast<int>(twips / 15.0 + 0.5);
}

struct Boton {
    const char* clave;
    const char* caption;
    const char* tip;
    QStyle::StandardPixmap dibujo;
};

// The toolbar in its order; an empty key is a separator. The pictures are the style's own.
constexpr Boton kBotones[] = {
    {"F2", "F2 ", "Renueva la Consulta", QStyle::SP_BrowserReload},
    {"|<< ", "Primero", "Primera Página", QStyle::SP_MediaSkipBackward},
    {"<", "PagAnt", "Página Anterior", QStyle::SP_MediaSeekBackward},
    {">", "PagPost", "Página Posterior", QStyle::SP_MediaSeekForward},
    {">>|", "Último", "Última Página", QStyle::SP_MediaSkipForward},
    {"F3", "F3          ", "Ordena los Registros", QStyle::SP_ArrowDown},
    {"F4", "F4          ", "Filtra Registros", QStyle::SP_FileDialogContentsView},
    {"F5", "F5          ", "Saca el Filtro", QStyle::SP_DialogResetButton},
    {"F6", "F6          ", "Busca Registro", QStyle::SP_FileDialogDetailedView},
    {"F7", "F7          ", "Termina Formulario", QStyle::SP_DialogCloseButton},
    {"", "", "", QStyle::SP_CustomBase},
    {"F8", "F8          ", "Zoom", QStyle::SP_TitleBarMaxButton},
    {"", "", "", QStyle::SP_CustomBase},
    {"F9", "F9          ", "Imprimir", QStyle::SP_DialogSaveButton},
};

struct ItemMenu {
    const char* caption;
    const char* clave;
};
constexpr ItemMenu kMenu[] = {{"&Renueva la Consulta", "F2"}, {"&Ordena los Registros", "F3"},
                              {"&Filtra Registros", "F4"},    {"&Saca el Filtro", "F5"},
                              {"&Busca Registros", "F6"},     {"&Termina", "F7"}};

// A page without rows, with the fields of the full result (the grid keeps its columns).
db::RecordsetPtr paginaVacia(const db::Recordset& total)
{
    auto p = std::make_shared<db::Recordset>();
    for (int i = 0; i < total.fieldCount(); ++i)
        p->appendField(total.field(i).name, total.field(i).type, total.field(i).definedSize);
    return p;
}

void muestraError(const vb::Error& e)
{
    desktop::msgBox(e.number() == vb::errGivenUp
                        ? e.description()
                        : QStringLiteral("Error:") + QString::number(e.number()) + u' ' + e.description());
}

// The grid. Qt's view makes its first row current when it takes the focus with none current (back
// from a dialog or a message box, or when the window is activated again); here that row would become
// the page's current row, and Enter would pick a row the operator never chose after a search that
// found nothing. The grid keeps having no current row until the page or the operator gives it one.
class GrillaPagina : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        if (currentIndex().isValid() || !selectionModel()) {
            QTableView::focusInEvent(event);
            return;
        }
        const QSignalBlocker sinAvisos(selectionModel());
        QTableView::focusInEvent(event);
        selectionModel()->clearCurrentIndex();
    }
};

} // namespace

void abreBuscaRegistros(const PedidoBuscador& pedido)
{
    frmBuscaRegistros& w = ventanaBuscaRegistros();
    w.rst = pedido.rst;
    w.BusquedaSTR = pedido.BusquedaSTR;
    w.ConecStr = pedido.ConecStr;
    w.NameTable = pedido.NameTable;
    w.lectura = pedido.lectura;
    w.mostrar();
}

frmBuscaRegistros& ventanaBuscaRegistros()
{
    static QPointer<frmBuscaRegistros> w;
    if (!w)
        w = new frmBuscaRegistros(estado().gFormActual.data());
    return *w;
}

frmBuscaRegistros::frmBuscaRegistros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuscaRegistros"));
    setModal(true);
    desktop::marcoDialogo(this, QString(), false); // sizable, no control box; captioned at each load

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* menu = new QMenuBar(this);
    QMenu* mnusel = menu->addMenu(QStringLiteral("Selección"));
    for (const ItemMenu& m : kMenu) {
        const QString clave = QString::fromLatin1(m.clave);
        QAction* a = mnusel->addAction(QString::fromUtf8(m.caption) + u'\t' + clave);
        connect(a, &QAction::triggered, this, [this, clave] { tbrControles_ButtonClick(clave); });
    }
    layout->setMenuBar(menu);
    desktop::cierraConEscLosMenusDelRaton(menu);

    tbrControles = new QToolBar(this);
    tbrControles->setObjectName(QStringLiteral("tbrControles"));
    // Pictures beside the captions, on the toolbar's own light ground (the window's dark green
    // behind black captions could hardly be read).
    tbrControles->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrControles->setIconSize(QSize(16, 16));
    tbrControles->setAutoFillBackground(true);
    tbrControles->setFixedHeight(px(360) + 6);
    for (const Boton& b : kBotones) {
        if (!*b.clave) {
            tbrControles->addSeparator();
            continue;
        }
        const QString clave = QString::fromUtf8(b.clave);
        QAction* a = tbrControles->addAction(style()->standardIcon(b.dibujo), QString::fromUtf8(b.caption).trimmed());
        a->setToolTip(QString::fromUtf8(b.tip));
        a->setData(clave);
        connect(a, &QAction::triggered, this, [this, clave] { tbrControles_ButtonClick(clave); });
        botones_[clave.trimmed()] = a;
    }
    layout->addWidget(tbrControles);

    modelo = new ModeloPagina(this);
    dbgACuotas = new GrillaPagina(this);
    dbgACuotas->setObjectName(QStringLiteral("dbgACuotas"));
    dbgACuotas->setModel(modelo);
    dbgACuotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgACuotas->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgACuotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgACuotas->setContextMenuPolicy(Qt::CustomContextMenu);
    dbgACuotas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgACuotas->verticalHeader()->setDefaultSectionSize(px(240));
    dbgACuotas->verticalHeader()->setFixedWidth(px(240));
    dbgACuotas->installEventFilter(this);
    layout->addWidget(dbgACuotas);

    // The record selector and a double click pick; the current row moving by itself never does.
    connect(dbgACuotas->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int fila) { dbgACuotas_SelChange(fila); });
    connect(dbgACuotas, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { dbgACuotas_SelChange(i.row()); });
    connect(dbgACuotas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { dbgACuotas_HeadClick(c); });
    // The column's button: the cell's context menu filters the page by that cell's value.
    connect(dbgACuotas, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex i = dbgACuotas->indexAt(p);
        if (!i.isValid())
            return;
        dbgACuotas->setCurrentIndex(i);
        QMenu m;
        QAction* filtra = m.addAction(QStringLiteral("Filtrar por este valor"));
        if (m.exec(dbgACuotas->viewport()->mapToGlobal(p)) == filtra)
            dbgACuotas_ButtonClick(i.column());
    });
    connect(dbgACuotas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (pagina() && actual.isValid() && actual.row() < pagina()->recordCount())
                    pagina()->setAbsolutePosition(actual.row() + 1);
            });

    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(10);
    connect(Timer, &QTimer::timeout, this, [this] {
        estado().gFiltroReporte.clear();
        cierra();
    });
}

// The dark green background, painted here: a style sheet would route every cell the grid paints
// through the style-sheet style (several times slower), and a palette would reach the toolbar.
void frmBuscaRegistros::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0x00, 0x40, 0x40));
}

QAction* frmBuscaRegistros::boton(const QString& clave) const
{
    const auto it = botones_.find(clave.trimmed());
    return it == botones_.end() ? nullptr : it->second;
}

bool frmBuscaRegistros::abre()
{
    Estado& e = estado();
    resize(px(11610), px(6990));
    setWindowTitle(QStringLiteral("Consulta de ") + NameTable);
    e.gFormGrilla = this;
    cerrable_ = false;
    zoom_ = false;
    boton(QStringLiteral("F8"))->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    tituloContador_ = false;
    errorMostrado_ = false;
    noElige_.clear();
    if (lectura)
        lectura->onProgress([this] { alLeer(); });
    for (QString& d : e.gDatosGrilla)
        d.clear();
    QFont f = dbgACuotas->font();
    f.setBold(false);
    f.setPointSizeF(8.25);
    dbgACuotas->setFont(f);
    boton(QStringLiteral("F9"))->setVisible(false);
    try {
        desktop::WaitCursor espera;
        if (!rst)
            throw vb::Error(vb::errObjectNotSet);
        contador_ = std::min(kFilasPagina, rst->recordCount());
        muestraPagina(fncCopiaPagina(rst));
    } catch (const vb::Error& err) {
        muestraError(err);
        cerrable_ = true;
        return false;
    }
    return true;
}

void frmBuscaRegistros::mostrar()
{
    // The window is kept between searches: without this it would come back with the keyboard where the
    // last showing left it (the menu bar, after its menu was left with Escape).
    dbgACuotas->setFocus();
    if (abre())
        exec();
    Timer->stop();
    lectura.reset(); // stops what is still being read
}

// Rows arrived: the counter's caption follows the count; a read that failed after the first page
// says so once, and the rows that arrived stay.
void frmBuscaRegistros::alLeer()
{
    if (tituloContador_)
        ponTitulo();
    if (lectura && lectura->error() && !errorMostrado_) {
        errorMostrado_ = true;
        muestraError(*lectura->error());
    }
}

void frmBuscaRegistros::ponTitulo()
{
    setWindowTitle(QStringLiteral("Consulta de ") + NameTable + QStringLiteral("  -  Registro actual: ") +
                   QString::number(contador_) + QStringLiteral(" de ") + QString::number(rst->recordCount()) +
                   QStringLiteral(" registros ."));
}

bool frmBuscaRegistros::asegura(const std::function<bool()>& listo)
{
    if (!lectura || lectura->finished() || listo())
        return true;
    switch (esperaLectura(*lectura, listo, QStringLiteral("Leyendo ") + NameTable)) {
    case FinEspera::Leida:
        return true;
    case FinEspera::Abandonada:
        avisaAbandono();
        return false;
    case FinEspera::Cancelada:
        return false;
    }
    return false;
}

void frmBuscaRegistros::muestraPagina(const db::RecordsetPtr& pagina)
{
    if (!pagina)
        return;
    modelo->setPagina(pagina);
    prdformato();
    posicionaGrilla();
}

void frmBuscaRegistros::posicionaGrilla()
{
    // The highlighted row is the page's current row, the one Enter picks; none when it has none
    // (a search that found nothing).
    const db::RecordsetPtr& p = pagina();
    QItemSelectionModel* seleccion = dbgACuotas->selectionModel();
    if (p && !p->eof() && !p->bof()) {
        seleccion->setCurrentIndex(modelo->index(p->absolutePosition() - 1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        // The page's position stays where the search left it while the grid lets its row go.
        seleccion->clear();
    }
}

// Column widths by the type of the field, spread over the grid's width; the height follows the rows.
void frmBuscaRegistros::prdformato()
{
    const db::RecordsetPtr& p = pagina();
    if (!p || p->bof())
        return;
    int total = 0;
    for (int i = 0; i < p->fieldCount(); ++i) {
        const db::FieldInfo& f = p->field(i);
        double ancho = 900;
        switch (f.type) {
        case db::adCurrency:
            ancho = 1000;
            break;
        case db::adDate:
            ancho = 1145;
            break;
        case db::adVarChar:
        case db::adVarWChar:
            ancho = f.definedSize >= 30   ? 2900
                    : f.definedSize <= 13 ? f.definedSize * 110
                    : f.definedSize <= 15 ? f.definedSize * 100
                                          : f.definedSize * 135;
            if (f.definedSize <= 0)
                ancho = 2900;
            break;
        case db::adDouble:
            ancho = 1300;
            break;
        case db::adBoolean:
            ancho = 200;
            break;
        default:
            break;
        }
        // Never narrower than what the page shows in it (a key or a date cut short misleads).
        dbgACuotas->resizeColumnToContents(i);
        const int w = std::max(px(ancho), dbgACuotas->columnWidth(i));
        dbgACuotas->setColumnWidth(i, w);
        total += w;
    }
    const int g = px(11833.59);
    if (g > total && p->fieldCount() > 0) {
        const int resto = g - total - px(350) - dbgACuotas->verticalHeader()->width();
        for (int i = 0; i < p->fieldCount() && resto > 0; ++i) {
            const int w = dbgACuotas->columnWidth(i);
            dbgACuotas->setColumnWidth(i, w + resto * w / std::max(total, 1));
        }
    }
    resize(px(12010), std::max(px(std::max(modelo->rowCount(), 1) * 200 + 2200), altoPagina()));
}

// The height that shows the page's rows whole: the grid's rows are taller than the 200 twips a row
// the window's own height allows for, so the last rows would be cut behind a scroll bar.
int frmBuscaRegistros::altoPagina()
{
    // Laid out anew at the size just set: a hidden window gets no resize event until it is shown, so
    // at a later opening the grid would still have the height the opening before left it.
    layout()->invalidate();
    layout()->activate();
    const QHeaderView* filas = dbgACuotas->verticalHeader();
    int ancho = filas->width() + 2 * dbgACuotas->frameWidth();
    for (int i = 0; i < modelo->columnCount(); ++i)
        ancho += dbgACuotas->columnWidth(i);
    const int barra =
        ancho > dbgACuotas->width() ? dbgACuotas->horizontalScrollBar()->sizeHint().height() : 0;
    const int grilla = dbgACuotas->horizontalHeader()->sizeHint().height() +
                       std::max(modelo->rowCount(), 1) * filas->defaultSectionSize() +
                       2 * dbgACuotas->frameWidth() + barra;
    return height() - dbgACuotas->height() + grilla;
}

void frmBuscaRegistros::tbrControles_ButtonClick(const QString& clave)
{
    const QString k = clave.trimmed();
    try {
        if (k == QStringLiteral("|<<") || k == QStringLiteral("<") || k == QStringLiteral(">") ||
            k == QStringLiteral(">>|")) {
            if (!rst)
                return;
            // While the look-up still reads: the next page and the counter need their rows, the last
            // page every row.
            const int filas = std::max(rst->absolutePage() * kTamPagina + kFilasPagina, contador_ + kFilasPagina);
            if (k == QStringLiteral(">>|") && !asegura([] { return false; }))
                return;
            if (k == QStringLiteral(">") && !asegura([this, filas] { return rst->recordCount() >= filas; }))
                return;
            const Paginado p = fncPaginado(k, *rst, contador_);
            contador_ = p.contador;
            if (p.destino < 1 || p.destino > rst->pageCount())
                return;
            rst->setAbsolutePage(p.destino);
            muestraPagina(fncCopiaPagina(rst));
            tituloContador_ = true;
            ponTitulo();
        } else if (k == QStringLiteral("F2")) {
            prdRenuevaConsulta();
        } else if (k == QStringLiteral("F3")) {
            prdOrdenaRegistros();
        } else if (k == QStringLiteral("F4")) {
            prdFiltraRegistros();
        } else if (k == QStringLiteral("F5")) {
            prdSacaFiltro();
        } else if (k == QStringLiteral("F6")) {
            prdBuscaRegistro();
        } else if (k == QStringLiteral("F7")) {
            prdTermina();
        } else if (k == QStringLiteral("F8")) {
            prdZoom();
        }
    } catch (const vb::Error&) {
        // The commands skip a failing statement; the dialogs report their own errors.
    }
}

bool frmBuscaRegistros::teclaFuncion(int tecla)
{
    if (tecla < Qt::Key_F2 || tecla > Qt::Key_F9)
        return false;
    const QString clave = QStringLiteral("F%1").arg(tecla - Qt::Key_F1 + 1);
    QAction* a = boton(clave);
    if (a && a->isEnabled() && a->isVisible())
        tbrControles_ButtonClick(clave);
    return true;
}

bool frmBuscaRegistros::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == dbgACuotas && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            dbgACuotas_Enter();
            return true;
        }
        if (teclaFuncion(k->key()))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmBuscaRegistros::closeEvent(QCloseEvent* event)
{
    if (!cerrable_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmBuscaRegistros::reject()
{
    if (cerrable_)
        QDialog::reject();
}

void frmBuscaRegistros::keyPressEvent(QKeyEvent* event)
{
    if (!teclaFuncion(event->key()))
        QDialog::keyPressEvent(event);
}

void frmBuscaRegistros::cierra()
{
    cerrable_ = true;
    done(QDialog::Accepted);
}

void frmBuscaRegistros::prdSeleccionaRegistro()
{
    const QString condicion = q::prdSeleccionaRegistro(pagina(), NameCpoID);
    if (condicion.isEmpty() || !pagina())
        return;
    try {
        pagina()->setFilter(condicion);
        modelo->refresca();
    } catch (const vb::Error&) {
        // A condition the page refuses leaves it unfiltered; the lists are already written.
    }
}

void frmBuscaRegistros::dbgACuotas_SelChange(int fila)
{
    if (noElige_ == QStringLiteral("n")) {
        noElige_.clear();
        return;
    }
    if (pagina() && fila >= 0 && fila < pagina()->recordCount())
        pagina()->setAbsolutePosition(fila + 1);
    prdSeleccionaRegistro();
    Timer->start();
}

void frmBuscaRegistros::dbgACuotas_Enter()
{
    noElige_ = QStringLiteral("n");
    prdSeleccionaRegistro();
    estado().gFiltroReporte.clear();
    cierra();
}

void frmBuscaRegistros::prdTermina()
{
    estado().gFiltroReporte.clear();
    cierra();
}

void frmBuscaRegistros::prdRenuevaConsulta()
{
    prdSacaFiltro();
    estado().gFiltroReporte.clear();
}

void frmBuscaRegistros::prdSacaFiltro()
{
    if (!rst)
        return;
    rst->setFilter(QString());
    muestraPagina(fncCopiaPagina(rst));
    estado().gFiltroReporte.clear();
}

void frmBuscaRegistros::prdOrdenaRegistros()
{
    Estado& e = estado();
    e.gDatosGrilla[1] = dbgACuotas->objectName();
    e.gDatosGrilla[3].clear();
    e.gParamDialogo = {QStringLiteral("S"), QString()};
    frmClasif dlg(this);
    dlg.RegistroADO = pagina();
    if (dlg.carga())
        dlg.exec();
    modelo->refresca();
    posicionaGrilla();
    e.gParamDialogo.clear();
    e.gResultadoDlg.clear();
}

void frmBuscaRegistros::prdFiltraRegistros()
{
    Estado& e = estado();
    e.gFormGrilla = this;
    e.gDatosGrilla[1] = dbgACuotas->objectName();
    e.gDatosGrilla[3].clear();
    e.gDatosGrilla[4].clear();
    e.gParamDialogo = {QStringLiteral("S"), BusquedaSTR};
    if (rst)
        rst->setFilter(QString());
    {
        frmFiltro dlg(this);
        dlg.RegistroADO = rst;
        if (dlg.carga())
            dlg.exec();
    }
    // The filtered first page needs its rows; Esc gives the filter up, as the dialog's cancel would.
    if (rst && !rst->filter().isEmpty() && !asegura([this] { return rst->recordCount() >= kFilasPagina; }))
        rst->setFilter(QString());
    if (rst && rst->recordCount() == 0 && !rst->filter().isEmpty()) {
        // Nothing meets the filter: the grid empties, so that no row failing it can be picked. Among
        // the rows of a read that failed part-way, nothing found is no answer: the failure is told.
        if (lectura && lectura->error()) {
            errorMostrado_ = true;
            muestraError(*lectura->error());
        } else
            desktop::msgBox(QStringLiteral("No existe registro con ") + rst->filter(), desktop::Buttons::OK,
                            desktop::Icon::Exclamation, QStringLiteral("Registro inexistente"));
        modelo->setPagina(paginaVacia(*rst));
        posicionaGrilla();
    } else {
        muestraPagina(fncCopiaPagina(rst));
    }
    e.gParamDialogo.clear();
}

void frmBuscaRegistros::prdBuscaRegistro()
{
    Estado& e = estado();
    e.gFormGrilla = this;
    e.gDatosGrilla[1] = dbgACuotas->objectName();
    e.gDatosGrilla[3].clear();
    frmBusca dlg(this);
    dlg.RegistroADO = pagina();
    if (lectura && lectura->error())
        dlg.FallaLectura = *lectura->error();
    if (dlg.carga())
        dlg.exec();
    dbgACuotas->setFocus(); // Enter picks the row found
    posicionaGrilla();
}

void frmBuscaRegistros::prdZoom()
{
    QFont f = dbgACuotas->font();
    f.setBold(!zoom_);
    f.setPointSize(zoom_ ? 8 : 10);
    // The font first: the header's least column width follows it, and the widths below must not be
    // held to the other font's.
    dbgACuotas->setFont(f);
    const int n = modelo->columnCount();
    for (int i = 0; i < n; ++i) {
        const int w = dbgACuotas->columnWidth(i);
        if (!zoom_)
            dbgACuotas->setColumnWidth(i, w + (w > px(1200) ? px(2500) : px(800)));
        else // never below nothing, should the set-up have run while zoomed
            dbgACuotas->setColumnWidth(i, std::max(px(200), w - (w > px(2000) ? px(2500) : px(800))));
    }
    zoom_ = !zoom_;
    boton(QStringLiteral("F8"))->setIcon(
        style()->standardIcon(zoom_ ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
}

void frmBuscaRegistros::dbgACuotas_ButtonClick(int columna)
{
    const db::RecordsetPtr p = pagina();
    if (!p || p->eof() || p->bof() || columna < 0 || columna >= p->fieldCount() || vb::isNull(p->value(columna)))
        return;
    Estado& e = estado();
    e.gDatosGrilla[1] = dbgACuotas->objectName();
    e.gDatosGrilla[3].clear();
    e.gDatosGrilla[4].clear();
    e.gParamDialogo = {QStringLiteral("S"), BusquedaSTR};
    {
        frmFiltro dlg(this);
        dlg.RegistroADO = p;
        if (dlg.carga()) {
            dlg.eligeColumna(p->field(columna).name);
            dlg.txtvalor->setCurrentText(vb::CStr(p->value(columna)));
            dlg.tbrControles_ButtonClick(1);
        }
    }
    modelo->refresca();
    posicionaGrilla();
    dbgACuotas->setFocus();
    e.gParamDialogo.clear();
}

void frmBuscaRegistros::dbgACuotas_HeadClick(int columna)
{
    const db::RecordsetPtr p = pagina();
    try {
        if (!p || p->eof() || p->bof() || vb::isNull(p->value(columna)))
            return;
    } catch (const vb::Error&) {
        return;
    }
    Estado& e = estado();
    e.gDatosGrilla[1] = dbgACuotas->objectName();
    e.gDatosGrilla[3].clear();
    e.gDatosGrilla[4] = modelo->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
    e.gParamDialogo = {QStringLiteral("S"), QString()};
    {
        frmClasif dlg(this);
        dlg.RegistroADO = p;
        if (dlg.carga())
            dlg.tbrControles_ButtonClick(1);
    }
    modelo->refresca();
    posicionaGrilla();
    e.gParamDialogo.clear();
    e.gResultadoDlg.clear();
    noElige_ = QStringLiteral("n");
}

} // namespace q
