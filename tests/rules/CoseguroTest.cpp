// The co-payment of a line (rule levels, allowances, groups) and of an order, and the money they
// are counted in.
#include "ConReglas.h"

#include "platform/vb/Error.h"
#include "rules/Coseguro.h"

using namespace reglas;
using testreglas::ConReglas;

namespace {

// Runs on the ConReglas context, so each case only changes the beneficiary and the query.
class CoseguroLinea : public ConReglas {};

// Reading the result from the cases: the first field is the amount and the fifth follows the
// units. When the family's allowance is passed, the seventh field turns True. For 27567890, two
// units stay within it and pay 0 with False. Four units give 1 unit at 120 with True.
TEST_F(CoseguroLinea, RuleIsFoundLevelByLevelAndItsAllowanceCountsWhatTheRuleCovers)
{
    const struct {
        int documento;
        int plan;
        bool fuerza;
        const char* practica;
        int segmento;
        int cantidad;
        int edad;
        const char* resultado;
        const char* practicaFinal;
    } casos[] = {
        // The plan group's rule before the rule for any plan; plan 2's own rules, the narrowest
        // age band first.
        {20999888, 1, false, "42.01.01", 1, 1, 40, "180;False;0;0;1;True;False;0;0", "42.01.01"},
        {27234567, 2, false, "42.01.01", 1, 1, 40, "150;False;0;0;1;True;False;0;0", "42.01.01"},
        {27234567, 2, false, "42.01.01", 1, 1, 10, "100;False;0;0;1;True;False;0;0", "42.01.01"},
        // Plan 3 charges no co-payment.
        {20456789, 3, false, "42.01.01", 1, 2, 40, "0;False;0;0;2;True;False;0;0", "42.01.01"},
        // The co-payment plan, forced: only its own rule for the exact code.
        {20999888, 4, true, "42.01.01", 1, 1, 40, "50;False;0;0;1;True;False;0;0", "42.01.01"},
        // The 42.01 family, three free a month: the demo patient has used 42.01.01 x1 and 42.01.02 x2.
        {20999888, 1, false, "42.01.02", 1, 1, 40, "120;False;0;0;1;True;True;3;0", "42.01.00"},
        {20999888, 4, true, "42.01.02", 1, 2, 40, "120;False;0;0;2;True;True;3;0", "42.01.00"},
        {27567890, 2, false, "42.01.02", 1, 2, 40, "0;False;0;0;2;True;False;3;0", "42.01.00"},
        {27567890, 2, false, "42.01.02", 1, 4, 40, "120;False;0;0;1;True;True;3;0", "42.01.00"},
        // 20 per cent of the unit value 1500, at the 34 family.
        {20999888, 1, false, "34.02.01", 2, 1, 40, "300;False;0;0;1;True;False;0;0", "34.00.00"},
        // A rule of 0 stops the fallbacks; an empty one does not (35.555 is charged 35.56).
        {20999888, 1, false, "66.01.01", 3, 1, 40, "0;False;0;0;1;True;False;0;0", "66.01.01"},
        {20999888, 1, false, "66.02.11", 3, 1, 40, "35.56;False;0;0;1;True;False;0;0", "66.00.00"},
        // The segment's rule for any practice: a group of two at 75, 50 past the cap.
        {20999888, 1, false, "17.01.01", 2, 3, 40, "75;True;5;2;3;True;False;0;50", "17.00.00"},
        // 00.01.05 stops at 00.01.00: 00.00.00 is never a family.
        {20999888, 1, false, "00.01.05", 1, 1, 40, "40;False;0;0;1;True;False;0;0", "00.01.00"},
        {20999888, 1, false, "90.01.01", 5, 1, 40, "0;False;0;0;1;False;False;0;0", "90.00.00"},
    };
    // Every case runs under both separators, so amounts such as 35.56 must come out the same
    // whatever the locale.
    for (const char separador : {'.', ','}) {
        testreglas::usarLocale(separador);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.practica) + " plan " + std::to_string(c.plan) + " locale " + separador);
            beneficiario(1, c.documento, c.plan);
            ConsultaCoseguro q;
            q.ObSoc = testreglas::kObraSocial;
            q.Plan = c.plan;
            q.Practica = QString::fromLatin1(c.practica);
            q.Agencia = 1;
            q.cantidad = static_cast<qint16>(c.cantidad);
            q.FechaAut = QDate(2024, 5, 15);
            q.edad = static_cast<qint16>(c.edad);
            // The unit value that the 20 per cent rule of the 34 family turns into 300.
            q.ImportePrac = Dinero::unidades(1500);
            q.CodSegmento = static_cast<qint16>(c.segmento);
            q.FuerzaPlanSN = c.fuerza;
            EXPECT_EQ(wfncImpCos(ctx, q).texto(), QString::fromLatin1(c.resultado));
            // wfncImpCos writes back into q.Practica the code of the level where the rule was
            // found, such as "42.01.00" for the family.
            EXPECT_EQ(q.Practica, QString::fromLatin1(c.practicaFinal));
        }
    }
}

TEST_F(CoseguroLinea, SegmentAllowanceCountsEveryPracticeOfTheSegment)
{
    // Three free a year on any laboratory practice: the demo patient used 66.01.01 x3 this year.
    sql(QStringLiteral("DELETE FROM RCoseguros WHERE Cod_Practi = '66.02.11';"
                       "UPDATE RCoseguros SET Cant_Practi = 3, Periodo = 5, Coseguro = 60 WHERE Cod_Practi = '66.00.00';"
                       "UPDATE RCoseguros SET Cod_Practi = '00.00.00' WHERE Cod_Practi = '66.00.00'"));
    // The statements above remove the practice's own rule, change the 66 family rule to 3 per
    // period 5 at 60, and move it to 00.00.00. What is left is the segment's rule for any
    // practice.
    ConsultaCoseguro q;
    q.ObSoc = testreglas::kObraSocial;
    q.Plan = 1;
    q.Practica = QStringLiteral("66.02.11");
    q.cantidad = 1;
    q.FechaAut = QDate(2024, 5, 15);
    q.edad = 40;
    q.CodSegmento = 3;
    // The segment rule counts the patient's three laboratory uses this year, so the allowance is
    // spent: True, 3 and 60 charged.
    EXPECT_EQ(wfncImpCos(ctx, q).texto(), QStringLiteral("60;False;0;0;1;True;True;3;0"));
}

// One grid row as text cells; cantXCos fills both Cantidad and CantXCos in grilla.
struct Fila {
    const char* grupo;
    const char* cosOrig;
    const char* cantGrupo;
    const char* cantXCos;
    const char* sinCoseguro;
    const char* aCobrar;
    const char* tope;
    const char* coseguro; // the cell before
    const char* esperado; // the cell after
};

std::vector<FilaCoseguro> grilla(const std::vector<Fila>& filas)
{
    std::vector<FilaCoseguro> g;
    for (const Fila& f : filas) {
        FilaCoseguro x;
        x.Cantidad = QString::fromLatin1(f.cantXCos);
        x.NroGrupo = QString::fromLatin1(f.grupo);
        x.CosOrig = QString::fromLatin1(f.cosOrig);
        x.Cant_Grupo = QString::fromLatin1(f.cantGrupo);
        x.CantXCos = QString::fromLatin1(f.cantXCos);
        x.Coseguro = QString::fromLatin1(f.coseguro);
        x.SinCoseguro = QString::fromLatin1(f.sinCoseguro);
        x.CoseguroACobrar = QString::fromLatin1(f.aCobrar);
        x.CosPosTope = QString::fromLatin1(f.tope);
        g.push_back(x);
    }
    return g;
}

TEST(CoseguroOrden, GroupsAreChargedOncePerGroupSizeInGridOrder)
{
    // Four units in groups of two make two charges of 100 (200); a fifth unit on the next row
    // makes a third (300 in all). Without a group, a row is units times its amount. Row 2 is
    // waived with 120 to collect: 2 × 120 = 240. Row 4: 2 × 150.75 = 301.5. Total 841.5.
    const struct {
        const char* caso;
        std::vector<Fila> filas;
        const char* total;
    } casos[] = {
        {"three rows of a group of two", {{"5", "100", "2", "1", "0", "0", "0", "0", "100"},
                                          {"5", "100", "2", "1", "0", "0", "0", "0", "0"},
                                          {"5", "100", "2", "1", "0", "0", "0", "0", "100"}}, "200"},
        {"past the cap", {{"5", "100", "2", "1", "0", "0", "50", "0", "100"},
                          {"5", "100", "2", "1", "0", "0", "50", "0", "0"},
                          {"5", "100", "2", "1", "0", "0", "50", "0", "50"},
                          {"5", "100", "2", "1", "0", "0", "50", "0", "50"}}, "200"},
        // Four units in groups of two need two charges, not three; a fifth unit needs a third.
        {"first row of four", {{"5", "100", "2", "4", "0", "0", "0", "0", "200"},
                               {"5", "100", "2", "1", "0", "0", "0", "0", "100"}}, "300"},
        {"three units then one", {{"5", "100", "2", "3", "0", "0", "0", "0", "200"},
                                  {"5", "100", "2", "1", "0", "0", "0", "0", "0"}}, "200"},
        {"waived first row", {{"5", "100", "2", "1", "1", "0", "0", "0", "0"},
                              {"5", "100", "2", "1", "0", "0", "0", "0", "0"}}, "0"},
        {"rows without group", {{"0", "150", "0", "2", "0", "0", "0", "0", "300"},
                                {"0", "150", "0", "2", "3", "120", "0", "0", "240"},
                                {"0", "150", "0", "2", "1", "120", "0", "0", "0"},
                                {"0", "150.75", "0", "2", "0", "0", "0", "0", "301.5"}}, "841.5"},
        // Charging what is to collect: once per charge, like the plain co-payment.
        {"to collect in a group", {{"5", "100", "2", "3", "3", "80", "0", "0", "160"},
                                   {"5", "100", "2", "1", "3", "80", "0", "0", "0"},
                                   {"5", "100", "2", "1", "3", "80", "0", "0", "80"}}, "240"},
        {"empty cell", {{"5", "100", "2", "1", "0", "0", "0", "", ""},
                        {"5", "100", "2", "1", "0", "0", "0", "0", "100"}}, "100"},
        {"interleaved groups", {{"5", "100", "2", "1", "0", "0", "0", "0", "100"},
                                {"7", "60", "3", "1", "0", "0", "0", "0", "60"},
                                {"5", "100", "2", "1", "0", "0", "0", "0", "0"},
                                {"7", "60", "3", "3", "0", "0", "0", "0", "60"}}, "220"},
        {"group of size 0", {{"5", "100", "0", "1", "0", "0", "0", "0", "100"},
                             {"5", "100", "0", "4", "0", "0", "0", "0", "0"}}, "100"},
        {"empty grid", {}, "0"},
    };
    for (const char separador : {'.', ','}) {
        testreglas::usarLocale(separador);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + " locale " + separador);
            std::vector<FilaCoseguro> g = grilla(c.filas);
            // Besides the total, each row's Coseguro cell is rewritten in place, and the loop
            // below checks every one.
            EXPECT_EQ(fncCalculaCoseguro(g).texto(), QString::fromLatin1(c.total));
            for (std::size_t i = 0; i < g.size(); ++i)
                EXPECT_EQ(g[i].Coseguro, QString::fromLatin1(c.filas[i].esperado)) << "row " << i;
        }
    }
    // A plain TEST has no ConReglas destructor to restore the C locale, so it is restored here.
    QLocale::setDefault(QLocale::c());
}

TEST(CoseguroOrden, GroupNumberAboveAByteFails)
{
    // Group number 300 does not fit in a byte, and the call throws vb::Error instead of returning
    // a total.
    std::vector<FilaCoseguro> g = grilla({{"300", "100", "2", "1", "0", "0", "0", "0", ""}});
    EXPECT_THROW(fncCalculaCoseguro(g), vb::Error);
}

// 2.675 is stored as a double just below 2.675, yet it still gives 2.68. 1.004 gives "1" with no
// trailing zeros. Each text parses back to an equal value.
TEST(DineroTest, CentsRoundHalfAwayFromZeroAndTextReadsBackTheSame)
{
    const struct {
        double valor;
        const char* centavos;
    } casos[] = {{0.005, "0.01"}, {-0.005, "-0.01"}, {166.665, "166.67"}, {2.675, "2.68"},
                 {1.004, "1"},    {150.75, "150.75"}, {0, "0"},           {-12.345, "-12.35"}};
    for (const auto& c : casos) {
        const Dinero d = Dinero::desdeDouble(c.valor).centavos();
        EXPECT_EQ(d.texto(), QString::fromLatin1(c.centavos)) << c.valor;
        EXPECT_EQ(Dinero::desdeTexto(d.texto()), d);
    }
    // 55.555 times 3 is 166.665, rounded once on the product to 166.67.
    EXPECT_EQ(Dinero::productoEnCentavos(Dinero::desdeDouble(55.555), Dinero::unidades(3)).texto(),
              QStringLiteral("166.67"));
    EXPECT_EQ(Dinero::unidades(1500).porciento(Dinero::unidades(20)).texto(), QStringLiteral("300"));
}

} // namespace
