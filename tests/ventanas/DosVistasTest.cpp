// Two previews left by the resolved lists, both closed, and then the internment closing window picks
// its insurer: the program goes on (a sanitized build reports any use of what the closings freed).
#include "Operador.h"
#include "Resueltas.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmAutRea.h"
#include "internment/frmCierraInternacion.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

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

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// The list that prints two orders at one "Imprimir", driven to it; the window left for the step after.
enum class Lista { AutorizadasDelDia, Resueltas };

// How the operator closes the preview on top: Escape, the window manager's Alt+F4, the frame's
// close box, or from a task bar while another program has the keyboard.
enum class Cierre { Escape, AltF4, CajaDeCierre, DesdeOtroPrograma };

// A window of another program on the display (a connection of its own), made the active one.
class VentanaAjena {
public:
    VentanaAjena() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* p = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        id_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, p->root, 900, 500, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, p->root_visual, 0, nullptr);
        xcb_map_window(c_, id_);
        xcb_flush(c_);
    }
    ~VentanaAjena() { xcb_disconnect(c_); }
    VentanaAjena(const VentanaAjena&) = delete;
    VentanaAjena& operator=(const VentanaAjena&) = delete;

    quint64 id() const { return id_; }
    bool activa()
    {
        return pantalla::espera([&] { return pantalla::pila().contains(id_); }) &&
               QProcess::execute(
                   QStringLiteral("xdotool"),
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id_)}) == 0 &&
               pantalla::espera([&] { return pantalla::activaX() == id_; });
    }

private:
    xcb_connection_t* c_;
    xcb_window_t id_ = 0;
};

struct CasoDosDeUnImprimir {
    const char* nombre;
    Lista lista;
    Cierre cierre;
};

const CasoDosDeUnImprimir kDosDeUnImprimir[] = {
    {"AutorizadasDelDiaConEscape", Lista::AutorizadasDelDia, Cierre::Escape},
    {"AutorizadasDelDiaConAltF4", Lista::AutorizadasDelDia, Cierre::AltF4},
    {"AutorizadasDelDiaConCajaDeCierre", Lista::AutorizadasDelDia, Cierre::CajaDeCierre},
    // Two previews, then the boxes the run asks after them.
    {"ResueltasConEscape", Lista::Resueltas, Cierre::Escape},
    {"ResueltasConCajaDeCierre", Lista::Resueltas, Cierre::CajaDeCierre},
    {"AutorizadasDelDiaDesdeOtroPrograma", Lista::AutorizadasDelDia, Cierre::DesdeOtroPrograma},
};

// "Autorizadas del Día" on insurer 40 and the server's day, its first two orders ticked, "Imprimir".
q::frmLista* imprimeDelDia(SesionEnPantalla& s)
{
    menu(s.principal.get(), {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                             QStringLiteral("Informes Ambulatorio"), QStringLiteral("Autorizadas del Día")});
    auto* lista = ventanaActiva<q::frmAutRea>(s.principal->mdiArea);
    if (!lista || !eligeEnCombo(lista->CboOS, kOSLocal))
        return nullptr;
    pantalla::clic(lista->cmdControl[2]); // "Buscar"
    if (!pantalla::espera([&] { return lista->lista->topLevelItemCount() >= 2; }))
        return nullptr;
    std::vector<int> ordenes;
    for (QTreeWidgetItem* fila : q::frmLista::filas(lista->lista))
        if (ordenes.size() < 2 &&
            std::find(ordenes.begin(), ordenes.end(), q::frmLista::nroOrden(fila)) == ordenes.end()) {
            ordenes.push_back(q::frmLista::nroOrden(fila));
            lista->lista->setChecked(fila, true);
        }
    pantalla::clic(lista->cmdControl[0]); // "Imprimir"
    return lista;
}

// The previews in the order they show. The program asks for each as it shows, so the last one shown
// ends on top and active; until its request is handled, the window manager may have put it under the
// one before (openbox does, for a window it does not activate on mapping).
class OrdenDeVistas : public QObject {
public:
    OrdenDeVistas() { qApp->installEventFilter(this); }
    std::vector<QPointer<q::report::VistaPrevia>> vistas;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            if (auto* v = qobject_cast<q::report::VistaPrevia*>(objeto);
                v && std::find(vistas.begin(), vistas.end(), v) == vistas.end())
                vistas.emplace_back(v);
        return false;
    }
};

class DosDeUnImprimir : public ::testing::TestWithParam<CasoDosDeUnImprimir> {};

// The operator closes the top one of the two previews one "Imprimir" showed: the other is then on
// top and active (for Qt and the window manager alike) and takes the keys; once it is closed too, the
// list that printed has them.
TEST_P(DosDeUnImprimir, TheOtherPreviewIsOnTopActiveAndTakesTheKeysThenTheListHasThem)
{
    const CasoDosDeUnImprimir& c = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    OrdenDeVistas orden;
    std::optional<Cajas> cajas;
    q::frmLista* lista = nullptr;
    if (c.lista == Lista::AutorizadasDelDia) {
        lista = imprimeDelDia(s);
    } else {
        desktop::install(nullptr); // the boxes on the screen, answered with the mouse
        cajas.emplace(s.principal.get(), QStringList{QStringLiteral("Sí")}); // "IMPRIME ORDENES MARCADAS"
        imprimeResueltas(s, "AutoAmbu", "01052024", nullptr, {705, 708});
        lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea);
    }
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(pantalla::espera([&] {
        return vistasAbiertas().size() == 2 && (!cajas || cajas->contestadas());
    })) << vistasAbiertas().size()
        << " " << (cajas ? cajas->textos.join(u'|').toStdString() : std::string());
    // Both managed by the window manager, the last one shown on top of them and active.
    ASSERT_EQ(orden.vistas.size(), 2u);
    QPointer<q::report::VistaPrevia> otra = orden.vistas[0];
    QPointer<q::report::VistaPrevia> arriba = orden.vistas[1];
    ASSERT_TRUE(otra && arriba);
    ASSERT_TRUE(pantalla::espera([&] {
        return otra && arriba && pantalla::pila().contains(otra->winId()) && pantalla::encimaYActiva(arriba);
    })) << "active on the X server: "
        << pantalla::activaX() << ", the last preview: " << (arriba ? arriba->winId() : 0)
        << ", the first: " << (otra ? otra->winId() : 0);

    std::optional<VentanaAjena> ajena;
    switch (c.cierre) {
    case Cierre::Escape:
        pantalla::teclas(QStringLiteral("Escape"));
        break;
    case Cierre::AltF4:
        pantalla::teclas(QStringLiteral("alt+F4"));
        break;
    case Cierre::CajaDeCierre:
        pantalla::pideCierre(arriba);
        break;
    case Cierre::DesdeOtroPrograma:
        ajena.emplace();
        ASSERT_TRUE(ajena->activa());
        pantalla::pideCierre(arriba);
        break;
    }
    ASSERT_TRUE(pantalla::espera([&] { return !arriba || !arriba->isVisible(); }));
    ASSERT_TRUE(otra);
    if (ajena) {
        // The other program keeps its keyboard: the program, having handled the close, asks for no
        // activation (waited for as the fault it would be).
        pantalla::asienta();
        EXPECT_FALSE(pantalla::espera([&] { return pantalla::activaX() != ajena->id(); }, 1000))
            << "taken by " << pantalla::activaX() << ", the preview: " << otra->winId();
        return;
    }
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::encimaYActiva(otra); }))
        << "active on the X server: " << pantalla::activaX() << ", the preview: " << otra->winId()
        << ", the main window: " << s.principal->winId();

    // Its keys: Escape closes it, and the list that printed has the keyboard.
    pantalla::teclas(QStringLiteral("Escape"));
    EXPECT_TRUE(pantalla::espera([&] { return !otra || !otra->isVisible(); }));
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(s.principal.get()); }));
    EXPECT_EQ(s.principal->mdiArea->activeSubWindow(), lista->parentWidget());
    EXPECT_TRUE(pantalla::espera([&] { return foco() && lista->isAncestorOf(foco()); }))
        << (foco() ? foco()->objectName().toStdString() : "none");
}

INSTANTIATE_TEST_SUITE_P(Vistas, DosDeUnImprimir, ::testing::ValuesIn(kDosDeUnImprimir),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
