// What a command shows after the operator answers its boxes comes up on top and active: the window
// that asked does not take the activation back over it, and a preview stays above the main window
// while the boxes that follow it come and go.
#include "Operador.h"
#include "Resueltas.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmLista.h"
#include "internment/frmCierraInternacion.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;
const QString kBaseOS = QStringLiteral("bdOS40");

struct Camino {
    const char* nombre;
    // Drives the windows to the print (the boxes are answered meanwhile).
    void (*imprime)(SesionEnPantalla& s);
    QStringList botones;
    QStringList cajas;                              // the texts of the boxes answered, in order
    const char* titulo;                             // the preview's
    void (*despues)(SesionEnPantalla& s) = nullptr; // what else holds once it is shown
};

const Camino kCaminos[] = {
    // 705 is the list's only order: once printed (billed) the reload finds nothing and says so.
    {"ResueltaQueVaciaLaLista",
     [](SesionEnPantalla& s) { imprimeResueltas(s, "AutoAmbu", "10052024", nullptr, {705}); },
     {QStringLiteral("Sí"), QStringLiteral("Aceptar")},
     {QStringLiteral("IMPRIME ORDENES MARCADAS"), QStringLiteral("No existen Consumos Autorizados")},
     "Orden de Autorización"},
    // 708, listed beside 705, is billed from another place before "Imprimir": its box comes after
    // 705's preview.
    {"OtraFacturadaEnOtroPuesto",
     [](SesionEnPantalla& s) {
         imprimeResueltas(s, "AutoAmbu", "01052024", nullptr, {705, 708}, 708);
     },
     {QStringLiteral("Sí"), QStringLiteral("Aceptar")},
     {QStringLiteral("IMPRIME ORDENES MARCADAS"),
      QStringLiteral(
          "Orden 708: ya fue facturada o cambió de estado desde que se leyó la lista; no se imprime")},
     "Orden de Autorización"},
    {"InternacionResueltaQueVaciaLaLista",
     [](SesionEnPantalla& s) { imprimeResueltas(s, "Autorizados", "04052024", "04052024", {714}); },
     {QStringLiteral("Sí"), QStringLiteral("Aceptar")},
     {QStringLiteral("IMPRIME ORDENES MARCADAS"), QStringLiteral("No existen Consumos Autorizados")},
     "Orden de Autorización - Internación"},
    // The operator's last open internment closed: its voucher, then the empty list's box.
    {"AltaDeLaUltimaInternacion",
     [](SesionEnPantalla& s) {
         s.base.ejecutar(kBaseOS, QStringLiteral("UPDATE Consumo SET Fecha_Hasta = '2024-05-14 00:00:00' "
                                                 "WHERE Nro_Orden IN (702, 704)"));
         pantalla::clic(
             s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("AltasInt"))));
         auto* w = ventanaActiva<q::frmCierraInternacion>(s.principal->mdiArea);
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
         ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutPenRes->topLevelItemCount() == 1; }));
         QTreeWidgetItem* fila = w->ltwAutPenRes->topLevelItem(0);
         ASSERT_EQ(fila->text(0), QStringLiteral("714"));
         pantalla::clic(w->ltwAutPenRes->viewport(), w->ltwAutPenRes->visualItemRect(fila).center());
         ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->isEnabled(); }));
         pantalla::clic(w->cmdControl[0]); // "Imprimir"
     },
     {QStringLiteral("Aceptar")},
     {QStringLiteral("No existen Internaciones Abiertas")},
     "Orden de Autorización - Internación"},
    // The question alone comes before the preview; the reload finds other orders. Printed is billed:
    // the order left the list.
    {"ResueltaTrasSuPregunta",
     [](SesionEnPantalla& s) { imprimeResueltas(s, "AutoAmbu", "01012024", nullptr, {706}); },
     {QStringLiteral("Sí")},
     {QStringLiteral("IMPRIME ORDENES MARCADAS")},
     "Orden de Autorización",
     [](SesionEnPantalla& s) {
         EXPECT_EQ(
             s.base.valor(kBaseOS, QStringLiteral("SELECT MIN(estado) FROM Consumo WHERE Nro_Orden = 706"))
                 .toInt(),
             8);
         EXPECT_EQ(
             s.base
                 .valor(kBaseOS, QStringLiteral("SELECT MIN(FacturadoSN) FROM Consumo WHERE Nro_Orden = 706"))
                 .toInt(),
             1);
         auto* lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea);
         ASSERT_NE(lista, nullptr);
         for (QTreeWidgetItem* i : q::frmLista::filas(lista->lista))
             EXPECT_NE(q::frmLista::nroOrden(i), 706);
     }},
};

class DespuesDePregunta : public ::testing::TestWithParam<Camino> {};

TEST_P(DespuesDePregunta, ThePreviewStaysAboveTheMainWindowAndIsActiveOnceTheLastBoxIsAnswered)
{
    const Camino& c = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    desktop::install(nullptr); // the boxes on the screen, answered with the mouse
    Cajas cajas(s.principal.get(), c.botones);
    ASSERT_NO_FATAL_FAILURE(c.imprime(s));
    q::report::VistaPrevia* vista = nullptr;
    ASSERT_TRUE(pantalla::espera([&] { return (vista = vistaPrevia()) && cajas.contestadas(); }, 20000))
        << cajas.textos.join(u'|').toStdString();
    EXPECT_EQ(cajas.textos, c.cajas);
    EXPECT_EQ(vista->windowTitle(), QString::fromUtf8(c.titulo));
    // While a box after the preview was up, the preview stood above the main window.
    for (const bool encima : cajas.vistaEncima)
        EXPECT_TRUE(encima);
    pantalla::asienta(500); // whatever the closing of the last box still had queued
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::encimaYActiva(vista); }));
    pantalla::asienta(300);
    EXPECT_TRUE(pantalla::encimaYActiva(vista));
    if (c.despues)
        c.despues(s);
    vista->close();
}

INSTANTIATE_TEST_SUITE_P(Caminos, DespuesDePregunta, ::testing::ValuesIn(kCaminos),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
