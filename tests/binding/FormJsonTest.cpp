/*
 * Checks fncFormJson, which builds a flat JSON object from the test window's controls whose Tag
 * names the requested table. Each key is the upper-cased field name and each value is the
 * control's value as a string. State shared through q::estado() is reset in TearDown, so error
 * numbers and positions do not carry from one test into the next.
 */
#include "VentanaPrueba.h"
#include "binding/Registro.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

class FormJson : public ::testing::Test {
protected:
    void TearDown() override { q::estado().reset(); }
};

TEST_F(FormJson, ThePairsFollowTheControlOrderAsTheWorkedExample)
{
    VentanaPrueba v;
    // Only the Consumo pairs are expected, so an empty table argument takes the table from the
    // window and the Otra box is left out.
    v.texto(QStringLiteral("Consumo;.Cod_Plan"), QStringLiteral("12"));
    v.texto(QStringLiteral("Otra;.Cod_Plan"), QStringLiteral("99"));
    v.opciones(QStringLiteral("Consumo;.TipoConsumo"), 3, 2);
    const QString j = q::fncFormJson(QString(), 0);
    EXPECT_EQ(j, QStringLiteral("{\"COD_PLAN\":\"12\",\"TIPOCONSUMO\":\"2\"}"));
    // Traced: {"COD_PLAN":"12" is 16 characters, ,"TIPOCONSUMO":"2" adds 18, and the closing brace
    // 1, giving 35.
    EXPECT_EQ(j.size(), 35);
}

TEST_F(FormJson, EveryKindGivesItsValueAndValuesAreEscaped)
{
    VentanaPrueba v;
    q::estado().gErrNro2 = 7;
    v.texto(QStringLiteral("consumo;.Fecha_proceso"), QStringLiteral("a \"b\" \\ c\nd"));
    v.etiqueta(QStringLiteral("Consumo;Json;.Cantidad"), QStringLiteral("3"));
    v.combo(QStringLiteral("Consumo;.Motivo"), {QStringLiteral("1 - Uno")});
    v.listaBox(QStringLiteral("Consumo;.Piso"), {QStringLiteral("4 - Cuarto")}, 0);
    v.check(QStringLiteral("Consumo;.FacturadoSN"), Qt::PartiallyChecked);
    v.opciones(QStringLiteral("Consumo;.TipoInterna"), 2);
    // The table matches consumo whatever its case. The expected text shows that a combo with
    // nothing selected gives "0", a list box gives the code before " - ", a partial check gives
    // "2", and an option group with no button chosen adds no pair.
    const QString j = q::fncFormJson(QStringLiteral("Consumo"), 0);
    EXPECT_EQ(j,
              QStringLiteral(R"({"FECHA_PROCESO":"a \"b\" \\ c\nd","CANTIDAD":"3","MOTIVO":"0","PISO":"4",)"
                             R"("FACTURADOSN":"2"})"));
    EXPECT_EQ(q::estado().gErrNro2, 0);
    const auto parsed = nlohmann::json::parse(j.toStdString());
    EXPECT_EQ(parsed["FECHA_PROCESO"], "a \"b\" \\ c\nd");
    // The control tagged for two tables is in the JSON of either.
    EXPECT_EQ(q::fncFormJson(QStringLiteral("json"), 0), QStringLiteral("{\"CANTIDAD\":\"3\"}"));
}

TEST_F(FormJson, NoTableOrNoBoundControlGivesAnEmptyText)
{
    VentanaPrueba sinTabla(QStringLiteral("Consumo"));
    sinTabla.texto(QStringLiteral("Consumo;.Cod_Plan"), QStringLiteral("12"));
    q::estado().gErrNro2 = 7;
    // A blank table, with a window Tag lacking ';', gives an empty text and leaves the error pair
    // and gPosTag untouched.
    EXPECT_EQ(q::fncFormJson(QStringLiteral("  "), 0), QString());
    EXPECT_EQ(q::estado().gErrNro2, 7);
    EXPECT_EQ(q::estado().gPosTag, 0);

    VentanaPrueba vacia;
    vacia.texto(QStringLiteral("Otra;.Cod_Plan"), QStringLiteral("12"));
    EXPECT_EQ(q::fncFormJson(QString(), 0), QString());
    // Controls exist but none for the window's table, so the second error number is 5 and the
    // field name in the text is empty.
    EXPECT_EQ(q::estado().gErrNro2, 5);
    EXPECT_TRUE(q::estado().gErrTexto2.startsWith(QStringLiteral(" Cpo:  ")));
}
