// The decision on a practice line over the demo tables: answer, line state, audit level, value and
// co-payment boxes, captions and the order total; and a rule that cannot read its tables.
#include "ConReglas.h"

#include "platform/desktop/ScriptedDesktop.h"
#include "rules/Decision.h"

using namespace reglas;
using testreglas::ConReglas;

namespace {

// A practice as the four code cells of a line: dotted code, digits-only code, segment and on-line
// segment.
struct Practica {
    const char* codigo;
    const char* codNum;
    const char* segmento;
    const char* segmentoOL;
};

constexpr Practica kConsulta{"42.01.01", "420101", "1", "1"};
constexpr Practica kEspecialista{"42.01.02", "420102", "1", "1"};
constexpr Practica kRadiografia{"34.02.01", "340201", "2", "2"};
constexpr Practica kHemograma{"66.01.01", "660101", "3", "3"};
constexpr Practica kAudiometria{"24.01.02", "240102", "6", "6"};
constexpr Practica kElectro{"17.01.01", "170101", "2", "2"};

// Parametrised by decimal separator: the constructor sets the locale and the ConReglas destructor
// puts back the C locale.
class DecisionPractica : public ConReglas, public ::testing::WithParamInterface<char> {
protected:
    DecisionPractica() { testreglas::usarLocale(GetParam()); }

    // Touches only the practice cells and the quantity, so the beneficiary set by beneficiario
    // stays.
    void practica(const Practica& p, int cantidad)
    {
        ctx.linea.Cod_Practica = QString::fromLatin1(p.codigo);
        ctx.linea.Cod_Practi = QString::fromLatin1(p.codNum);
        ctx.linea.Cod_Segmento = QString::fromLatin1(p.segmento);
        ctx.linea.CodSegAutOL = QString::fromLatin1(p.segmentoOL);
        ctx.linea.Cantidad = QString::number(cantidad);
    }

    // Holds the messages shown during a decision and the answers queued for its questions.
    desktop::ScriptedDesktop escritorio;
};

// In refused cases (99) the amount, co-payment, units and caption are expected empty.
struct Esperado {
    int resultado;
    const char* estado;
    const char* nivel;
    const char* importe;
    const char* coseguro;
    const char* cantXCos;
    const char* caption;
};

// Besides the expected cells, a good decision must name no failed rule.
void comprobar(const ContextoPractica& ctx, const Decision& d, const Esperado& e)
{
    EXPECT_EQ(d.resultado, e.resultado);
    EXPECT_TRUE(d.reglaFallida.isEmpty()) << d.reglaFallida.toStdString();
    EXPECT_EQ(ctx.linea.estado, QString::fromLatin1(e.estado));
    EXPECT_EQ(ctx.linea.NivelAudi, QString::fromLatin1(e.nivel));
    EXPECT_EQ(ctx.linea.ImporteOrig, QString::fromLatin1(e.importe));
    EXPECT_EQ(ctx.linea.Coseguro, QString::fromLatin1(e.coseguro));
    EXPECT_EQ(ctx.linea.CantXCos, QString::fromLatin1(e.cantXCos));
    EXPECT_EQ(ctx.LblCoseguro, QString::fromUtf8(e.caption));
}

TEST_P(DecisionPractica, LevelPriceAndCoPaymentOfALine)
{
    // Result 0 authorises and 2 sends to audit (state 9, level 2); 99 refuses. With an own list
    // the fee schedule gives 2650, and 20 per cent is 530. Plan 998 leaves out the add-on: 2350
    // and 470. Two consultations at 1000 give 2000; three electros give 2160, 720 each.
    const struct {
        const char* caso;
        Practica practica;
        int cantidad;
        int plan;
        bool listaPropia;
        bool onlineNoAuto;
        Esperado esperado;
    } casos[] = {
        {"authorised, list price, plan group's co-payment", kConsulta, 1, 1, false, false,
         {0, "0", "0", "1000", "180", "1", "Corresponde Coseguro:  $180"}},
        {"over the month's units: audit", kConsulta, 2, 1, false, false,
         {2, "9", "2", "2000", "180", "2", "Corresponde Coseguro:  $180"}},
        {"refused: no price", kRadiografia, 1, 1, false, false, {99, "99", "99", "", "", "", ""}},
        // Own practice list: no restriction; no list price, so the fee schedule with its add-on,
        // and 20 per cent of it.
        {"own list, fee schedule with add-on", kRadiografia, 1, 1, true, false,
         {0, "0", "0", "2650", "530", "1", "Corresponde Coseguro:  $530"}},
        {"plan 998 takes the total without add-on", kRadiografia, 1, 998, true, false,
         {0, "0", "0", "2350", "470", "1", "Corresponde Coseguro:  $470"}},
        {"no audit on line", kHemograma, 2, 1, false, true, {99, "99", "3", "", "", "", ""}},
        // Price and expenses with cents; the family's allowance used up this month.
        {"price with expenses, allowance exceeded", kEspecialista, 2, 1, false, false,
         {0, "0", "0", "342", "120", "2", "Corresponde Coseguro:  $120"}},
        {"co-payment group", kElectro, 3, 1, false, false,
         {2, "9", "2", "2160", "75", "3", "Corresponde Coseguro:  $75"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clearing the line and the caption keeps one case's cells out of the next.
        ctx.linea = {};
        beneficiario(1, 20999888, c.plan);
        practica(c.practica, c.cantidad);
        ctx.ListaPropiaSN = c.listaPropia;
        ctx.OnlineNOAuto = c.onlineNoAuto ? 1 : 0;
        ctx.LblCoseguro.clear();
        const Decision d = fncControlaPractica(ctx);
        comprobar(ctx, d, c.esperado);
    }
    // No case may show a message or ask a question.
    EXPECT_TRUE(escritorio.messages().empty());
}

TEST_P(DecisionPractica, GroupFieldsGoToTheLineAndTheOrderTotalComesFromTheGrid)
{
    practica(kElectro, 1);
    FilaCoseguro anterior;
    anterior.NroGrupo = QStringLiteral("5");
    anterior.CosOrig = QStringLiteral("75");
    anterior.Cant_Grupo = QStringLiteral("2");
    anterior.CantXCos = QStringLiteral("3");
    anterior.Cantidad = QStringLiteral("3");
    anterior.Coseguro = QStringLiteral("0");
    anterior.SinCoseguro = QStringLiteral("0");
    // The earlier row of group 5 has three units at 75, so the total below counts two charges of
    // 75 in groups of two: 150.
    ctx.ltwAutorizacion = {anterior};
    fncControlaPractica(ctx);
    EXPECT_EQ(ctx.linea.NroGrupo, QStringLiteral("5"));
    EXPECT_EQ(ctx.linea.Cant_Grupo, QStringLiteral("2"));
    // The cap, group number and size come from the co-payment group rule, the same 5, 2 and 50 as
    // in the line rule test.
    EXPECT_EQ(ctx.linea.CosPosTope, QStringLiteral("50"));
    EXPECT_EQ(ctx.reglaCoseguro.Grupo_Coseguro, 5);
    EXPECT_EQ(ctx.txtCoseguro, QStringLiteral("150"));
}

TEST_P(DecisionPractica, OnLineItemLimitRefusesOnlyPastItsCount)
{
    ctx.RestriOL = 1;
    practica(kAudiometria, 1);
    ctx.ltwAutorizacion.resize(3);
    // With three items already in the grid the limit is not passed: audit (2, state 9).
    EXPECT_EQ(fncControlaPractica(ctx).resultado, 2);
    EXPECT_EQ(ctx.linea.estado, QStringLiteral("9"));
    ctx.reglaRestriccion.CantItem = 0;
    ctx.ltwAutorizacion.resize(4);
    // With CantItem cleared and a fourth row, the same line is refused (99).
    EXPECT_EQ(fncControlaPractica(ctx).resultado, 99);
    EXPECT_EQ(ctx.linea.estado, QStringLiteral("99"));
}

TEST_P(DecisionPractica, WaitingPeriodIsConfirmedUntilYesAndTheLineIsStillPriced)
{
    // FERNANDEZ (plan 3, no co-payment): five blood counts pass the year's four (level 3) and his
    // own 60 days for the laboratory segment have not passed.
    beneficiario(1, 20456789, 3);
    practica(kHemograma, 5);
    ctx.EnCarenciaSN = true;
    ctx.DiasDesdeCarencia = 10;
    // Answers are queued in order: the first question gets No and is asked again; the second gets
    // Yes.
    escritorio.answer(desktop::vbNo);
    escritorio.answer(desktop::vbYes);
    const Decision d = fncControlaPractica(ctx);
    // Confirmed past the waiting period the result is 80, and the line is still priced at 150 with
    // five units.
    EXPECT_EQ(d.resultado, 80);
    EXPECT_EQ(ctx.linea.estado, QStringLiteral("0"));
    EXPECT_EQ(ctx.linea.NivelAudi, QStringLiteral("1"));
    EXPECT_EQ(ctx.linea.Observa, QStringLiteral("Carencias Generales - "));
    EXPECT_EQ(ctx.linea.ImporteOrig, QStringLiteral("150"));
    EXPECT_EQ(ctx.linea.CantXCos, QStringLiteral("5"));
    ASSERT_EQ(escritorio.messages().size(), 2u);
    const desktop::Message& m = escritorio.messages().back();
    EXPECT_EQ(m.text, QStringLiteral(" El Beneficiario No Cumple con los Periodos de Carencia \nCarencias Generales\n"));
    EXPECT_EQ(m.title, QStringLiteral("Control de Carencias"));
    EXPECT_EQ(m.buttons, desktop::Buttons::YesNo);
    EXPECT_EQ(m.icon, desktop::Icon::Critical);
    // The default button is the second, No.
    EXPECT_EQ(m.defaultButton, 2);
}

TEST_P(DecisionPractica, WaivedAndTramoCaptions)
{
    practica(kConsulta, 1);
    ctx.SinCargoSN = true;
    fncControlaPractica(ctx);
    // Waived: the 180 stays in Cosorig and in the amount to collect, while the charged co-payment
    // is 0.
    EXPECT_EQ(ctx.linea.Cosorig, QStringLiteral("180"));
    EXPECT_EQ(ctx.linea.CoseguroACobrar, QStringLiteral("180"));
    EXPECT_EQ(ctx.linea.Coseguro, QStringLiteral("0"));
    EXPECT_EQ(ctx.linea.SinCoseguro, QStringLiteral("1"));
    EXPECT_EQ(ctx.LblCoseguro, QStringLiteral("Autoriza con BONO TRAMO S/C"));

    // IAPOS: the voucher covers quantity times the co-payment (GOMEZ, plan 2: 150, to verify).
    ctx.SinCargoSN = false;
    ctx.obraSocialCombo = 20;
    beneficiario(1, 27234567, 2);
    practica(kConsulta, 3);
    EXPECT_EQ(fncControlaPractica(ctx).resultado, 1);
    // Insurer 20: the voucher covers three units at 150, 450, and the result is 1.
    EXPECT_EQ(ctx.LblCoseguro, QStringLiteral("Autoriza con un BONO TRAMO 450"));
    EXPECT_TRUE(ctx.txtCoseguroVisible);
}

TEST_P(DecisionPractica, NoCoPaymentClearsEveryCoPaymentBoxOfTheEarlierLine)
{
    practica(kConsulta, 1);
    // The family-doctor flags leave no co-payment, so every co-payment cell of the earlier line is
    // reset to "0" while the price stays 1000.
    ctx.CtlMedFlia = 1;
    ctx.MedicoFamilia = 1;
    ctx.linea.CantXCos = QStringLiteral("3");
    ctx.linea.NroGrupo = QStringLiteral("5");
    ctx.linea.Cant_Grupo = QStringLiteral("2");
    ctx.linea.CosPosTope = QStringLiteral("50");
    ctx.linea.CoseguroACobrar = QStringLiteral("75");
    ctx.LblCoseguro = QStringLiteral("Corresponde Coseguro:  $75");
    fncControlaPractica(ctx);
    for (const QString* caja : {&ctx.linea.Cosorig, &ctx.linea.Coseguro, &ctx.linea.SinCoseguro, &ctx.linea.CantXCos,
                                &ctx.linea.NroGrupo, &ctx.linea.Cant_Grupo, &ctx.linea.CosPosTope,
                                &ctx.linea.CoseguroACobrar})
        EXPECT_EQ(*caja, QStringLiteral("0"));
    EXPECT_TRUE(ctx.LblCoseguro.isEmpty());
    EXPECT_EQ(ctx.linea.ImporteOrig, QStringLiteral("1000"));
}

TEST_P(DecisionPractica, CoPaymentPlanCountsThroughItsLastDay)
{
    practica(kConsulta, 1);
    // The co-payment plan 4 charges 50 through FechaHasta inclusive, the pinned server date. From
    // the next day it is back to plan 1's 180.
    ctx.Cod_PlanCos = 4;
    ctx.FechaHasta_PlanCos = QDate(2024, 5, 15);
    fncControlaPractica(ctx);
    EXPECT_EQ(ctx.linea.Coseguro, QStringLiteral("50"));
    ctx.FechaHasta_PlanCos = QDate(2024, 5, 14);
    fncControlaPractica(ctx);
    EXPECT_EQ(ctx.linea.Coseguro, QStringLiteral("180"));
}

// Every DecisionPractica test runs once under "." and once under ",".
INSTANTIATE_TEST_SUITE_P(Locales, DecisionPractica, ::testing::Values('.', ','));

class ReglaIlegible : public ConReglas {};

// A rule whose table cannot be read never authorises: the line is refused and the operator's
// message names the rule.
TEST_F(ReglaIlegible, LineIsRefusedNamingTheRule)
{
    // The flags steer the decision to the rule that reads the broken table: RestriOL for the
    // on-line table, carencia for RPlanCaren, own list with a radiography for TArancel.
    const struct {
        const char* tabla;
        Practica practica;
        bool enLinea;
        bool carencia;
        bool listaPropia;
        const char* regla;
    } casos[] = {
        {"MRestAfiPrac", kConsulta, false, false, false, "wfncRestriccion"},
        {"MRestAfiPracOL", kConsulta, true, false, false, "wfncRestriccionOL"},
        {"Consumo", kConsulta, false, false, false, "wfncCantPrac"},
        {"RPlanCaren", kConsulta, false, true, false, "wfncCarencia"},
        {"APrecios", kConsulta, false, false, false, "wfncImpPractica"},
        {"TArancel", kRadiografia, false, false, true, "prdCalculaArancel"},
        {"RCoseguros", kConsulta, false, false, false, "wfncCosPractica"},
        {"TPlanes", kConsulta, false, false, false, "wfncImpCos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QString::fromLatin1(c.tabla);
        // Checks inside the loop are EXPECT only, so the rename back below always runs and the
        // next case sees intact tables.
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %1_roto").arg(tabla));
        ctx.linea = {};
        beneficiario(1, 20999888, 1);
        ctx.linea.Cod_Practica = QString::fromLatin1(c.practica.codigo);
        ctx.linea.Cod_Practi = QString::fromLatin1(c.practica.codNum);
        ctx.linea.Cod_Segmento = QString::fromLatin1(c.practica.segmento);
        ctx.linea.CodSegAutOL = QString::fromLatin1(c.practica.segmentoOL);
        ctx.linea.Cantidad = QStringLiteral("1");
        ctx.RestriOL = c.enLinea ? 1 : 0;
        ctx.EnCarenciaSN = c.carencia;
        ctx.ListaPropiaSN = c.listaPropia;
        // Reset so the Mensaje checked below holds only this case's text.
        ctx.reglaRestriccion = {};
        const Decision d = fncControlaPractica(ctx);
        EXPECT_EQ(d.resultado, 99);
        EXPECT_EQ(d.reglaFallida, QString::fromLatin1(c.regla));
        EXPECT_EQ(ctx.linea.estado, QStringLiteral("99"));
        EXPECT_TRUE(ctx.reglaRestriccion.Mensaje.contains(QString::fromLatin1(c.regla)))
            << ctx.reglaRestriccion.Mensaje.toStdString();
        sql(QStringLiteral("ALTER TABLE %1_roto RENAME TO %1").arg(tabla));
    }
    // No database at all.
    ctx.cnn.reset();
    ctx.RestriOL = 0;
    ctx.EnCarenciaSN = false;
    ctx.ListaPropiaSN = false;
    const Decision d = fncControlaPractica(ctx);
    EXPECT_EQ(d.resultado, 99);
    EXPECT_EQ(d.reglaFallida, QStringLiteral("wfncRestriccion"));
}

} // namespace
