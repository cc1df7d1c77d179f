// The ambulatory window as the operator meets it: its opening in both modes, the new-order defaults,
// the field events, clearing and closing.
#include "Ventana.h"
#include "binding/Controles.h"
#include "ui/ListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testsupport::VentanaAmbulatoria;

TEST(frmAutPracVentana, OpensFromTheMainWindowInBothModes)
{
    VentanaAmbulatoria v;
    q::frmAutPrac* w = v.abre(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ambulatorias"));
    EXPECT_EQ(w->NoConvSN, QStringLiteral("N"));
    EXPECT_FALSE(w->ModificaSn);
    EXPECT_EQ(w->lblTitulo->text(), QStringLiteral("Solicitud  Autorización de Prácticas Ambulatorias"));
    EXPECT_GT(w->CboOS->count(), 1);
    EXPECT_EQ(w->CboOS->currentIndex(), -1);
    // The grid's columns come from the template query on the insurer's database, tagged from the fields.
    EXPECT_EQ(w->ltwAutorizacion->columnCount(), 0);
    VentanaAmbulatoria::elige(w, 3);
    ASSERT_EQ(w->ltwAutorizacion->columnCount(), 41);
    EXPECT_EQ(w->ltwAutorizacion->columnTag(2), QStringLiteral("Consumo;Json;.Cod_Practica"));
    EXPECT_EQ(w->ltwAutorizacion->columnTag(7), QStringLiteral("con;.Tramos"));
    EXPECT_EQ(w->ltwAutorizacion->columnTag(15), QString());
    EXPECT_EQ(w->ltwAutorizacion->columnTag(39), QStringLiteral("json;.CodPracOb"));
    // New-order defaults.
    const q::Operador& op = q::estado().OperadorSesion;
    EXPECT_EQ(w->txtCampos[7]->text(), testsupport::BaseDemo::fechaServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(w->txtCampos[27]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtCampos[26]->text(), QString::number(op.gSucursal));
    EXPECT_EQ(w->txtoperador->text(), QString::number(op.gOperadoresID));
    EXPECT_FALSE(w->lblMensaje->isVisible());

    // "&No Convenidas": the entry closes the open window and opens it again, filtered on insurer 0.
    q::frmAutPrac* nc = v.abre(2);
    ASSERT_EQ(nc, w);
    EXPECT_EQ(nc->NoConvSN, QStringLiteral("S"));
    EXPECT_EQ(nc->lblTitulo->text(), QStringLiteral("Solicitud  Autorización de Prácticas NO Convenidas"));
    ASSERT_EQ(nc->CboOS->count(), 1);
    // A single insurer is chosen during the load.
    EXPECT_EQ(nc->CboOS->currentIndex(), 0);
    EXPECT_TRUE(nc->obraSocial().elegida);
    EXPECT_EQ(nc->txtCampos[2]->text(), QStringLiteral("0"));
}
