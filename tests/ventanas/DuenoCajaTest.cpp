// A box stands over the window the operator is in, for the window manager too (WM_TRANSIENT_FOR):
// the main window or a preview, also in the moment between one window going and the next being
// active, when Qt holds none active. A box of no window is declared over Qt's hidden leader window,
// and gets an entry of its own in the task bar. Answered, it gives the keyboard back to that window.
#include "Operador.h"

#include "app/Programa.h"
#include "orders/DisenosOrden.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/TeclasPrevias.h"
#include "platform/report/VistaPrevia.h"
#include "startup/frmEsperando.h"
#include "support/Espera.h"
#include "support/Pantalla.h"

#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// Where the operator is when the box comes.
enum class Antes {
    Principal,       // the main window, active
    Vista,           // a preview over it, active
    TrasEspera,      // a wait window over the main window, closed at once
    TrasCerrarVista, // the active preview closed at once
};

struct Caso {
    const char* nombre;
    Antes antes;
    bool sobreVista; // stands over the preview, else over the main window
};

const Caso kCasos[] = {
    {"SobreLaPrincipal", Antes::Principal, false},
    {"SobreLaVista", Antes::Vista, true},
    {"TrasUnaEspera", Antes::TrasEspera, false},
    {"TrasCerrarseLaVista", Antes::TrasCerrarVista, false},
};

class DuenoDeCaja : public ::testing::TestWithParam<Caso> {};

TEST_P(DuenoDeCaja, StandsOverTheWindowTheOperatorIsInAndGivesItTheKeyboardBack)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    desktop::install(nullptr); // the boxes on the screen
    const Caso& caso = GetParam();
    QPointer<q::report::VistaPrevia> vista;
    if (caso.antes == Antes::Vista || caso.antes == Antes::TrasCerrarVista) {
        vista = new q::report::VistaPrevia(q::report::maquetar(q::drInfAutorizacion(), {q::report::Grupo{}}),
                                           s.principal.get());
        vista->abre();
        ASSERT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(vista); }));
    } else {
        ASSERT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(s.principal.get()); }));
    }
    QWidget* dueno = caso.sobreVista ? static_cast<QWidget*>(vista.data()) : s.principal.get();

    quint64 transitoria = 0;
    bool encima = false;
    alMostrarse<QMessageBox>(s.principal.get(), [&](QMessageBox* m) {
        QApplication::sync();
        transitoria = pantalla::duenoX(m->winId());
        encima = pantalla::espera([m] { return pantalla::encimaYActiva(m); });
        EXPECT_TRUE(pantalla::espera([] { return desktop::descartaTeclasPorMs().has_value(); }));
        pantalla::teclasSinEsperar(QStringLiteral("Return"));
    });
    if (caso.antes == Antes::TrasEspera) {
        q::frmEsperando::mostrar(s.principal.get());
        q::frmEsperando::cerrar();
    } else if (caso.antes == Antes::TrasCerrarVista) {
        vista->close();
    }
    desktop::msgBox(QStringLiteral("Esta Práctica necesita ser Auditada en Nivel 1"), desktop::Buttons::OK,
                    desktop::Icon::Critical, QStringLiteral("Requiere de Auditoría"));

    EXPECT_EQ(transitoria, quint64(dueno->winId())) << std::hex << transitoria;
    EXPECT_TRUE(encima);
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(dueno); }));
    // The keys go on where they went: Escape closes the preview and the main window has them.
    if (caso.sobreVista) {
        pantalla::teclas(QStringLiteral("Escape"));
        EXPECT_TRUE(pantalla::espera([&] { return vista.isNull() || !vista->isVisible(); }));
        EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(s.principal.get()); }));
    }
    delete vista.data();
}

INSTANTIATE_TEST_SUITE_P(Duenos, DuenoDeCaja, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
