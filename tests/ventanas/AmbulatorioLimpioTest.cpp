// The ambulatory window shows nothing that no longer holds: a practice box emptied after a line is
// stored loses its description, a line refused for its waiting period leaves no co-payment caption,
// and no wait box stands over the waiting-period question.
#include "MiraMensajes.h"
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "startup/frmEsperando.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// The insurer picked in the combo and passed as ObraSoc; its rows are in the database "bdOS40"
// that the tests write to directly.
constexpr int kOSLocal = 40;

class AmbulatorioLimpio : public ::testing::Test {
protected:
    ~AmbulatorioLimpio() override
    {
        // A request left on screen is let go.
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }
    // Every message text so far, joined with '|', printed beside a failed assertion so the boxes
    // shown can be read.
    QString mensajes() const { return s.desk.texts().join(u'|'); }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_F(AmbulatorioLimpio, ALineOfAReopenedOrderStoredWithModificaLeavesNoDescriptionBesideTheEmptyPractice)
{
    // Order 730, with a single line for practice 66.02.11, so that reopening it puts exactly one
    // row in the grid.
    s.base.ejecutar(
        QStringLiteral("bdOS40"),
        QStringLiteral(
            "INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Cod_Agencia, NroHoja, "
            "Clase, Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan, Cod_MedEfec, Cod_MedPres, "
            "Cod_Practica, Cantidad, Fecha_Autoriza, Fecha_proceso, NivelAudi, Coseguro, "
            "CoseguroACobrar, ImporteOrig, Observa, Diagno, TipoConsumo, MInstituciones_ID, "
            "FacturadoSN) VALUES (730, 1, 8, 101, 1, 1, 0, 1, 31000002, 40, 1, 1002, 1002, '66.02.11', "
            "2, '2024-05-09 16:45:00', '2024-05-09 00:00:00', 1, 55, 55, 550, 'CONTROL', "
            "'DOLOR ABDOMINAL', 1, 10, 1)"));
    auto* w = qobject_cast<q::frmAutPrac*>(s.principal->muestraVentana(
        QStringLiteral("frmAutPrac"), {{"ModificaSn", true}, {"NroOrden", 730}, {"ObraSoc", kOSLocal}}));
    ASSERT_NE(w, nullptr);
    // Reopening fills the grid after the window is shown, so the test waits for the row rather
    // than reading it at once.
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }));

    const QRect fila = w->ltwAutorizacion->visualItemRect(w->ltwAutorizacion->topLevelItem(0));
    // A click 30 pixels into the row selects that line, which turns the first button into
    // "&Modifica".
    pantalla::clic(w->ltwAutorizacion->viewport(), QPoint(fila.left() + 30, fila.center().y()));
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Modifica"); }))
        << mensajes().toStdString();
    ASSERT_EQ(w->lblDatos[4]->text(), QStringLiteral("GLUCEMIA"));
    // "Modifica" stores the line in place: the button returns to "&Ingresa" and the grid still
    // holds one row, while the practice box and its name label must both be empty.
    pantalla::clic(w->cmdControl[0]);
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Ingresa"); }))
        << mensajes().toStdString();
    EXPECT_EQ(w->txtCampos[4]->text(), QString());
    EXPECT_EQ(w->lblDatos[4]->text(), QString());
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 1);
}

TEST_F(AmbulatorioLimpio, APracticeInItsWaitingPeriodIsAskedAboutWithNoWaitBoxAndLeavesNoCoPaymentCaption)
{
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // Within a waiting period of her own for blood sugar tests, which carry a co-payment.
    s.base.ejecutar(
        QStringLiteral("bdOS40"),
        QStringLiteral("INSERT INTO RPlanCaren (Cod_Carencia, ID_TPlanes, Tipo_Documento, Nro_Documento, "
                       "CantDias) VALUES (3, 0, 1, 28100010, 180)"));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("28100010"))) << mensajes().toStdString();
    ASSERT_EQ(w->LblCoseguro->text(), QString());
    s.desk.clear();

    // esperaEncima starts true, so the check below passes only if the callback ran and found no
    // visible wait box.
    bool preguntada = false;
    bool esperaEncima = true;
    // Runs as each message box is shown. For the waiting-period question it records that the
    // question was asked and whether a frmEsperando was visible at that moment.
    MiraMensajes mira([&](const desktop::Message& m) {
        if (m.title != QLatin1String("Control de Carencias"))
            return;
        preguntada = true;
        const q::frmEsperando* espera = q::frmEsperando::actual();
        esperaEncima = espera && espera->isVisible();
    });
    // The queued yes answers the waiting-period question; the line is still refused, so the grid
    // stays empty and the practice box is cleared.
    s.desk.answer(desktop::vbYes);
    escribeEn(w->txtCampos[4], QStringLiteral("66.02.11"));
    pantalla::clic(w->cmdControl[0]);
    ASSERT_TRUE(pantalla::espera([&] { return preguntada && w->txtCampos[4]->text().isEmpty(); }))
        << mensajes().toStdString();
    pantalla::asienta();
    EXPECT_FALSE(esperaEncima);
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0);
    // A refused line must leave no co-payment caption, even though blood sugar tests carry one.
    EXPECT_EQ(w->LblCoseguro->text(), QString());
    EXPECT_EQ(w->lblDatos[4]->text(), QString());
}

} // namespace
