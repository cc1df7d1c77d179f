#pragma once
// What an operator does with the mouse in the main window, for the window tests: menu paths, a
// combo's item, the work window a menu opened.
#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmLista.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace testsupport::operador {

// The menu paths of the two request windows.
inline const QStringList kAmbulatorio = {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                                         QStringLiteral("Ambulatorio")};
inline const QStringList kInternaciones = {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                                           QStringLiteral("Internaciones")};

// Insurer 6's SOAP service accepting OHARA LUZ.
inline const std::string kAfiliadoOsseg =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
    "<ValidarBeneficiarioWS.ExecuteResponse xmlns=\"OssegWebServer\"><Afilnombre>OHARA LUZ</Afilnombre>"
    "<Afilplan>210 PLAN JOVEN OSSEG</Afilplan><Afiledad>44</Afiledad><Procesoestado>S</Procesoestado>"
    "<Procesoobservac>ok</Procesoobservac></ValidarBeneficiarioWS.ExecuteResponse></SOAP-ENV:Body>"
    "</SOAP-ENV:Envelope>";

inline QAction* entradaDe(const QList<QAction*>& acciones, const QString& texto)
{
    for (QAction* a : acciones)
        if (a->isVisible() && QString(a->text()).remove(u'&') == texto)
            return a;
    return nullptr;
}

// A click that opens something (a menu, a work window), made as an operator makes it: once the
// window manager holds the window active (a first click on a window not yet active may be taken as
// its activation alone), then waiting for what it opens. Clicked again only after the whole wait: a
// second click sooner would close a menu that a busy machine opened late.
inline bool clicQueAbre(QWidget* w, QPoint en, const std::function<bool()>& abierto)
{
    pantalla::espera([w] { return pantalla::activaEnX(w); });
    for (int intento = 0; intento < 2 && !abierto(); ++intento) {
        pantalla::clic(w, en);
        pantalla::espera(abierto);
    }
    return abierto();
}

// A popup (a menu, a combo's list) on the screen: Qt holds a popup shown before the X server has
// mapped it, and the pointer sent there sooner lands on the window under it.
inline bool aLaVista(const QWidget* popup)
{
    const QWidget* w = popup->window();
    return popup->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// Opens the menu path with the mouse: a click on the bar's menu, the pointer over each submenu, and
// a click on the last entry (or, with `soloAbre`, the pointer left on it). Returns the last menu.
inline QMenu* menu(QMainWindow* principal, const QStringList& camino, bool soloAbre = false)
{
    QMenuBar* barra = principal->menuBar();
    QAction* a = entradaDe(barra->actions(), camino.front());
    EXPECT_NE(a, nullptr) << camino.front().toStdString();
    if (!a)
        return nullptr;
    QMenu* actual = a->menu();
    EXPECT_TRUE(clicQueAbre(barra, barra->actionGeometry(a).center(), [&] { return aLaVista(actual); }));
    for (qsizetype i = 1; i < camino.size(); ++i) {
        QAction* b = entradaDe(actual->actions(), camino[i]);
        EXPECT_NE(b, nullptr) << camino[i].toStdString();
        if (!b)
            return nullptr;
        const QPoint centro = actual->actionGeometry(b).center();
        const bool ultima = i + 1 == camino.size();
        if (QMenu* sub = b->menu()) {
            // The pointer over the entry until its submenu shows: a motion is safe to repeat, and one
            // the menu had no window for yet is lost.
            for (int paso = 0; paso < 5 && !aLaVista(sub); ++paso) {
                pantalla::mueve(actual, centro + QPoint(paso % 2, 0));
                pantalla::espera([&] { return aLaVista(sub); }, 4000);
            }
            EXPECT_TRUE(aLaVista(sub)) << camino[i].toStdString();
            actual = sub;
        } else if (ultima && soloAbre) {
            pantalla::mueve(actual, centro);
        } else {
            pantalla::clic(actual, centro);
        }
    }
    pantalla::asienta();
    return actual;
}

// Picks the combo's item whose data is `dato` with the mouse: the list drops down, the item is clicked.
// The list is opened as a menu is: right after another window went, the click can reach the window
// before the window manager has made it active again, and be taken as its activation alone.
inline bool eligeEnCombo(QComboBox* combo, const QVariant& dato)
{
    const int fila = combo->findData(dato);
    if (fila < 0)
        return false;
    QAbstractItemView* lista = combo->view();
    if (!clicQueAbre(combo, combo->rect().center(), [&] { return aLaVista(lista); })) {
        ADD_FAILURE() << "the list did not drop down: " << pantalla::escena();
        return false;
    }
    const QModelIndex indice = combo->model()->index(fila, combo->modelColumn());
    lista->scrollTo(indice);
    pantalla::asienta();
    pantalla::clic(lista->viewport(), lista->visualRect(indice).center());
    if (pantalla::espera([&] { return !lista->isVisible() && combo->currentIndex() == fila; }))
        return true;
    ADD_FAILURE() << "the row was not picked (the list " << (lista->isVisible() ? "open" : "closed") << ", row "
                  << combo->currentIndex() << "): " << pantalla::escena();
    return false;
}

// The window's visible "Salir" button (null when it has none).
inline QPushButton* botonSalir(QWidget* ventana)
{
    for (QPushButton* b : ventana->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(u'&') == u"Salir")
            return b;
    return nullptr;
}

// Where the frame's style puts a title-bar button (an empty rectangle when the frame has none).
inline QRect botonDeTitulo(QMdiSubWindow* sub, QStyle::SubControl boton)
{
    QStyleOptionTitleBar o;
    o.initFrom(sub);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = sub->windowFlags();
    o.titleBarState = static_cast<int>(sub->windowState()) | QStyle::State_Active;
    o.state |= QStyle::State_Active;
    o.text = sub->windowTitle();
    o.icon = sub->windowIcon();
    QStyle* s = sub->style();
    const int borde = s->styleHint(QStyle::SH_TitleBar_NoBorder, &o, sub) ? 0 : 4;
    o.rect = QRect(borde, borde, sub->width() - 2 * borde,
                   s->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub) - borde);
    return s->subControlRect(QStyle::CC_TitleBar, &o, boton, sub);
}

// The box's text replaced by what the operator types, entering it with a click.
inline void escribeEn(QLineEdit* caja, const QString& texto)
{
    pantalla::clic(caja);
    pantalla::espera([caja] { return caja->hasFocus(); });
    pantalla::teclas(QStringLiteral("ctrl+a"));
    pantalla::escribe(texto);
    pantalla::asienta();
}

// The window registered as `nombre`, opened alone (a request's typed data let go) and active; null
// when it did not come up.
inline QWidget* abreSola(SesionEnPantalla& s, const char* nombre)
{
    s.desk.answer(desktop::vbYes);
    s.principal->prdCierraForms();
    s.desk.clear();
    QWidget* w = s.principal->muestraVentana(QString::fromLatin1(nombre));
    if (!w || !pantalla::espera([w] { return w->isVisible() && w->isActiveWindow(); }))
        return nullptr;
    pantalla::asienta();
    return w;
}

// A follow-up list's date boxes: its one date, or its period.
inline std::vector<QLineEdit*> fechasDeLista(QWidget* w)
{
    auto* l = qobject_cast<q::frmLista*>(w);
    return l->txtFecha ? std::vector<QLineEdit*>{l->txtFecha}
                       : std::vector<QLineEdit*>{l->txtCampos[8], l->txtCampos[9]};
}

// The work window `T` the main window shows, once it is the active sub-window.
template <class T> T* ventanaActiva(QMdiArea* area, int ms = 20000)
{
    T* w = nullptr;
    pantalla::espera(
        [&] {
            QMdiSubWindow* sub = area->activeSubWindow();
            w = sub ? qobject_cast<T*>(sub->widget()) : nullptr;
            return w && w->isVisible();
        },
        ms);
    return w;
}

// The widget that has the keyboard focus, and whether the focus reaches `w` in time (a key's effect
// arrives through the X server, not at once).
inline QWidget* foco()
{
    return QApplication::focusWidget();
}
inline bool llegaFocoA(QWidget* w, int ms = 20000)
{
    return pantalla::espera([w] { return foco() == w; }, ms);
}

// The ambulatory window opened from its menu, once its deferred start has run.
inline q::frmAutPrac* abreAmbulatorio(QMainWindow* principal, QMdiArea* area)
{
    menu(principal, kAmbulatorio);
    auto* w = ventanaActiva<q::frmAutPrac>(area);
    if (w)
        pantalla::espera([w] { return !w->Timer->isActive(); });
    pantalla::asienta();
    return w;
}

// The ambulatory grid's line of `practica` (null when it has none), and a click on it.
inline QTreeWidgetItem* lineaDe(q::frmAutPrac* w, const QString& practica)
{
    for (int i = 0; i < w->ltwAutorizacion->topLevelItemCount(); ++i)
        if (w->ltwAutorizacion->topLevelItem(i)->text(2).trimmed() == practica)
            return w->ltwAutorizacion->topLevelItem(i);
    return nullptr;
}
inline void clicEnLinea(q::frmAutPrac* w, QTreeWidgetItem* linea)
{
    const QRect r = w->ltwAutorizacion->visualItemRect(linea);
    pantalla::clic(w->ltwAutorizacion->viewport(), QPoint(r.left() + 30, r.center().y()));
}

// The last row of the order `nro` in a follow-up list, once the list shows it (null if it never does).
inline QTreeWidgetItem* esperaFilaDeOrden(const q::ListView* lista, int nro)
{
    QTreeWidgetItem* fila = nullptr;
    pantalla::espera([&] {
        for (QTreeWidgetItem* i : q::frmLista::filas(lista))
            if (q::frmLista::nroOrden(i) == nro)
                fila = i;
        return fila != nullptr;
    });
    return fila;
}

// The report preview shown on the screen, null when none is.
inline q::report::VistaPrevia* vistaPrevia()
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<q::report::VistaPrevia*>(t); v && v->isVisible())
            return v;
    return nullptr;
}

// The beneficiary of the ambulatory window's document box, typed and found with its magnifier.
inline bool buscaBeneficiario(q::frmAutPrac* w, const QString& documento)
{
    escribeEn(w->txtCampos[3], documento);
    pantalla::clic(w->cmdBusBenef);
    return pantalla::espera([w] { return !w->lblDatos[3]->text().isEmpty(); });
}

// Runs `pasos` once, as soon as a modal window of type T (other than `salvo`) is shown and active
// (and `listo`, when given, says it is loaded): inside the event loop of whatever opened it.
template <class T>
void alMostrarse(QObject* dueno, std::function<void(T*)> pasos, const QWidget* salvo = nullptr,
                 std::function<bool(T*)> listo = {})
{
    auto* reloj = new QTimer(dueno);
    QObject::connect(reloj, &QTimer::timeout, dueno, [reloj, pasos, salvo, listo] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d || d == salvo || !d->isActiveWindow() || (listo && !listo(d)))
            return;
        reloj->stop();
        reloj->deleteLater();
        pasos(d);
    });
    reloj->start(20);
}

// In the record browser `b`: the search (F6) or filter (F4) dialog given column, operator and value
// from the keyboard (Down picks the first column and its release moves on, Tab reaches the value)
// so that nothing is found, then F2; the message box that says so is answered with Return (its
// title goes to `titulos`). The window manager takes the closing of the box and of the dialog under
// it in one go, as on a busy desktop: the browser gets its activation back after the command ended,
// and is active again when this returns.
inline void condicionSinFilas(QWidget* b, const char* tecla, QStringList* titulos = nullptr)
{
    std::optional<pantalla::GestorDemorado> demora;
    alMostrarse<QDialog>(
        b,
        [b, &demora, titulos](QDialog*) {
            alMostrarse<QMessageBox>(b, [&demora, titulos](QMessageBox* m) {
                if (titulos)
                    *titulos << m->windowTitle();
                demora.emplace();
                pantalla::teclas(QStringLiteral("Return"));
            });
            pantalla::teclas(QStringLiteral("Down"));
            pantalla::teclas(QStringLiteral("Tab"));
            pantalla::escribe(QStringLiteral("999999"));
            pantalla::teclas(QStringLiteral("F2"));
        },
        b);
    pantalla::teclas(QString::fromLatin1(tecla));
    pantalla::asienta(300);
    // The operator's next key waits for the browser to be back on the screen: a key sent before the
    // window manager has activated it goes nowhere.
    demora.reset();
    EXPECT_TRUE(pantalla::espera([b] { return pantalla::activaEnX(b); }))
        << "active on the X server: " << pantalla::activaX() << ", the browser: " << b->winId();
}

// The demo operator's session on the screen, a test of a table of cases: its windows are let go,
// whatever they hold, when the test ends.
template <class P> class EnPantalla : public ::testing::TestWithParam<P> {
protected:
    ~EnPantalla() override
    {
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }
    QString mensajes() const { return s.desk.texts().join(u'|'); }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

} // namespace testsupport::operador
