// The window bookkeeping on its own: which windows a command showed for the operator to meet next,
// what a closing box or wait window gives the keyboard back to, and where an opening starts.
#include "startup/Activacion.h"
#include "support/Espera.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main window's part: every event of the program goes to the bookkeeping.
class Alimenta : public QObject {
public:
    explicit Alimenta(q::Activacion& a) : a_(a) { qApp->installEventFilter(this); }
    ~Alimenta() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        a_.observa(watched, event);
        return false;
    }

private:
    q::Activacion& a_;
};

struct Programa {
    QMainWindow principal;
    QMdiArea* area = new QMdiArea(&principal);
    q::Activacion* activacion = new q::Activacion(&principal);
    Alimenta alimenta{*activacion};
    std::vector<std::unique_ptr<QWidget>> ventanas;

    Programa()
    {
        principal.setCentralWidget(area);
        principal.show();
        principal.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&principal, testsupport::tope(20000)));
    }
    ~Programa()
    {
        // Newest first: a window may stand over (be the child of) an older one.
        while (!ventanas.empty())
            ventanas.pop_back();
        QApplication::processEvents();
    }

    // A window over the main window of the given kind, not shown yet.
    QWidget* nueva(Qt::WindowType tipo, bool modal = false)
    {
        auto* w = tipo == Qt::Dialog ? new QDialog(&principal) : new QWidget(&principal, tipo);
        w->resize(120, 60);
        if (modal)
            w->setWindowModality(Qt::ApplicationModal);
        ventanas.emplace_back(w);
        return w;
    }
};

// What the operator met before asking which window a command left to meet next.
enum class Paso { MuestraVentana, MuestraEspera, MuestraCaja, MuestraLista, OcultaUltima, Tecla, TeclaConCaja };

struct CasoPorVer {
    const char* nombre;
    std::vector<Paso> pasos;
    int esperado; // index of the window expected (in the order shown), -1 for none
};

const CasoPorVer kPorVer[] = {
    {"UnaVentana", {Paso::MuestraVentana}, 0},
    {"LaEsperaNoEsUnPaso", {Paso::MuestraEspera}, -1},
    {"UnaCajaNoEsUnPaso", {Paso::MuestraCaja}, -1},
    {"UnaListaNoEsUnPaso", {Paso::MuestraLista}, -1},
    {"LaMasNueva", {Paso::MuestraVentana, Paso::MuestraVentana}, 1},
    {"OcultaLaNuevaQuedaLaAnterior", {Paso::MuestraVentana, Paso::MuestraVentana, Paso::OcultaUltima}, 0},
    {"UnaTeclaFueraDeCajaLaDaPorVista", {Paso::MuestraVentana, Paso::Tecla}, -1},
    {"UnaTeclaEnUnaCajaNo", {Paso::MuestraVentana, Paso::TeclaConCaja}, 0},
};

class PorVer : public ::testing::TestWithParam<CasoPorVer> {};

TEST_P(PorVer, TheNewestWindowACommandShowedIsTheOneToMeetNext)
{
    Programa p;
    std::vector<QWidget*> mostradas;
    const auto muestra = [&](Qt::WindowType tipo, bool modal = false) {
        mostradas.push_back(p.nueva(tipo, modal));
        mostradas.back()->show();
    };
    for (const Paso paso : GetParam().pasos) {
        switch (paso) {
        case Paso::MuestraVentana:
            muestra(Qt::Window);
            break;
        case Paso::MuestraEspera:
            muestra(Qt::Tool);
            break;
        case Paso::MuestraCaja:
            muestra(Qt::Dialog, true);
            break;
        case Paso::MuestraLista:
            muestra(Qt::Popup);
            break;
        case Paso::OcultaUltima:
            mostradas.back()->hide();
            break;
        case Paso::Tecla:
            QTest::keyClick(&p.principal, Qt::Key_A);
            break;
        case Paso::TeclaConCaja: {
            QWidget* caja = p.nueva(Qt::Dialog, true);
            caja->show();
            QTest::keyClick(caja, Qt::Key_A);
            caja->hide();
            break;
        }
        }
    }
    const int esperado = GetParam().esperado;
    EXPECT_EQ(p.activacion->porVer(), esperado < 0 ? nullptr : mostradas.at(static_cast<std::size_t>(esperado)));
}

INSTANTIATE_TEST_SUITE_P(Casos, PorVer, ::testing::ValuesIn(kPorVer),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A box, or a wait window, closes: who has the keyboard next.
struct CasoDevuelve {
    const char* nombre;
    Qt::WindowType tipo; // the window that closes: Qt::Dialog a modal box, Qt::Tool a wait window
    bool sobreOtra;      // it stood over another top-level window (a browser), else the main window
    bool otraSeCierra;   // that window closed while it was up
    bool vistaMostrada;  // a command showed a window (a preview) while it was up
    const char* activa;  // "principal", "otra" or "vista"
};

const CasoDevuelve kDevuelve[] = {
    {"CajaSobreLaPrincipal", Qt::Dialog, false, false, false, "principal"},
    {"CajaSobreOtraVentana", Qt::Dialog, true, false, false, "otra"},
    {"CajaSobreUnaVentanaQueSeCerro", Qt::Dialog, true, true, false, "principal"},
    {"CajaTrasUnaVistaPrevia", Qt::Dialog, false, false, true, "vista"},
    {"EsperaSobreLaPrincipal", Qt::Tool, false, false, false, "principal"},
    {"EsperaSobreOtraVentana", Qt::Tool, true, false, false, "otra"},
    {"EsperaSobreUnaVentanaQueSeCerro", Qt::Tool, true, true, false, "principal"},
    {"EsperaTrasUnaVistaPrevia", Qt::Tool, false, false, true, "vista"},
};

class Devuelve : public ::testing::TestWithParam<CasoDevuelve> {};

TEST_P(Devuelve, TheKeyboardGoesBackToAWindowStillShown)
{
    const CasoDevuelve& c = GetParam();
    Programa p;
    QWidget* otra = nullptr;
    if (c.sobreOtra) {
        otra = p.nueva(Qt::Window);
        otra->show();
        otra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(otra, testsupport::tope(20000)));
    }
    QWidget* dueno = otra ? otra : &p.principal;
    QWidget* cierra = c.tipo == Qt::Dialog ? new QDialog(dueno) : new QWidget(dueno, Qt::Tool);
    p.ventanas.emplace_back(cierra);
    if (c.tipo == Qt::Dialog)
        cierra->setWindowModality(Qt::ApplicationModal);
    cierra->show();
    cierra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cierra, testsupport::tope(20000)));
    QWidget* vista = nullptr;
    if (c.vistaMostrada) {
        vista = p.nueva(Qt::Window);
        vista->show();
    }
    if (c.otraSeCierra)
        otra->hide();
    cierra->hide();

    QWidget* esperada = QLatin1String(c.activa) == QLatin1String("otra")    ? otra
                        : QLatin1String(c.activa) == QLatin1String("vista") ? vista
                                                                             : &p.principal;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == esperada; }, testsupport::tope(20000)))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
}

INSTANTIATE_TEST_SUITE_P(Casos, Devuelve, ::testing::ValuesIn(kDevuelve),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A work window whose load may put the focus on a control of its own.
class ConCarga : public QWidget {
public:
    QLineEdit* primera = new QLineEdit(this);
    QLineEdit* segunda = new QLineEdit(this);
    QLineEdit* cargaDaFocoA = nullptr;

    ConCarga() { segunda->move(0, 30); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (cargaDaFocoA)
            cargaDaFocoA->setFocus();
    }
};

// An opening starts on the control its load gave the focus, else its first control, whatever the
// window had last time.
TEST(Apertura, StartsWhereTheLoadPutTheFocusElseOnTheFirstControl)
{
    for (const bool cargaDaFoco : {false, true}) {
        Programa p;
        auto* w = new ConCarga;
        QLineEdit* primera = w->primera;
        QLineEdit* segunda = w->segunda;
        QMdiSubWindow* sub = p.area->addSubWindow(w);
        p.activacion->muestra(sub, true);
        segunda->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return segunda->hasFocus(); }, testsupport::tope(20000)));
        sub->hide();
        if (cargaDaFoco)
            w->cargaDaFocoA = segunda;
        p.activacion->muestra(sub, true);
        QWidget* esperada = cargaDaFoco ? segunda : primera;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == esperada; },
                                    testsupport::tope(20000)))
            << cargaDaFoco;
        EXPECT_EQ(p.area->activeSubWindow(), sub);
    }
}

} // namespace
