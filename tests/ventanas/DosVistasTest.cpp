// Two previews left by the resolved lists, both closed, and then the internment closing window picks
// its insurer: the program goes on (a sanitized build reports any use of what the closings freed).
#include "Operador.h"
#include "Resueltas.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "internment/frmCierraInternacion.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

// In the resolved list opened by the toolbar's `boton`, on insurer 40 and one day, the order ticked
// and printed, "Sí" to the question and "Aceptar" to the empty reload's box.
q::report::VistaPrevia* imprimeResuelta(SesionEnPantalla& s, const char* boton, const char* dia, int nro)
{
    Cajas cajas(s.principal.get(), {QStringLiteral("Sí"), QStringLiteral("Aceptar")});
    imprimeResueltas(s, boton, dia, dia, {nro});
    EXPECT_TRUE(pantalla::espera([&] { return cajas.contestadas(); }, 20000))
        << cajas.textos.join(u'|').toStdString();
    q::report::VistaPrevia* vista = nullptr;
    pantalla::espera([&] { return (vista = vistaPrevia()) != nullptr; });
    pantalla::asienta(300);
    return vista;
}

std::vector<QPointer<q::report::VistaPrevia>> vistasAbiertas()
{
    std::vector<QPointer<q::report::VistaPrevia>> v;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<q::report::VistaPrevia*>(t); p && p->isVisible())
            v.emplace_back(p);
    return v;
}

// Whether the previews are closed the oldest first.
class DosVistas : public ::testing::TestWithParam<bool> {};

TEST_P(DosVistas, ClosingTwoListPreviewsThenPickingTheClosingWindowsInsurerKeepsTheProgramRunning)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    desktop::install(nullptr); // every box on the screen, answered with the mouse

    auto* primera = imprimeResuelta(s, "AutoAmbu", "07052024", 708);
    ASSERT_NE(primera, nullptr);
    // A preview stays above the main window: the operator moves it aside to go on there.
    primera->move(primera->screen()->availableGeometry().right() - 40, primera->y());
    pantalla::asienta(300);
    auto* lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea);
    if (lista)
        pantalla::clic(lista->cmdControl[1]); // "Salir"
    pantalla::asienta(300);
    auto* segunda = imprimeResuelta(s, "Autorizados", "04052024", 714);
    ASSERT_NE(segunda, nullptr);
    segunda->move(segunda->screen()->availableGeometry().right() - 40, segunda->y());
    pantalla::asienta(300);

    // Escape in both previews.
    auto vistas = vistasAbiertas();
    ASSERT_EQ(vistas.size(), 2u);
    if (GetParam() != (vistas[0] == primera))
        std::swap(vistas[0], vistas[1]);
    for (const QPointer<q::report::VistaPrevia>& v : vistas) {
        ASSERT_TRUE(v);
        ASSERT_TRUE(pantalla::activaVentana(v));
        pantalla::teclas(QStringLiteral("Escape"));
        pantalla::espera([v] { return !v || !v->isVisible(); });
    }
    EXPECT_EQ(vistaPrevia(), nullptr);

    pantalla::clic(s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("AltasInt"))));
    auto* alta = ventanaActiva<q::frmCierraInternacion>(s.principal->mdiArea);
    ASSERT_NE(alta, nullptr);
    ASSERT_TRUE(eligeEnCombo(alta->CboOS, kOSLocal));
    EXPECT_TRUE(pantalla::espera([alta] { return !alta->lblDatos[2]->text().isEmpty(); }));
    EXPECT_TRUE(alta->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Orden, DosVistas, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "LaMasViejaPrimero" : "LaMasNuevaPrimero"; });

} // namespace

namespace {

// A request discarded for "Autorizadas del Día", that list closed with its "Salir", and the toolbar's
// first button: the request window opens again on its insurer.
TEST(DespuesDeDescartar, TheListClosedWithSalirAndTheToolbarsRequestWindowOpensAgain)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    q::mmain00* m = s.principal.get();
    auto* w = abreAmbulatorio(m, m->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("20999888")));

    s.desk.answer(desktop::vbYes); // "¿Lo descarta?"
    menu(m, {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
             QStringLiteral("Informes Ambulatorio"), QStringLiteral("Autorizadas del Día")});
    auto* lista = ventanaActiva<q::frmLista>(m->mdiArea);
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(llegaFocoA(lista->CboOS));
    QPushButton* salir = botonSalir(lista);
    ASSERT_NE(salir, nullptr);
    pantalla::clic(salir);
    ASSERT_TRUE(pantalla::espera([lista] { return !lista->isVisible(); }));

    pantalla::clic(m->Toolbar1->widgetForAction(m->boton(QStringLiteral("Ambulatorio"))));
    auto* otra = ventanaActiva<q::frmAutPrac>(m->mdiArea);
    ASSERT_EQ(otra, w);
    EXPECT_TRUE(llegaFocoA(w->CboOS));
    pantalla::asienta(300);
    EXPECT_EQ(s.desk.unused(), 0u);
}

} // namespace
