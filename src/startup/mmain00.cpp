/*
 * Builds the main window: an MDI area, menus, a toolbar and a five-panel status bar, and opens
 * work windows on demand. Windows come from a registry of factories keyed by name; each menu entry
 * and toolbar button is stored by a "name(index)" key and, when triggered, first checks that its
 * window is registered, telling the operator otherwise. Handlers usually close the open work
 * windows through prdCierraForms before muestraVentana builds a window once, frames it and on
 * every fresh opening resets its properties to those captured at construction before applying the
 * ones passed. The window filters every event of the application for access keys, toolbar
 * highlights, empty frames and Ctrl+X, and after its first showing checks the version on a short
 * timer.
 */
#include "startup/mmain00.h"

#include "platform/vb/Error.h"
#include "startup/Aplicacion.h"

#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Marco.h"
#include "startup/ConsienteCierre.h"
#include "startup/Estado.h"
#include "startup/Main.h"
#include "startup/TeclasAcceso.h"
#include "startup/Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>

namespace q {

namespace {

// A QPointer, so instancia() returns null once the main window has been destroyed.
QPointer<mmain00> gPrincipal;

// A function-local static, built on first call, so it exists whenever registraVentana is first
// used, even before any window is created.
std::map<QString, FabricaVentana>& registro()
{
    static std::map<QString, FabricaVentana> r;
    return r;
}

constexpr std::uint32_t kFondo = 0x00CCCABB;

// These names serve both as registry keys and as the object names given to the windows.
const QString frmAutPrac = QStringLiteral("frmAutPrac");
const QString frmAutInt = QStringLiteral("frmAutInt");
const QString frmTramos = QStringLiteral("frmTramos");
const QString frmCierraInternacion = QStringLiteral("frmCierraInternacion");
const QString frmReimpOrd = QStringLiteral("frmReimpOrd");
const QString frmAutPendRes = QStringLiteral("frmAutPendRes");

// The follow-up lists of the report menus, by entry index.
QString listaDeIndice(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("frmAutRea");
    case 1:
        return frmAutPendRes;
    case 2:
        return QStringLiteral("frmAutPendSinRes");
    case 3:
        return QStringLiteral("frmAutAnulada");
    case 4:
        return QStringLiteral("frmPerAutRea");
    case 7:
        return QStringLiteral("rfrmCargado");
    default:
        return {};
    }
}

// Example: ("mnuAutoriza", 2) gives "mnuAutoriza(2)", the key looked up in acciones_ when access
// is restricted.
QString nombreEntrada(const QString& nombre, int index)
{
    return QStringLiteral("%1(%2)").arg(nombre).arg(index);
}

} // namespace

void mmain00::registraVentana(const QString& nombre, FabricaVentana fabrica)
{
    // A null factory unregisters the name, so entries bound to that window report it as
    // unavailable.
    if (fabrica)
        registro()[nombre] = std::move(fabrica);
    else
        registro().erase(nombre);
}

bool mmain00::ventanaRegistrada(const QString& nombre)
{
    return registro().count(nombre) != 0;
}

QPixmap mmain00::IMG(int k)
{
    // Example: k = 3 gives ":/logos/logo03.png".
    return QPixmap(QStringLiteral(":/logos/logo%1.png").arg(k, 2, 10, QLatin1Char('0')));
}

mmain00* mmain00::instancia()
{
    return gPrincipal.data();
}

void mmain00::panelEstado(const QString& texto)
{
    // Does nothing when no main window exists.
    if (mmain00* m = instancia()) {
        m->panel(1)->setText(texto);
        // repaint() paints at once, so the text shows even while long work keeps the event loop
        // from turning.
        m->panel(1)->repaint();
    }
}

mmain00::mmain00(QWidget* parent) : QMainWindow(parent), activacion_(new Activacion(this))
{
    // Recorded first, so instancia() finds the window while the constructor is still running.
    gPrincipal = this;
    setObjectName(QStringLiteral("mmain00"));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(desktop::vbColor(kFondo));
    setCentralWidget(mdiArea);

    // Menus.
    QMenu* parametros = menuBar()->addMenu(QStringLiteral("&Parámetros"));
    entrada(parametros, QStringLiteral("mnuParametros"), 6, QStringLiteral("Seleccionar &Impresora"),
            [this] { mnuParametros_Click(6); });
    QAction* salir = entrada(parametros, QStringLiteral("mnuParametros"), 7,
                             QStringLiteral("&Salir del Sistema"), [this] { mnuParametros_Click(7); });
    // The event filter's Ctrl+X handling lets this shortcut fire even when a text box has the
    // focus.
    salir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    salir->setShortcutContext(Qt::WindowShortcut);

    QMenu* sistemas = menuBar()->addMenu(QStringLiteral("&Sistemas"));
    QMenu* autorizaciones = sistemas->addMenu(QStringLiteral("&Autorizaciones"));
    autorizaciones->setObjectName(QStringLiteral("mnusistemas(1)"));
    // Entries 0 and 2 open the same window; mnuAutoriza_Click tells them apart by the NoConvSN
    // value.
    entrada(
        autorizaciones, QStringLiteral("mnuAutoriza"), 0, QStringLiteral("A&mbulatorio"),
        [this] { mnuAutoriza_Click(0); }, frmAutPrac);
    entrada(
        autorizaciones, QStringLiteral("mnuAutoriza"), 1, QStringLiteral("&Internaciones"),
        [this] { mnuAutoriza_Click(1); }, frmAutInt);
    entrada(
        autorizaciones, QStringLiteral("mnuAutoriza"), 2, QStringLiteral("&No Convenidas"),
        [this] { mnuAutoriza_Click(2); }, frmAutPrac);
    entrada(
        autorizaciones, QStringLiteral("mnuAutoriza"), 3, QStringLiteral("Consulta &Bonos Iapos"),
        [this] { mnuAutoriza_Click(3); }, frmTramos);
    entrada(
        autorizaciones, QStringLiteral("mnuAutoriza"), 4, QStringLiteral("&Alta Internaciones"),
        [this] { mnuAutoriza_Click(4); }, frmCierraInternacion);

    // The report submenus: merely opening one (a hover will do) closes nothing, or a request being
    // typed would be lost on the way past; choosing a report closes the work windows first.
    auto informes = [&](int index, const QString& caption, const QString& nombre, bool internacion) {
        QMenu* sub = autorizaciones->addMenu(caption);
        sub->setObjectName(nombreEntrada(QStringLiteral("mnuAutoriza"), index));
        acciones_[nombreEntrada(QStringLiteral("mnuAutoriza"), index)] = sub->menuAction();
        const QStringList textos =
            internacion ? QStringList{QStringLiteral("&Autorizadas del Día"),
                                      QStringLiteral("Pedidos &Resueltos"),
                                      QStringLiteral("Pedidos &Pendientes en Auditoría"),
                                      QStringLiteral("Internaciones Re&chazadas"),
                                      QStringLiteral("Internaciones Autori&zadas por períodos"),
                                      {},
                                      {},
                                      QStringLiteral("Internaciones &Ingresadas por períodos")}
                        : QStringList{QStringLiteral("&Autorizadas del Día"),
                                      QStringLiteral("Pedidos &Resueltos"),
                                      QStringLiteral("Pedidos &Pendientes en Auditoría"),
                                      QStringLiteral("Pedidos Re&chazados"),
                                      QStringLiteral("Prácticas Autori&zadas por Periodos"),
                                      {},
                                      {},
                                      QStringLiteral("Prácticas &Ingresadas por Periodos")};
        for (int i = 0; i < textos.size(); ++i) {
            if (i == 5)
                continue;
            if (i == 6) {
                sub->addSeparator();
                continue;
            }
            entrada(
                sub, nombre, i, textos[i],
                [this, i, internacion] { internacion ? mnuInterna_Click(i) : mnuConsultas_Click(i); },
                listaDeIndice(i));
        }
        return sub;
    };
    informes(5, QStringLiteral("In&formes Ambulatorio"), QStringLiteral("mnuConsultas"), false);
    QMenu* internas =
        informes(6, QStringLiteral("Informes In&ternaciones"), QStringLiteral("mnuInterna"), true);
    // Index 10 is added after the report entries, hidden and disabled.
    QAction* emite = entrada(internas, QStringLiteral("mnuInterna"), 10,
                             QStringLiteral("Emite Internaciones"), [this] { mnuInterna_Click(10); });
    emite->setVisible(false);
    emite->setEnabled(false);

    QMenu* otros = sistemas->addMenu(QStringLiteral("&OTROS"));
    otros->setObjectName(QStringLiteral("mnusistemas(2)"));
    entrada(
        otros, QStringLiteral("mnuIAPOS"), 0, QStringLiteral("&Consulta de Tramos"),
        [this] { mnuIAPOS_Click(0); }, frmTramos)
        ->setVisible(false);
    entrada(otros, QStringLiteral("mnuIAPOS"), 1, QStringLiteral("&Formulario de Alta Complejidad"),
            [this] { mnuIAPOS_Click(1); });

    QMenu* reimp = sistemas->addMenu(QStringLiteral("&Reimpresión de Ordenes"));
    reimp->setObjectName(QStringLiteral("mnusistemas(3)"));
    entrada(
        reimp, QStringLiteral("mnuReImp"), 2, QStringLiteral("&Reimpresión de Ordenes"),
        [this] { mnuReImp_Click(2); }, frmReimpOrd);

    QMenu* herramientas = menuBar()->addMenu(QStringLiteral("&Herramientas"));
    herramientas->addSeparator();
    QAction* genera =
        entrada(herramientas, QStringLiteral("mnuHerra"), 1,
                QStringLiteral("&Genera Archivo de  Ambulatorias"), [this] { mnuHerra_Click(1); });
    genera->setVisible(false);
    genera->setEnabled(false);
    // Its only entry is hidden: an empty menu would only puzzle the operator.
    herramientas->menuAction()->setVisible(false);

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
    ayuda->setToolTipsVisible(true); // the disabled entry tells why
    entrada(ayuda, QStringLiteral("mnuAyuda"), 0, QStringLiteral("&Ayuda del Sistema"),
            [this] { mnuAyuda_Click(0); });
    entrada(ayuda, QStringLiteral("mnuAyuda"), 1, QStringLiteral("&Buscar Ayuda en..."),
            [this] { mnuAyuda_Click(1); });
    QAction* soporte = entrada(ayuda, QStringLiteral("mnuAyuda"), 2, QStringLiteral("&Soporte Técnico"),
                               [this] { mnuAyuda_Click(2); });
    // The tooltip and status tip explain the disabled entry; the menu shows tooltips only because
    // of setToolTipsVisible above.
    soporte->setEnabled(false);
    soporte->setToolTip(QStringLiteral("El soporte técnico no se atiende desde el sistema"));
    soporte->setStatusTip(soporte->toolTip());
    ayuda->addSeparator();
    entrada(ayuda, QStringLiteral("mnuAyuda"), 4, QStringLiteral("A&cerca de..."),
            [this] { mnuAyuda_Click(4); });

    // Toolbar.
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botonBarra(QStringLiteral("Ambulatorio"), QStringLiteral("Ambulatorio"),
               QStringLiteral("Autoriza Prácticas Ambulatorias"), QStyle::SP_FileIcon, frmAutPrac);
    botonBarra(QStringLiteral("Internacion"), QStringLiteral("Internacion"),
               QStringLiteral("Autoriza Internaciones"), QStyle::SP_DirHomeIcon, frmAutInt);
    botonBarra(QStringLiteral("No Convenidas"), QStringLiteral("NoConvenidas"),
               QStringLiteral("Carga de Prácticas No Convenidas"), QStyle::SP_FileDialogNewFolder,
               frmAutPrac);
    botonBarra(QStringLiteral("Bonos Iapos"), QStringLiteral("Bonos"),
               QStringLiteral("Consulta de Bonos IAPOS"), QStyle::SP_FileDialogContentsView, frmTramos);
    // Two buttons open the same list window; Toolbar1_ButtonClick sets ClaseConsumo to 0 or 1.
    botonBarra(QStringLiteral("Amb.Resueltas"), QStringLiteral("AutoAmbu"),
               QStringLiteral("Ambulatorias Resueltas"), QStyle::SP_DialogApplyButton, frmAutPendRes);
    botonBarra(QStringLiteral("Intern.Resueltas"), QStringLiteral("Autorizados"),
               QStringLiteral("Internaciones Resueltas"), QStyle::SP_DialogYesButton, frmAutPendRes);
    Toolbar1->addSeparator();
    botonBarra(QStringLiteral("Altas Internac."), QStringLiteral("AltasInt"),
               QStringLiteral("Altas a Internaciones Abiertas"), QStyle::SP_ArrowUp, frmCierraInternacion);
    // No window is given, so the click always reaches Toolbar1_ButtonClick, which reports it as
    // unavailable.
    botonBarra(QStringLiteral("Alta Comp."), QStringLiteral("AltaComplejidad"),
               QStringLiteral("Emite Formulario de Alta Complejidad de IAPOS"),
               QStyle::SP_FileDialogDetailedView);
    Toolbar1->addSeparator();
    botonBarra(QString(), QStringLiteral("ResumenC"), QStringLiteral("Resumen Cta Clientes"),
               QStyle::SP_FileDialogInfoView);

    // Status bar: progress text, product, operator, date, time.
    const std::array<const char*, 5> tips = {"Empresa Proveedora", "Sistema", "Operador Actual",
                                             "Fecha Actual", "Hora Actual"};
    // Panel 0 takes a stretch factor of 1 and absorbs the spare width; the other four keep their
    // natural size.
    for (std::size_t i = 0; i < paneles.size(); ++i) {
        paneles[i] = new QLabel(this);
        paneles[i]->setObjectName(QStringLiteral("stbEstado%1").arg(i + 1));
        paneles[i]->setToolTip(QString::fromUtf8(tips[i]));
        paneles[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(paneles[i], i == 0 ? 1 : 0);
    }
    paneles[1]->setText(QStringLiteral(" Brenolia"));
    reloj_ = new QTimer(this);
    reloj_->setInterval(1000);
    connect(reloj_, &QTimer::timeout, this, &mmain00::actualizaReloj);
    // Called once now so the date and time show before the first tick.
    actualizaReloj();
    reloj_->start();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(10);
    // Single-shot; showEvent starts it on the first showing only.
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &mmain00::Timer_Timer);

    // Load.
    const Estado& e = estado();
    paneles[0]->setText(QStringLiteral("Sistema Brenolia"));
    paneles[2]->setText(e.OperadorSesion.gNomOpe.toUpper());
    setWindowTitle(QStringLiteral("Sistema de  Brenolia") + QStringLiteral("  Versión ") +
                   fncVersionTitulo());
    // Without this access the No Convenidas and Bonos entries and buttons are hidden; at() relies
    // on the keys created above.
    if (!e.OperadorSesion.gAccesoObSoc20) {
        acciones_.at(QStringLiteral("mnuAutoriza(2)"))->setVisible(false);
        acciones_.at(QStringLiteral("mnuAutoriza(3)"))->setVisible(false);
        botones_.at(QStringLiteral("NoConvenidas"))->setVisible(false);
        botones_.at(QStringLiteral("Bonos"))->setVisible(false);
    }
    // The keys every window shares come after the work windows' access keys (a filter installed later
    // sees the events first).
    acceso::instalaTeclasComunes(*qApp);
    // An application-wide filter: eventFilter below sees the events of every object of the
    // program.
    qApp->installEventFilter(this);
}

mmain00::~mmain00() = default;

QAction* mmain00::entrada(QMenu* menu, const QString& nombre, int index, const QString& caption,
                          std::function<void()> accion, const QString& ventana)
{
    QAction* a = menu->addAction(caption);
    const QString clave = nombreEntrada(nombre, index);
    a->setObjectName(clave);
    // The entry is stored after connecting, under the same key as its object name.
    conectaEntrada(a, caption, std::move(accion), ventana);
    acciones_[clave] = a;
    return a;
}

void mmain00::botonBarra(const QString& caption, const QString& clave, const QString& tooltip, int icono,
                         const QString& ventana)
{
    QAction* a =
        Toolbar1->addAction(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icono)), caption);
    a->setObjectName(clave);
    a->setToolTip(tooltip);
    conectaEntrada(
        a, tooltip, [this, clave] { Toolbar1_ButtonClick(clave); }, ventana);
    botones_[clave] = a;
}

void mmain00::conectaEntrada(QAction* a, const QString& caption, std::function<void()> accion,
                             const QString& ventana)
{
    // An entry whose window this build lacks says so when chosen instead of doing nothing.
    connect(a, &QAction::triggered, this, [caption, accion = std::move(accion), ventana] {
        if (ventana.isEmpty() || ventanaRegistrada(ventana))
            accion();
        else
            avisaNoDisponible(caption);
    });
}

void mmain00::avisaNoDisponible(const QString& caption)
{
    QString entrada = caption;
    // Example: "&Formulario de Alta Complejidad" is shown as "Formulario de Alta Complejidad".
    entrada.remove(QLatin1Char('&'));
    desktop::msgBox(QStringLiteral("\"%1\" no está disponible en esta versión del sistema.").arg(entrada),
                    desktop::Buttons::OK, desktop::Icon::Information);
}

QAction* mmain00::accion(const QString& nombre) const
{
    const auto it = acciones_.find(nombre);
    return it == acciones_.end() ? nullptr : it->second;
}

QAction* mmain00::boton(const QString& clave) const
{
    const auto it = botones_.find(clave);
    return it == botones_.end() ? nullptr : it->second;
}

void mmain00::actualizaReloj()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    paneles[3]->setText(ahora.toString(QStringLiteral("dd/MM/yyyy")));
    paneles[4]->setText(ahora.toString(QStringLiteral("HH:mm")));
}

QWidget* mmain00::muestraVentana(const QString& nombre, const MiembrosVentana& miembros)
{
    // A reference into the map; the first lookup inserts a null pointer, and a window that has
    // been destroyed leaves the QPointer null, so in both cases it is built again.
    QPointer<QWidget>& w = ventanas_[nombre];
    if (!w) {
        const auto it = registro().find(nombre);
        if (it == registro().end())
            return nullptr;
        // A factory that fails leaves the program running: the error is shown, nothing opens.
        try {
            // Any vb::Error or std::exception leaves w null, so the function returns null below
            // after the message.
            w = it->second();
        } catch (const vb::Error&) {
            desktop::msgBox(textoErrorEnCurso(), desktop::Buttons::OK, desktop::Icon::Critical);
        } catch (const std::exception&) {
            desktop::msgBox(textoErrorEnCurso(), desktop::Buttons::OK, desktop::Icon::Critical);
        }
        if (!w)
            return nullptr;
        w->setObjectName(nombre);
        // The frame takes the buttons and the size the window asked for.
        QMdiSubWindow* sub = mdiArea->addSubWindow(w, desktop::flagsMarco(w->windowFlags()));
        desktop::aplicaTamano(w, sub);
        // Closing hides the window, never deletes it.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        auto& iniciales = miembrosIniciales_[nombre];
        const QMetaObject* mo = w->metaObject();
        // Starts past QWidget's own properties, so only those the window's class declares are
        // captured, once, right after construction, before any member is set.
        for (int i = QWidget::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
            if (const QMetaProperty p = mo->property(i); p.isWritable())
                iniciales.emplace_back(p.name(), p.read(w));
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    // True for a window with no frame or a hidden frame.
    const bool apertura = !sub || !sub->isVisible();
    // An opening sets only some members (a reopen sets no NoConvSN): the others are not the last
    // opening's.
    if (apertura)
        for (const auto& [miembro, valor] : miembrosIniciales_[nombre])
            w->setProperty(miembro.constData(), valor);
    for (const auto& [miembro, valor] : miembros)
        w->setProperty(miembro, valor);
    if (sub)
        activacion_->muestra(sub, apertura);
    return w;
}

QList<QWidget*> mmain00::ventanasAbiertas() const
{
    QList<QWidget*> res;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub->isVisible() && sub->widget())
            res << sub->widget();
    return res;
}

void mmain00::esperaVentana(const QString& nombre)
{
    // Guards the loop against the main window being destroyed while events run inside it.
    const QPointer<mmain00> principal = this;
    desktop::yieldToEvents();
    auto abierta = [&]() -> QWidget* {
        if (principal)
            for (QWidget* w : principal->ventanasAbiertas())
                if (w->objectName() == nombre)
                    return w;
        return nullptr;
    };
    // Returns at once when no open window has that name; otherwise stays in a nested event loop,
    // raising that window's frame each pass, until it closes.
    while (QWidget* w = abierta()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->raise();
        // Sleeps until the next event instead of spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    desktop::yieldToEvents();
}

bool mmain00::prdCierraForms()
{
    desktop::yieldToEvents();
    const QPointer<mmain00> yo = this;
    // Each window holding a request asks once, before anything closes: "No" leaves every window as
    // it was. Closing a window, or a pass of the loop below, never asks again.
    for (const QPointer<QMdiSubWindow> sub : mdiArea->subWindowList()) {
        if (!yo)
            return false;
        auto* consiente = sub && sub->isVisible() ? dynamic_cast<ConsienteCierre*>(sub->widget()) : nullptr;
        if (consiente && !consiente->consienteCierre())
            return false;
    }
    bool cerro = true;
    bool quedan = false;
    // Repeats while a pass closes something. Example: two windows, one refusing: pass one closes
    // the other (cerro, quedan), pass two closes nothing, so the loop stops and false is returned.
    while (cerro && yo) {
        cerro = false;
        quedan = false;
        for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
            if (!sub->isVisible())
                continue;
            if (sub->close())
                cerro = true;
            else
                quedan = true;
        }
        desktop::yieldToEvents();
    }
    return !quedan;
}

void mmain00::mnuAutoriza_Click(int index)
{
    // A refusal opens nothing and leaves every window as it was.
    if (!prdCierraForms())
        return;
    switch (index) {
    case 0:
        // Entries 0 and 2 share frmAutPrac; NoConvSN "N" or "S" says which use it is.
        muestraVentana(frmAutPrac, {{"ModificaSn", false}, {"NoConvSN", QStringLiteral("N")}});
        break;
    case 1:
        muestraVentana(frmAutInt, {{"ModificaSn", false}, {"NroOrden", 0}});
        break;
    case 2:
        muestraVentana(frmAutPrac, {{"ModificaSn", false}, {"NoConvSN", QStringLiteral("S")}});
        break;
    case 3:
        muestraVentana(frmTramos);
        break;
    case 4:
        muestraVentana(frmCierraInternacion);
        break;
    default:
        break;
    }
}

void mmain00::abreLista(int claseConsumo, int index)
{
    const QString nombre = listaDeIndice(index);
    // The empty name is tested first, so an index with no list does not close the open windows.
    if (nombre.isEmpty() || !prdCierraForms())
        return;
    muestraVentana(nombre, {{"ClaseConsumo", claseConsumo}});
}

void mmain00::mnuConsultas_Click(int index)
{
    abreLista(0, index);
}

void mmain00::mnuInterna_Click(int index)
{
    abreLista(1, index);
}

void mmain00::mnuIAPOS_Click(int index)
{
    if (index == 0)
        muestraVentana(frmTramos);
    else if (index == 1)
        avisaNoDisponible(accion(nombreEntrada(QStringLiteral("mnuIAPOS"), 1))->text());
}

void mmain00::mnuReImp_Click(int index)
{
    if (index == 2)
        muestraVentana(frmReimpOrd);
}

void mmain00::mnuParametros_Click(int index)
{
    if (index == 6)
        desktop::pickPrinter();
    else if (index == 7)
        close();
}

void mmain00::mnuAyuda_Click(int index)
{
    if (index == 0) {
        // F1 goes to the active window, which may offer help of its own.
        if (QMdiSubWindow* sub = mdiArea->activeSubWindow(); sub && sub->widget()) {
            QWidget* destino = sub->widget()->focusWidget() ? sub->widget()->focusWidget() : sub->widget();
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(destino, &f1);
            QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(destino, &suelta);
            if (f1.isAccepted())
                return;
        }
    }
    // Index 0 arrives here only when no active window took F1.
    if (index == 0 || index == 1)
        desktop::msgBox(QStringLiteral("El sistema no tiene archivo de ayuda."), desktop::Buttons::OK,
                        desktop::Icon::Information);
    else if (index == 4)
        desktop::msgBox(windowTitle() + QStringLiteral("\nOperador: ") + panel(3)->text(),
                        desktop::Buttons::OK, desktop::Icon::Information, QStringLiteral("Acerca de..."));
}

void mmain00::mnuHerra_Click(int) {}

void mmain00::Toolbar1_ButtonClick(const QString& clave)
{
    // The buttons that repeat an authorisation entry do exactly what the entry does.
    static const std::map<QString, int> kEntradas = {{QStringLiteral("Ambulatorio"), 0},
                                                     {QStringLiteral("Internacion"), 1},
                                                     {QStringLiteral("NoConvenidas"), 2},
                                                     {QStringLiteral("Bonos"), 3},
                                                     {QStringLiteral("AltasInt"), 4}};
    // mnuAutoriza_Click does its own prdCierraForms, so returning here keeps the operator from
    // being asked twice.
    if (const auto it = kEntradas.find(clave); it != kEntradas.end()) {
        mnuAutoriza_Click(it->second);
        return;
    }
    if (!prdCierraForms())
        return;
    if (clave == QLatin1String("AutoAmbu"))
        muestraVentana(frmAutPendRes, {{"ClaseConsumo", 0}});
    else if (clave == QLatin1String("Autorizados"))
        muestraVentana(frmAutPendRes, {{"ClaseConsumo", 1}});
    else if (QAction* b = boton(clave))
        avisaNoDisponible(b->toolTip()); // "AltaComplejidad", "ResumenC": nothing to open
}

void mmain00::Timer_Timer()
{
    // Stopped even though single-shot, so nothing repeats the check.
    Timer->stop();
    const Estado& e = estado();
    // A text comparison of the two version strings, as fncVersionAnterior does it.
    if (fncVersionAnterior(e.gVersion, e.gVersionMinima))
        desktop::msgBox(QStringLiteral("DEBE ACTUALIZAR LA VERSION"), desktop::Buttons::OK,
                        desktop::Icon::Critical, QStringLiteral("Control de Versiones"));
    prdAvisaSinLlamadas();
}

void mmain00::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing starts the timer, so the version check and prdAvisaSinLlamadas run
    // once, after the window is on the screen.
    if (!cargada_) {
        cargada_ = true;
        Timer->start();
    }
}

void mmain00::closeEvent(QCloseEvent* event)
{
    // Any answer but OK keeps the program running.
    if (desktop::msgBox(QStringLiteral("Sale del Sistema"), desktop::Buttons::OKCancel,
                        desktop::Icon::Information) != desktop::vbOK) {
        event->ignore();
        return;
    }
    // A work window that refuses to close (busy, say) keeps the program running.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        // Frames are closed in list order; those closed before one refuses stay closed.
        if (sub->isVisible() && !sub->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// A menu that closed over the toolbar leaves the button under it marked as under the pointer, and no
// leave follows when the pointer moves on: the button would keep its highlight. Any move of the
// pointer puts the mark right.
void mmain00::sueltaBotones(const QPoint& puntero)
{
    for (QAction* a : Toolbar1->actions()) {
        QWidget* b = Toolbar1->widgetForAction(a);
        if (!b || !b->underMouse() || b->rect().contains(b->mapFromGlobal(puntero)))
            continue;
        b->setAttribute(Qt::WA_UnderMouse, false);
        QEvent salida(QEvent::Leave);
        QCoreApplication::sendEvent(b, &salida);
        b->update();
    }
}

bool mmain00::eventFilter(QObject* watched, QEvent* event)
{
    // The access keys get the first say; an event they take goes no further.
    if (acceso::filtra(mdiArea, watched, event))
        return true;
    // Only window-type objects (QWindow) are checked, so each pointer move is handled once rather
    // than for every widget it passes through.
    if (event->type() == QEvent::MouseMove && watched->isWindowType())
        sueltaBotones(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // A window that closes itself ("Salir") takes its frame with it: no empty frame stays behind.
    if (event->type() == QEvent::Hide) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        // Minimised or rolled up, the frame hides the window itself and stays.
        if (sub && sub->widget() == w && w->isHidden() && sub->isVisible() && !sub->isMinimized() &&
            !sub->isShaded() && sub->mdiArea() == mdiArea)
            sub->hide();
    }
    // Every event that got this far is shown to activacion_, whatever its type.
    activacion_->observa(watched, event);
    if (menuDelRaton_.filtra(menuBar(), watched, event))
        return true;
    // Ctrl+X leaves the system from any of its windows, even from a text box that would cut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (k->key() == Qt::Key_X && k->modifiers() == Qt::ControlModifier && w && w->window() == this) {
            // Ignoring the override leaves the key to the shortcut system instead of the focused
            // widget, so Salir fires; w->window() == this limits this to the main window and the
            // work windows inside it.
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void prdCierraForms()
{
    // Does nothing without a main window; the result is discarded.
    if (mmain00* m = mmain00::instancia())
        m->prdCierraForms();
}

} // namespace q
