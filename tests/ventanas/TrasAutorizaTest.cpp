// A real session's "Autoriza" through the real windows: the confirmation box comes up on top and
// active over the main window and takes the operator's answer, the printed order's preview that
// follows "Sí" comes up on top and active by itself at the top left with "Imprimir" focused and takes
// the keys, and once it is closed the request window has the keyboard for the next request.
#include "Operador.h"

#include "app/Programa.h"
#include "platform/desktop/TeclasPrevias.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"
#include "ui/ListView.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

// How the operator answers the confirmation box.
struct Respuesta {
    const char* nombre;
    bool teclado; // Return on its default "Sí", or a click on "Sí"
};

const Respuesta kRespuestas[] = {{"ConReturn", true}, {"ConClicEnSi", false}};

class TrasAutoriza : public ::testing::TestWithParam<Respuesta> {};

TEST_P(TrasAutoriza, TheBoxThenThePreviewAreOnTopActiveAndTakeTheKeys)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    // A day whose free consultations the demo patient has not used up: the order is authorised at once.
    const QDateTime hoy(QDate(2025, 3, 10), QTime(10, 30));
    s.base.fijarFechaServidor(hoy);
    q::estado().gFechaServidor = hoy;
    desktop::install(nullptr); // the boxes on the screen

    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("20999888")));
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
    escribeEn(w->txtCampos[5], QStringLiteral("1"));
    pantalla::clic(w->cmdControl[0]); // "Ingresa"
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }));

    // The box, read back while it is up, then answered as the operator does.
    QString texto;
    bool cajaEncima = false;
    alMostrarse<QMessageBox>(s.principal.get(), [&](QMessageBox* m) {
        texto = m->text();
        cajaEncima = pantalla::espera([m] { return pantalla::encimaYActiva(m); });
        if (GetParam().teclado) {
            // On the screen first: a box takes no key before it shows.
            EXPECT_TRUE(pantalla::espera([] { return desktop::descartaTeclasPorMs().has_value(); }));
            pantalla::teclasSinEsperar(QStringLiteral("Return"));
        } else {
            for (QAbstractButton* b : m->buttons())
                if (b->text() == QStringLiteral("Sí"))
                    pantalla::clicSinEsperar(b);
        }
    });
    pantalla::teclas(QStringLiteral("alt+a"));

    q::report::VistaPrevia* vista = nullptr;
    ASSERT_TRUE(pantalla::espera([&] { return (vista = vistaPrevia()) != nullptr; })) << texto.toStdString();
    EXPECT_EQ(texto, QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_TRUE(cajaEncima);
    EXPECT_EQ(vista->windowTitle(), QStringLiteral("Orden de Autorización"));
    // On top and active by itself: nothing here activates it.
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::encimaYActiva(vista); }));
    EXPECT_TRUE(llegaFocoA(vista->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))));
    // At the top left, as every preview: a manager that centres a dialog asking for 0,0 does not.
    const QPoint esquina = vista->screen()->availableGeometry().topLeft();
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::marco(vista).topLeft() == esquina; }))
        << pantalla::marco(vista).x() << "," << pantalla::marco(vista).y();
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0); // stored: the request window cleared

    // Its keys: Escape closes it, and the request window takes the next document.
    const QPointer<q::report::VistaPrevia> cerrada(vista);
    pantalla::teclas(QStringLiteral("Escape"));
    ASSERT_TRUE(pantalla::espera([&] { return !cerrada || !cerrada->isVisible(); }));
    ASSERT_TRUE(llegaFocoA(w->txtCampos[3]));
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::activaEnX(w); }));
    pantalla::escribe(QStringLiteral("20999888"));
    EXPECT_TRUE(pantalla::espera([w] { return w->txtCampos[3]->text() == QStringLiteral("20999888"); }))
        << w->txtCampos[3]->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Respuestas, TrasAutoriza, ::testing::ValuesIn(kRespuestas),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
