// A rejected order reopened from "Pedidos Resueltos" and left with its window's "Salir": the list that
// reopened it is read again and has the keyboard, so the operator's next key acts in it at once.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "internment/frmAutInt.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QPointer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

struct Reabierta {
    const char* nombre;
    const char* boton; // the toolbar's list
    int nro;
};

const Reabierta kReabiertas[] = {
    {"Ambulatoria706", "AutoAmbu", 706},
    {"Internacion712", "Autorizados", 712},
};

// The reopened order's window, once it has loaded the order, and its "Salir".
QPushButton* salirDeReabierta(QMdiArea* area)
{
    QMdiSubWindow* sub = area->activeSubWindow();
    QWidget* w = sub && sub->isVisible() ? sub->widget() : nullptr;
    if (auto* a = qobject_cast<q::frmAutPrac*>(w); a && a->ModificaSn && a->lblMensaje->isVisible())
        return a->cmdSalir[0];
    if (auto* i = qobject_cast<q::frmAutInt*>(w); i && i->ModificaSn && i->lblMensaje->isVisible())
        return i->cmdSalir[0];
    return nullptr;
}

class SalirDeReabierta : public ::testing::TestWithParam<Reabierta> {};

TEST_P(SalirDeReabierta, TheListIsReadAgainAndTakesTheNextKey)
{
    const Reabierta& c = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("UPDATE Consumo SET estado = 18 WHERE Nro_Orden = 712"));
    desktop::install(nullptr); // the boxes on the screen
    q::frmAutPendRes* lista = nullptr;
    clicQueAbre(s.principal->Toolbar1->widgetForAction(s.principal->boton(QString::fromLatin1(c.boton))),
                QPoint(-1, -1), [&] {
                    return (lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea, 0)) != nullptr;
                });
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, kOSLocal));
    pantalla::clic(lista->cmdControl[2]); // "Buscar" reads the list
    QTreeWidgetItem* fila = esperaFilaDeOrden(lista->lista, c.nro);
    ASSERT_NE(fila, nullptr);
    lista->lista->setChecked(fila, true);

    // "Buscar" reopens it; the list waits while its window is on the screen, and "Salir" closes it.
    QPointer<QWidget> reabierta;
    QTimer guion;
    QObject::connect(&guion, &QTimer::timeout, [&] {
        QPushButton* salir = salirDeReabierta(s.principal->mdiArea);
        if (reabierta || !salir)
            return;
        reabierta = s.principal->mdiArea->activeSubWindow()->widget();
        guion.stop();
        pantalla::asienta();
        pantalla::clic(salir);
    });
    guion.start(50);
    pantalla::clic(lista->cmdControl[2]);
    // Read again: the order's row is there, no longer ticked.
    ASSERT_TRUE(pantalla::espera(
        [&] {
            if (!reabierta || reabierta->isVisible())
                return false;
            for (QTreeWidgetItem* i : q::frmLista::filas(lista->lista))
                if (q::frmLista::nroOrden(i) == c.nro)
                    return !lista->lista->isChecked(i);
            return false;
        },
        30000));
    // The list is the active window, with its keyboard (the area made none active: the first key or
    // click only made it so): Tab moves on in it at once.
    EXPECT_TRUE(pantalla::espera([&] {
        return pantalla::activaEnX(s.principal.get()) &&
               s.principal->mdiArea->activeSubWindow() == lista->parentWidget() && foco() &&
               lista->isAncestorOf(foco());
    })) << (foco() ? foco()->objectName().toStdString() : "no focus");
    QWidget* antes = foco();
    ASSERT_NE(antes, nullptr);
    pantalla::teclas(QStringLiteral("Tab"));
    EXPECT_TRUE(pantalla::espera([&] { return foco() != antes && foco() && lista->isAncestorOf(foco()); }))
        << (foco() ? foco()->objectName().toStdString() : "none");
}

INSTANTIATE_TEST_SUITE_P(Reabiertas, SalirDeReabierta, ::testing::ValuesIn(kReabiertas),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
