// What a command shows after the operator answers its question comes up on top and active: the
// window that asked does not take the activation back over it.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "followup/frmLista.h"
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

// Clicks the button `texto` of the first message box shown from now on; the box's own loop handles
// the click. `visto` holds the box's text.
void contestaCaja(QObject* dueno, const QString& texto, QString& visto)
{
    auto* reloj = new QTimer(dueno);
    QObject::connect(reloj, &QTimer::timeout, dueno, [reloj, texto, &visto] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isActiveWindow())
            return;
        reloj->stop();
        reloj->deleteLater();
        visto = m->text();
        for (QAbstractButton* b : m->buttons())
            if (b->text() == texto)
                pantalla::clicSinEsperar(b);
    });
    reloj->start(20);
}

TEST(DespuesDePregunta, TheResolvedOrderPrintedAfterItsQuestionShowsItsPreviewOnTopAndActive)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    pantalla::clic(s.principal->Toolbar1->widgetForAction(s.principal->boton(QStringLiteral("AutoAmbu"))));
    auto* lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea);
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, kOSLocal));
    escribeEn(lista->txtCampos[8], QStringLiteral("01012024"));
    pantalla::clic(lista->cmdControl[2]); // "Buscar" with nothing ticked reads the list
    QTreeWidgetItem* orden = esperaFilaDeOrden(lista->lista, 706);
    ASSERT_NE(orden, nullptr) << s.desk.texts().join(u'|').toStdString();
    lista->lista->setChecked(orden, true);
    ASSERT_TRUE(lista->cmdControl[0]->isEnabled());

    desktop::install(nullptr); // the question on the screen, answered with the mouse
    QString pregunta;
    contestaCaja(lista, QStringLiteral("Sí"), pregunta);
    pantalla::clic(lista->cmdControl[0]); // "Imprimir"
    q::report::VistaPrevia* vista = nullptr;
    ASSERT_TRUE(pantalla::espera([&] { return (vista = vistaPrevia()) != nullptr; }, 15000));
    EXPECT_EQ(pregunta, QStringLiteral("IMPRIME ORDENES MARCADAS"));
    EXPECT_EQ(vista->windowTitle(), QStringLiteral("Orden de Autorización"));
    pantalla::asienta(500); // whatever the closing of the question still had queued
    EXPECT_TRUE(pantalla::espera([&] { return pantalla::encimaYActiva(vista); }));
    pantalla::asienta(300);
    EXPECT_TRUE(pantalla::encimaYActiva(vista));

    // Printed is billed: the order left the list.
    const QString os = QStringLiteral("bdOS40");
    EXPECT_EQ(
        s.base.valor(os, QStringLiteral("SELECT MIN(estado) FROM Consumo WHERE Nro_Orden = 706")).toInt(), 8);
    EXPECT_EQ(s.base.valor(os, QStringLiteral("SELECT MIN(FacturadoSN) FROM Consumo WHERE Nro_Orden = 706"))
                  .toInt(),
              1);
    for (QTreeWidgetItem* i : q::frmLista::filas(lista->lista))
        EXPECT_NE(q::frmLista::nroOrden(i), 706);
    vista->close();
}

} // namespace
