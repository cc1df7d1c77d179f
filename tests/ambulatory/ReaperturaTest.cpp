// An order resolved by audit reopened in the ambulatory window, as the list of resolved orders
// opens it: the order's header, lines and auditor's note on screen, and the lines stored again
// under the order's number in place of its earlier rows.
#include "Ventana.h"

#include "binding/Combos.h"
#include "binding/Controles.h"
#include "ui/ListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using testsupport::VentanaAmbulatoria;

const QString kCatalogo = QStringLiteral("bdOS40");

// Order 730 of the plain insurer, rejected and printed (8): three lines of branch 1. Branch 2 has an
// order of its own under the same number, and a rejected order 731 that branch 1 lacks.
const QString kOrden730 = QStringLiteral(
    "INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, Cod_Agencia, NroHoja, Clase, "
    "Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan, Cod_MedEfec, Cod_MedPres, Cod_Practica, "
    "Cantidad, "
    "Fecha_Autoriza, Fecha_proceso, NivelAudi, Coseguro, CoseguroACobrar, ImporteOrig, Observa, Diagno, "
    "TipoConsumo, MInstituciones_ID, FacturadoSN) VALUES "
    "(730, 1, 8, 101, 1, 1, 0, 1, 31000002, 40, 1, 1001, 1002, '34.03.05', 1, '2024-05-09 16:45:00', "
    "'2024-05-09 00:00:00', 2, 890.5, 890.5, 8905, 'CONTROL', 'DOLOR ABDOMINAL', 1, 10, 1), "
    "(730, 1, 8, 101, 1, 1, 0, 1, 31000002, 40, 1, 1001, 1002, '66.02.11', 2, '2024-05-09 16:45:00', "
    "'2024-05-09 00:00:00', 1, 55, 55, 550, 'CONTROL', 'DOLOR ABDOMINAL', 1, 10, 1), "
    "(730, 1, 8, 101, 1, 1, 0, 1, 31000002, 40, 1, 1001, 1002, '17.01.01', 1, '2024-05-09 16:45:00', "
    "'2024-05-09 00:00:00', 1, 0, 0, 5400, 'CONTROL', 'DOLOR ABDOMINAL', 2, 10, 1), "
    "(730, 2, 0, 101, 1, 1, 0, 1, 31000003, 40, 1, 1004, 1004, '42.01.01', 1, '2024-05-02 10:00:00', "
    "'2024-05-02 00:00:00', 0, 450, 450, 4500, 'OTRA SUCURSAL', ' ', 1, 10, 0), "
    "(731, 2, 8, 101, 1, 1, 0, 1, 31000003, 40, 1, 1004, 1004, '42.01.01', 1, '2024-05-02 10:00:00', "
    "'2024-05-02 00:00:00', 0, 450, 450, 4500, 'OTRA SUCURSAL', ' ', 1, 10, 1);"
    "INSERT INTO TMensajes (Nro_Orden, Cod_Sucursal, Mensaje_Auditor2) VALUES "
    "(730, 1, 'FALTA INDICACION MEDICA'), (730, 2, 'NOTA DE OTRA SUCURSAL');");

class Reapertura : public ::testing::Test {
protected:
    explicit Reapertura(int nroIngreso = 1001) : v(nroIngreso) { v.base.ejecutar(kCatalogo, kOrden730); }

    // Opens the window as the list of resolved orders does, and lets the deferred start run.
    q::frmAutPrac* reabre(int nroOrden, int obraSocial = 40)
    {
        auto* w = qobject_cast<q::frmAutPrac*>(v.principal->muestraVentana(
            QStringLiteral("frmAutPrac"),
            {{"ModificaSn", true}, {"NroOrden", nroOrden}, {"ObraSoc", obraSocial}}));
        if (w)
            VentanaAmbulatoria::espera(w);
        return w;
    }

    QVariant valor(const QString& sql) { return v.base.valor(kCatalogo, sql); }

    static QStringList columna(const q::frmAutPrac* w, int col)
    {
        QStringList r;
        for (int i = 0; i < w->ltwAutorizacion->topLevelItemCount(); ++i)
            r << w->ltwAutorizacion->topLevelItem(i)->text(col);
        return r;
    }

    VentanaAmbulatoria v;
};

// Under a "." and a "," decimal locale: the amounts shown in the grid go back to the database intact.
class ReaperturaEnLocale : public Reapertura, public ::testing::WithParamInterface<char> {
protected:
    ReaperturaEnLocale()
    {
        QLocale::setDefault(GetParam() == ',' ? QLocale(QLocale::Spanish, QLocale::Argentina) : QLocale::c());
    }
    ~ReaperturaEnLocale() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ReaperturaEnLocale, ShowsTheOrderOfItsBranchAndStoresItAgainInPlaceOfItsRows)
{
    const int id =
        valor(
            QStringLiteral("SELECT MIN(Consumo_ID) FROM Consumo WHERE Nro_Orden = 730 AND Cod_Sucursal = 1"))
            .toInt();
    q::frmAutPrac* w = reabre(730);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ModificaSn);
    EXPECT_EQ(q::fncCodCombo(w->CboOS), QStringLiteral("40"));
    EXPECT_EQ(q::tagDe(w), QStringLiteral("Consumo;%1").arg(id));

    // The header: the order's beneficiary and physicians (not the operator's own registration).
    EXPECT_EQ(w->txtCampos[6]->text(), QStringLiteral("730"));
    EXPECT_EQ(w->txtCampos[3]->text(), QStringLiteral("31000002"));
    EXPECT_EQ(w->lblDatos[3]->text(), QStringLiteral("QUINTEROS PABLO"));
    EXPECT_EQ(w->txtCampos[0]->text(), QStringLiteral("1001"));
    EXPECT_EQ(w->lblDatos[0]->text(), QStringLiteral("GARCIA ALBERTO"));
    EXPECT_EQ(w->txtCampos[1]->text(), QStringLiteral("1002"));
    EXPECT_EQ(w->lblDatos[1]->text(), QStringLiteral("GARCIA BEATRIZ"));
    EXPECT_EQ(w->txtCampos[40]->text(), QStringLiteral("DOLOR ABDOMINAL"));
    // The entry line is left empty for new lines.
    EXPECT_TRUE(w->txtCampos[4]->text().isEmpty());
    EXPECT_TRUE(w->lblDatos[4]->text().isEmpty());

    // The lines of branch 1 only, in their order, and the auditor's note of that branch.
    EXPECT_EQ(columna(w, 2), (QStringList{"34.03.05", "66.02.11", "17.01.01"}));
    EXPECT_EQ(columna(w, 3), (QStringList{"ECOGRAFIA ABDOMINAL", "GLUCEMIA", "ELECTROCARDIOGRAMA"}));
    EXPECT_EQ(columna(w, 4), (QStringList{"1", "2", "1"}));
    EXPECT_EQ(w->lblMensaje->text(), QStringLiteral("FALTA INDICACION MEDICA"));
    EXPECT_TRUE(w->lblMensaje->isVisible());
    EXPECT_TRUE(w->lbltitMensaje->isVisible());
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();

    const QVariant contador = valor(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1"));
    v.desk.answer(desktop::vbYes);
    w->cmdAutoriza->click();
    ASSERT_EQ(v.desk.messages().size(), 1u) << v.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(v.desk.messages()[0].text, QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0); // stored: the window is cleared

    // The same three lines, once each, pending audit at level 3 under the same number; the values the
    // lines had went back as they were; branch 2's order and the counter untouched.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = 730 AND Cod_Sucursal = 1")), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = 730 AND Cod_Sucursal = 1 "
                                   "AND estado = 9 AND Consumo_ID > %1")
                        .arg(id + 3)),
              3);
    EXPECT_EQ(
        valor(QStringLiteral(
                  "SELECT GROUP_CONCAT(Cod_Practica || ':' || Cantidad || ':' || Coseguro || ':' || "
                  "ImporteOrig || ':' || NivelAudi || ':' || TipoConsumo || ':' || Nro_Documento || ':' || "
                  "Cod_MedEfec || ':' || Cod_MedPres || ':' || Fecha_Autoriza, '|') FROM "
                  "(SELECT * FROM Consumo WHERE Nro_Orden = 730 AND Cod_Sucursal = 1 ORDER BY Consumo_ID)"))
            .toString(),
        QStringLiteral("34.03.05:1:890.5:8905:3:1:31000002:1001:1002:2024-05-09 16:45:00|"
                       "66.02.11:2:55:550:3:1:31000002:1001:1002:2024-05-09 16:45:00|"
                       "17.01.01:1:0:5400:3:2:31000002:1001:1002:2024-05-09 16:45:00"));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT COUNT(*) FROM Consumo WHERE Nro_Orden = 730 AND Cod_Sucursal = 2 AND estado = 0")),
              1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1")), contador);
}

INSTANTIATE_TEST_SUITE_P(Separador, ReaperturaEnLocale, ::testing::Values('.', ','),
                         [](const auto& i) { return std::string(i.param == ',' ? "Coma" : "Punto"); });

TEST_F(Reapertura, AnOrderWithoutANoteShowsOneBlank)
{
    q::frmAutPrac* w = reabre(706);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(columna(w, 2), QStringList{"34.02.01"});
    EXPECT_EQ(w->lblMensaje->text(), QStringLiteral("NO CORRESPONDE POR CARENCIA"));
    w->cmdSalir_Click(0);
    v.base.ejecutar(kCatalogo, QStringLiteral("DELETE FROM TMensajes WHERE Nro_Orden = 706"));
    w = reabre(706);
    ASSERT_EQ(columna(w, 2), QStringList{"34.02.01"});
    EXPECT_EQ(w->lblMensaje->text(), QStringLiteral(" "));
    EXPECT_TRUE(w->lbltitMensaje->isVisible());
}

// What the window is left with when there is nothing it may load: an empty request in modification
// mode, which submits as a new order.
struct SinCarga {
    const char* caso;
    int nroIngreso;
    int nroOrden;
    int obraSocial;
    bool eligeObraSocial;
};

class ReaperturaSinCarga : public Reapertura, public ::testing::WithParamInterface<SinCarga> {
protected:
    ReaperturaSinCarga() : Reapertura(GetParam().nroIngreso) {}
};

TEST_P(ReaperturaSinCarga, LeavesAnEmptyRequest)
{
    const SinCarga& c = GetParam();
    q::frmAutPrac* w = reabre(c.nroOrden, c.obraSocial);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ModificaSn);
    EXPECT_EQ(w->obraSocial().elegida, c.eligeObraSocial);
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0);
    EXPECT_TRUE(w->txtCampos[6]->text().isEmpty());
    EXPECT_TRUE(w->txtCampos[3]->text().isEmpty());
    EXPECT_EQ(q::tagDe(w), QStringLiteral("Consumo;0"));
    EXPECT_TRUE(v.desk.messages().empty()) << v.desk.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, ReaperturaSinCarga,
                         ::testing::Values(SinCarga{"NumberWithoutRows", 1001, 99999, 40, true},
                                           // Only branch 2 has an order 731: not the operator's, whose rows
                                           // the store would replace.
                                           SinCarga{"NumberOfAnotherBranchOnly", 1001, 731, 40, true},
                                           // Operator 2 may not use insurer 20: its database is not read.
                                           SinCarga{"InsurerTheOperatorMayNotUse", 1002, 706, 20, false}),
                         [](const auto& i) { return std::string(i.param.caso); });

TEST_F(Reapertura, AFailedReadIsShownAndLoadsNothing)
{
    v.base.ejecutar(kCatalogo, QStringLiteral("DROP TABLE TMensajes"));
    q::frmAutPrac* w = reabre(730);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(v.desk.messages().size(), 1u);
    EXPECT_EQ(v.desk.messages()[0].title, QStringLiteral("Error en Carga"));
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0);
    EXPECT_TRUE(w->txtCampos[6]->text().isEmpty());
    EXPECT_TRUE(w->txtCampos[3]->text().isEmpty());
}

} // namespace
