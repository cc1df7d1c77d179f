// The work windows as the operator meets them on the screen: each frame's size and title-bar
// buttons, captions neither cut nor covered, no empty frame once a window is closed, the re-print
// window kept in front after a pick, and the follow-up lists opened afresh after "Salir".
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmAutRea.h"
#include "followup/frmLista.h"
#include "orders/frmReimpOrd.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "search/Protocolo.h"
#include "support/Buscador.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "support/Rotulos.h"
#include "support/ServidorX.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>

using namespace q;
using testsupport::operador::botonDeTitulo;
using testsupport::operador::botonSalir;
namespace pantalla = testsupport::pantalla;

namespace {

// Each window's frame (twips, title bar and borders included), whether its title bar has a close
// box and whether its border is fixed. No work window minimises or maximises.
struct Medidas {
    int ancho;
    int alto;
    bool cierre;
    bool fijo = false;
};
const std::map<QString, Medidas> kMarcos = {
    {QStringLiteral("frmAutPrac"), {11700, 8000, false}},
    {QStringLiteral("frmAutInt"), {10185, 5670, false, true}},
    {QStringLiteral("frmCierraInternacion"), {10290, 6855, false}},
    {QStringLiteral("frmEmiteInt"), {6990, 3550, false}},
    {QStringLiteral("frmTramos"), {8610, 5670, true}},
    {QStringLiteral("frmValidaTramos"), {10440, 5430, false}},
    {QStringLiteral("frmReimpOrd"), {6960, 2475, true, true}},
    {QStringLiteral("frmAutRea"), {10350, 7350, true, true}},
    {QStringLiteral("frmAutPendSinRes"), {10020, 7005, true}},
    {QStringLiteral("frmAutPendRes"), {11435, 7005, true}},
    {QStringLiteral("frmAutAnulada"), {9330, 5265, false}},
    {QStringLiteral("frmPerAutRea"), {10020, 7005, false}},
    {QStringLiteral("rfrmCargado"), {10350, 7095, true}},
};
constexpr int kTolerancia = 3; // pixels

QString sinAcceso(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// The entries that open a work window: the menus' and the toolbar's.
std::vector<QAction*> entradas(mmain00& m)
{
    std::vector<QAction*> res;
    std::function<void(QMenu*)> recorre = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            if (a->menu())
                recorre(a->menu());
            else if (!a->objectName().startsWith(QLatin1String("mnuParametros")) &&
                     !a->objectName().startsWith(QLatin1String("mnuAyuda")))
                res.push_back(a);
        }
    };
    for (QAction* a : m.menuBar()->actions())
        if (a->isVisible() && a->menu())
            recorre(a->menu());
    for (QAction* a : m.Toolbar1->actions())
        if (!a->isSeparator() && a->isVisible())
            res.push_back(a);
    return res;
}

void dispara(QAction* a)
{
    a->trigger();
    pantalla::asienta();
}

// The frames the operator sees in the work area.
QStringList marcosVisibles(mmain00& m)
{
    QStringList res;
    for (QMdiSubWindow* sub : m.mdiArea->subWindowList())
        if (sub->isVisible())
            res << (sub->widget() ? sub->widget()->objectName() : QStringLiteral("(empty)"));
    return res;
}

QMdiSubWindow* marcoDe(QWidget* w)
{
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

// The captions of a window shown in another family than the font set's (a face the set lacks).
QStringList rotulosEnOtraLetra(QWidget* ventana)
{
    QStringList res;
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty() &&
            QFontInfo(l->font()).family() != testsupport::ServidorX::letra())
            res << sinAcceso(l->text()) + QStringLiteral(" in ") + QFontInfo(l->font()).family();
    return res;
}

// The controls of a window (and of its frames) that stand beyond what the window shows of itself.
QStringList fueraDeVista(QWidget* ventana)
{
    QStringList res;
    const QRect vista = ventana->visibleRegion().boundingRect();
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        const bool control = w->parentWidget() == ventana || qobject_cast<QGroupBox*>(w->parentWidget());
        if (control && w->isVisible() && !vista.contains(QRect(w->mapTo(ventana, QPoint()), w->size())))
            res << w->objectName() + QLatin1Char(' ') + w->metaObject()->className();
    }
    return res;
}

// The demo operator's session on the screen, the web services on a stand-in.
class Marcos : public ::testing::Test {
protected:
    Marcos() { testsupport::apuntaServiciosA(peer); }
    ~Marcos() override
    {
        instalaBuscador({});
        s.principal->prdCierraForms();
    }

    mmain00& principal() { return *s.principal; }
    QWidget* abierta() { return principal().ventanasAbiertas().value(0); }

    template <class W> static void elige(W* w, int codigo)
    {
        const int i = w->CboOS->findData(codigo);
        ASSERT_GE(i, 0);
        w->CboOS->setCurrentIndex(i);
        emit w->CboOS->activated(i);
        pantalla::asienta();
    }

    testsupport::PeerFalso peer;
    testsupport::SesionEnPantalla s{1001, preparaPrograma};
};

TEST_F(Marcos, EveryWindowOpensInItsFrameWithItsButtonsAndWholeCaptionsAndClosesLeavingNoFrame)
{
    // The menus and toolbar, and the windows other windows open with the main window's help.
    std::vector<std::function<void()>> aperturas;
    for (QAction* a : entradas(principal()))
        aperturas.push_back([a] { dispara(a); });
    for (const char* nombre : {"frmEmiteInt", "frmValidaTramos"})
        aperturas.push_back([this, nombre] {
            principal().prdCierraForms();
            principal().muestraVentana(QString::fromLatin1(nombre));
            pantalla::asienta();
        });

    for (const auto& abre : aperturas) {
        s.desk.clear();
        abre();
        QWidget* w = abierta();
        if (!w)
            continue; // an entry that opens nothing says so (the menus' own test covers it)
        const QString nombre = w->objectName();
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_EQ(principal().ventanasAbiertas().size(), 1);
        const auto medidas = kMarcos.find(nombre);
        ASSERT_NE(medidas, kMarcos.end());
        QMdiSubWindow* sub = marcoDe(w);
        ASSERT_NE(sub, nullptr);

        const QRect marco = pantalla::marco(w);
        EXPECT_NEAR(marco.width(), medidas->second.ancho / 15, kTolerancia);
        EXPECT_NEAR(marco.height(), medidas->second.alto / 15, kTolerancia);
        EXPECT_TRUE(botonDeTitulo(sub, QStyle::SC_TitleBarMinButton).isEmpty());
        EXPECT_TRUE(botonDeTitulo(sub, QStyle::SC_TitleBarMaxButton).isEmpty());
        EXPECT_EQ(sub->minimumSize() == sub->maximumSize(), medidas->second.fijo);
        const QRect cierre = botonDeTitulo(sub, QStyle::SC_TitleBarCloseButton);
        EXPECT_EQ(!cierre.isEmpty(), medidas->second.cierre);
        EXPECT_EQ(rotulosEnOtraLetra(w).join(u'|').toStdString(), "");
        EXPECT_EQ(testsupport::rotulosCortados(w).join(u'|').toStdString(), "");
        EXPECT_EQ(fueraDeVista(w).join(u'|').toStdString(), "");

        // Closed by its own exit button, or by its close box where it has one: no frame stays.
        if (QPushButton* salir = botonSalir(w)) {
            pantalla::clic(salir);
            EXPECT_TRUE(pantalla::espera([&] { return marcosVisibles(principal()).isEmpty(); }))
                << marcosVisibles(principal()).join(u',').toStdString();
            if (!medidas->second.cierre)
                continue;
            abre();
            ASSERT_EQ(abierta(), w);
        }
        ASSERT_FALSE(cierre.isEmpty()) << "no way out";
        pantalla::clic(sub, cierre.center());
        EXPECT_TRUE(pantalla::espera([&] { return marcosVisibles(principal()).isEmpty(); }))
            << marcosVisibles(principal()).join(u',').toStdString();
        EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
    }
}

TEST_F(Marcos, APickedOrderKeepsTheReprintWindowInFront)
{
    bool ofrecidas = false;
    instalaBuscador([&](const PedidoBuscador& p) {
        ofrecidas = true;
        testsupport::eligeFila(p, 0);
    });
    dispara(principal().boton(QStringLiteral("Internacion")));
    dispara(principal().accion(QStringLiteral("mnuReImp(2)")));
    ASSERT_EQ(principal().ventanasAbiertas().size(), 2);
    auto* r = qobject_cast<frmReimpOrd*>(principal().mdiArea->activeSubWindow()->widget());
    ASSERT_NE(r, nullptr);
    elige(r, 40);

    // A name that several orders carry: the operator picks one in the record browser.
    pantalla::clic(r->txtOrden);
    pantalla::escribe(QStringLiteral("QUIROGA"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return !r->lblOrden->text().isEmpty(); }));
    EXPECT_TRUE(ofrecidas);
    pantalla::asienta();
    EXPECT_EQ(principal().mdiArea->activeSubWindow(), marcoDe(r));
    EXPECT_EQ(principal().mdiArea->subWindowList(QMdiArea::StackingOrder).last(), marcoDe(r));
    EXPECT_EQ(marcosVisibles(principal()).size(), 2);
}

TEST_F(Marcos, AFollowUpListClosedWithSalirOpensAgainWithoutItsSortOrSearch)
{
    QAction* entrada = principal().accion(QStringLiteral("mnuConsultas(0)"));
    auto abre = [&] {
        dispara(entrada);
        auto* w = qobject_cast<frmAutRea*>(abierta());
        EXPECT_NE(w, nullptr);
        if (!w)
            return w;
        elige(w, 40);
        pantalla::clic(w->cmdControl[2]); // "&Buscar"
        EXPECT_TRUE(pantalla::espera([&] { return w->lista->topLevelItemCount() >= 2; }));
        return w;
    };
    auto ordenaPorPrimera = [](frmAutRea* w) {
        QHeaderView* h = w->lista->header();
        pantalla::clic(h->viewport(),
                       QPoint(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2));
        pantalla::asienta();
        return h->sortIndicatorOrder();
    };

    frmAutRea* w = abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ordenaPorPrimera(w), Qt::DescendingOrder); // a fresh window sorts descending first
    s.desk.input(QStringLiteral("QUIROGA"));
    pantalla::clic(w->cmdB);
    ASSERT_TRUE(pantalla::espera([&] { return w->cmdSigue->isVisible(); }));
    pantalla::clic(botonSalir(w));
    ASSERT_TRUE(pantalla::espera([&] { return marcosVisibles(principal()).isEmpty(); }));

    ASSERT_EQ(abre(), w);
    // Nothing typed in this opening: the next match finds nothing and selects nothing.
    pantalla::clic(w->cmdSigue);
    EXPECT_TRUE(pantalla::espera([&] { return !w->cmdSigue->isVisible(); }));
    EXPECT_TRUE(w->lista->selectedItems().isEmpty());
    EXPECT_EQ(ordenaPorPrimera(w), Qt::DescendingOrder);
    EXPECT_EQ(s.desk.unused(), 0u);
}

TEST_F(Marcos, TheResolvedOrdersStandInTheirCaptionedFrame)
{
    dispara(principal().boton(QStringLiteral("AutoAmbu")));
    auto* w = qobject_cast<frmLista*>(abierta());
    ASSERT_NE(w, nullptr);
    QGroupBox* marco = nullptr;
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (g->isVisible() && g->title() == QLatin1String("Auditadas Resueltas"))
            marco = g;
    ASSERT_NE(marco, nullptr);
    EXPECT_TRUE(marco->isAncestorOf(w->lista));
    EXPECT_TRUE(w->lista->isVisible());
}

TEST_F(Marcos, TheStatusBarShowsTheProductLineAgainAfterAListsRun)
{
    dispara(principal().accion(QStringLiteral("mnuConsultas(0)")));
    auto* w = qobject_cast<frmAutRea*>(abierta());
    ASSERT_NE(w, nullptr);
    elige(w, 20);
    pantalla::clic(w->cmdControl[2]); // "&Buscar"
    ASSERT_TRUE(pantalla::espera([&] { return w->lista->topLevelItemCount() > 0; }));
    w->lista->setChecked(w->lista->topLevelItem(0), true);
    s.desk.answer(desktop::vbYes);    // "ELIMINA ORDENES MARCADAS"
    pantalla::clic(w->cmdControl[4]); // "&Anular"
    ASSERT_TRUE(pantalla::espera([&] { return s.desk.unused() == 0; }));
    pantalla::asienta();
    EXPECT_EQ(principal().panel(1)->text(), QStringLiteral("Sistema Brenolia"));
}

} // namespace
