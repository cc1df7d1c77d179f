/*
 * Tests the routines that read control and form tags, cut the code out of a combo item, read
 * leading numbers, and convert a control's text to a database value. A control tag names its table
 * before a semicolon and its field after a "."; a form tag gives a table and a numeric id.
 * conversionTipoCampo picks the conversion by the field's ADO type code and reports failures as
 * vb::Error 6 (overflow) or 13 (type mismatch). Money text must match vb::Format and still be
 * written with a point under a comma-decimal locale.
 */
#include "binding/Etiquetas.h"
#include "binding/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <tuple>

#include <QLocale>
#include <gtest/gtest.h>

using namespace q;

// The table followed by ";" may appear anywhere in the tag, in any case ("XConsumo;" binds
// "Consumo"). "Con" fails because "Con;" is absent, "Consumo.Campo" fails for lack of a semicolon,
// and "con;Discapacidad" fails although it contains "con;".
TEST(TagCampo, BindsBySubstringOfTableAndSemicolonIgnoringCase)
{
    struct Caso {
        const char* tag;
        const char* tabla;
        bool ligado;
    } casos[] = {
        {"Consumo;.Cod_Practica", "Consumo", true}, {"consumo;.Fecha_proceso", "CONSUMO", true},
        {"Consumo;Json;.Cantidad", "Json", true},   {"Consumo;Json;.Cantidad", "consumo", true},
        {"XConsumo;.F", "Consumo", true},           {"Consumo;Json;.Cantidad", "Con", false},
        {"con;Discapacidad", "con", false},         {"", "Consumo", false},
        {"Consumo.Campo", "Consumo", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tagLigado(QString::fromUtf8(c.tag), QString::fromUtf8(c.tabla)), c.ligado)
            << c.tag << " " << c.tabla;
    // The field name is the text after the ".", without the tables before it.
    EXPECT_EQ(campoDeTag(QStringLiteral("Consumo;Json;.Cantidad")), QStringLiteral("Cantidad"));
}

TEST(TagFormulario, TableBeforeTheFirstSemicolonAndLeadingNumberAsId)
{
    // The table is the text before the first semicolon, the id is the number that leads the next
    // part, and clave() appends "_ID".
    const auto t = leeTagFormulario(QStringLiteral("Consumo;17"));
    EXPECT_TRUE(t.ligado());
    EXPECT_EQ(t.tabla, QStringLiteral("Consumo"));
    EXPECT_EQ(t.id, 17);
    EXPECT_EQ(t.clave(), QStringLiteral("Consumo_ID"));
    // A part that does not start with a number gives id 0.
    EXPECT_EQ(leeTagFormulario(QStringLiteral("Consumo;abc")).id, 0);
    // The table keeps its trailing space here, yet clave() below gives "Consumo_ID" without it.
    EXPECT_EQ(leeTagFormulario(QStringLiteral("Consumo ;12x;3")).tabla, QStringLiteral("Consumo "));
    EXPECT_EQ(leeTagFormulario(QStringLiteral("Consumo ;12x;3")).clave(), QStringLiteral("Consumo_ID"));
    // Without a semicolon the tag is unbound and posTag stays 0.
    EXPECT_FALSE(leeTagFormulario(QStringLiteral("Consumo")).ligado());
    EXPECT_EQ(leeTagFormulario(QStringLiteral("Consumo")).posTag, 0);
}

TEST(ItemCombo, EachRoutineCutsTheCodeItsOwnWay)
{
    // Four routines cut the same item differently: escritor, lista, cargador and busqueda name the
    // expected result of each.
    struct Caso {
        const char* item;
        const char *escritor, *lista, *cargador, *busqueda;
    } casos[] = {
        {"12 - Clínica", "12", "12", "12", "12"},
        {"10 - Alta-Baja", "10", "10", "10", "10"},
        {"-3 - Otra", "-3", "", "-3", ""},
        {"", "0", "0", "", ""},
        {"X", "0", "0", "", ""},
        {"AB", "0", "0", "", ""},
        {"7-Siete", "7", "7", "", "7"},
    };
    // "-3 - Otra" keeps "-3" only for the writer and loader. Short or code-less items give "0" for
    // the writer and list but "" for the loader and search. "7-Siete", having no spaces, defeats
    // only the loader.
    for (const auto& c : casos) {
        const QString item = QString::fromUtf8(c.item);
        EXPECT_EQ(codigoEscritor(item), QString::fromUtf8(c.escritor)) << c.item;
        EXPECT_EQ(codigoListaEscritor(item), QString::fromUtf8(c.lista)) << c.item;
        EXPECT_EQ(codigoCargador(item), QString::fromUtf8(c.cargador)) << c.item;
        EXPECT_EQ(codigoBusqueda(item), QString::fromUtf8(c.busqueda)) << c.item;
    }
}

TEST(LeadingNumber, ReadsThePrefixThatIsANumber)
{
    struct Caso {
        const char* texto;
        double valor;
    } casos[] = {{"12abc", 12}, {"1,5", 1},         {"1 2", 12}, {" -3.5e2x", -350}, {"", 0},
                 {"abc", 0},    {"\t4\n.25", 4.25}, {"1e", 1},   {"+7", 7},          {".5", 0.5}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(val(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

namespace {
// Sets the default locale to one that writes a decimal comma for its scope, then restores the C
// locale, not whatever default was set before.
struct LocaleComa {
    LocaleComa() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    ~LocaleComa() { QLocale::setDefault(QLocale::c()); }
};
} // namespace

TEST(ConversionTipoCampo, ByAdoTypeOfTheField)
{
    // The codes are ADO field types. For 200, empty text stays "" and only spaces are trimmed, so
    // tabs and newlines survive. For 129 and 202, empty text becomes " ", and 202 keeps the
    // spaces. For 2 and 131, empty becomes 0, and for 7 and 135, empty or unreadable dates become
    // null. For 2 and 3, halves round to even ("2.5" to 2, "3.5" to 4). Type 6 keeps four
    // decimals, and 131 gives a string with trailing zeros dropped.
    const auto tb = TipoControl::TextBox, lb = TipoControl::Label;
    const QVariant nulo;
    struct Caso {
        TipoControl tipo;
        const char* contenido;
        int ado;
        QVariant esperado;
    } casos[] = {
        {tb, "", 200, QStringLiteral("")},
        {tb, "", 129, QStringLiteral(" ")},
        {tb, "", 202, QStringLiteral(" ")},
        {tb, "", 2, 0},
        {tb, "", 7, nulo},
        {tb, "", 135, nulo},
        {tb, "  ab  ", 200, QStringLiteral("ab")},
        {tb, " \ta b\n ", 200, QStringLiteral("\ta b\n")},
        {tb, "  ab  ", 202, QStringLiteral("  ab  ")},
        {tb, "2.5", 2, 2},
        {tb, "3.5", 3, 4},
        {tb, "12abc", 3, 12},
        {tb, "255", 17, 255},
        {tb, "1.25", 5, 1.25},
        {tb, "1.23456", 6, 1.2346},
        {tb, "", 131, 0},
        {tb, "12.50", 131, QStringLiteral("12.5")},
        {tb, "31/01/2024", 7, QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {lb, "31/01/2024 10:20:30", 135, QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30))},
        {tb, "no es fecha", 7, nulo},
    };
    for (const auto& c : casos) {
        const QVariant v = conversionTipoCampo(c.tipo, QString::fromUtf8(c.contenido), c.ado);
        // A null expectation checks only that the result is null too. Doubles are compared with
        // tolerance, and any other value exactly.
        EXPECT_EQ(v.isNull(), c.esperado.isNull()) << c.contenido << " " << c.ado;
        if (!c.esperado.isNull()) {
            if (c.esperado.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble()) << c.contenido << " " << c.ado;
            else
                EXPECT_EQ(v, c.esperado) << c.contenido << " " << c.ado;
        }
    }
}

TEST(ConversionTipoCampo, OutOfRangeAndRefusedTextsFail)
{
    // Returns the vb::Error number thrown, or 0 when the conversion succeeds.
    auto numero = [](const char* t, int ado, TipoControl k = TipoControl::TextBox) {
        try {
            conversionTipoCampo(k, QString::fromUtf8(t), ado);
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    };
    // Values beyond the type's range give error 6, while text that cannot be read gives 13.
    EXPECT_EQ(numero("40000", 2), 6);
    EXPECT_EQ(numero("-1", 17), 6);
    EXPECT_EQ(numero("3000000000", 3), 6);
    EXPECT_EQ(numero("abc", 131), 13);
    EXPECT_EQ(numero("no es fecha", 135, TipoControl::Label), 13);
    // A code becomes an integer for type 3 and stays text for 200, and a non-numeric code for an
    // integer field throws.
    EXPECT_EQ(codigoComoCampo(QStringLiteral("0"), 3), QVariant(0));
    EXPECT_EQ(codigoComoCampo(QStringLiteral("0"), 200), QVariant(QStringLiteral("0")));
    EXPECT_THROW(codigoComoCampo(QStringLiteral("AB"), 3), vb::Error);
}

TEST(ShownNumbers, ReadBackWithTheirDecimalsUnderBothLocales)
{
    // Under the C locale the comma ends the number, so "1,50" reads as 1.
    EXPECT_DOUBLE_EQ(valMostrado(QStringLiteral("1,50")), 1.0);
    EXPECT_EQ(formatoMoneda(1.5, 2, 5), QStringLiteral("1.50"));
    EXPECT_EQ(formatoMoneda(1.23456, 2, 5), QStringLiteral("1.23456"));
    EXPECT_EQ(formatoMoneda(1.23456, 2, 2), QStringLiteral("1.23"));
    // Halves round away from zero for both signs, and 9.999 carries into "10.00". The second and
    // third arguments are the least and most decimals, so 1.5 is padded to two and 1.23456 keeps
    // five.
    EXPECT_EQ(formatoMoneda(2.345, 2, 2), QStringLiteral("2.35"));
    EXPECT_EQ(formatoMoneda(-2.345, 2, 2), QStringLiteral("-2.35"));
    EXPECT_EQ(formatoMoneda(9.999, 2, 2), QStringLiteral("10.00"));
    EXPECT_EQ(textoRegional(1.5), QStringLiteral("1.5"));
    // From here on the default locale writes a comma. The writers still use a point, while
    // valMostrado and conversionTipoCampo accept either separator.
    LocaleComa coma;
    EXPECT_EQ(formatoMoneda(1.5, 2, 5), QStringLiteral("1.50"));
    EXPECT_EQ(textoRegional(1.5), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(valMostrado(QStringLiteral("1,50")), 1.5);
    EXPECT_DOUBLE_EQ(valMostrado(QStringLiteral("1.50")), 1.5);
    EXPECT_DOUBLE_EQ(conversionTipoCampo(TipoControl::TextBox, QStringLiteral("1234,56"), 6).toDouble(),
                     1234.56);
    EXPECT_EQ(conversionTipoCampo(TipoControl::TextBox, QStringLiteral("12,5"), 131),
              QVariant(QStringLiteral("12.5")));
}

TEST(ShownNumbers, MoneyAsTheRuntimesFormatWritesIt)
{
    // The values sit on rounding halves, on sums that binary doubles cannot hold exactly, and on
    // large magnitudes. Each must come out exactly as vb::Format writes it with "0.00###" for 2 to
    // 5 decimals and with "0.00" for exactly 2.
    for (double d : {0.0, 1.5, 1.23456, 2.345, 1.005, 9.999, 0.125, 1234.565, 1e12 + 0.005, 0.1 + 0.2,
                     99999.995, -2.345, 7.0, 123456789.12345})
        for (auto [mn, mx, patron] : {std::tuple{2, 5, "0.00###"}, std::tuple{2, 2, "0.00"}})
            EXPECT_EQ(formatoMoneda(d, mn, mx), vb::Format(d, QString::fromLatin1(patron)))
                << d << " " << patron;
}
