// The rule lookups on the demo tables: restriction levels and usage in a period, waiting periods,
// price lists and fee schedules.
#include "ConReglas.h"

#include "rules/Arancel.h"
#include "rules/Carencias.h"
#include "rules/Precios.h"
#include "rules/Lectura.h"
#include "rules/Restricciones.h"

using namespace reglas;
using testreglas::ConReglas;

namespace {

const QDate kHoy(2024, 5, 15);

class Restriccion : public ConReglas {};

// The demo's restriction rules for the demo patient, whose usage history holds lines of every counted and
// uncounted kind.
TEST_F(Restriccion, LevelIsTheMostSpecificRuleAppliedToTheUsageOfItsPeriod)
{
    const struct {
        int plan;
        const char* practica;
        int cantidad;
        int nivel;
        const char* mensaje;
    } casos[] = {
        // Two a month: one counted in May (a rejected and an annulled one are not). The rule's
        // message stays with the rule found, whatever the level.
        {1, "42.01.01", 1, 0, "SUPERA LAS CONSULTAS DEL MES"},
        {1, "42.01.01", 2, 2, "SUPERA LAS CONSULTAS DEL MES"},
        // Plan 2's rule (any insurer) before the insurer's rule for any plan: always verify.
        {2, "42.01.01", 1, 1, "VERIFICAR ORDEN MEDICA"},
        {1, "34.02.01", 1, 99, "PRACTICA NO CUBIERTA POR EL PLAN"},
        // Four a year: 2 pending audit (state 9) in September and 1 in January count.
        {1, "66.01.01", 1, 0, "SUPERA EL TOPE ANUAL"},
        {1, "66.01.01", 2, 3, "SUPERA EL TOPE ANUAL"},
        // One in 30 days: the line of 10 April is outside.
        {1, "17.01.01", 1, 0, "SUPERA LAS CONSULTAS DEL MES"},
        {1, "17.01.01", 2, 2, "SUPERA LAS CONSULTAS DEL MES"},
        // Period 0: the whole history (2 units in 2019).
        {1, "20.01.01", 1, 0, ""},
        {1, "20.01.01", 2, 2, ""},
        // A rule without units and a practice without rule.
        {1, "25.01.01", 5, 0, ""},
        {1, "99.99.99", 5, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.practica) + " x" + std::to_string(c.cantidad) + " plan " + std::to_string(c.plan));
        EXPECT_EQ(wfncImpRestri(ctx, testreglas::kObraSocial, c.plan, QString::fromLatin1(c.practica),
                                static_cast<qint16>(c.cantidad), kHoy),
                  c.nivel);
        EXPECT_EQ(ctx.reglaRestriccion.Mensaje, QString::fromLatin1(c.mensaje));
    }
}

TEST_F(Restriccion, OnLineRuleForTheExactPracticeBeatsTheOneForAnyPractice)
{
    const struct {
        int segmento;
        const char* practica;
        int nivel;
        int cantItem;
    } casos[] = {
        {6, "24.01.02", 2, 3}, // any practice of on-line segment 6
        {6, "20.01.01", 3, 0}, // its own rule (any segment) first
        {1, "42.01.01", 2, 0}, // one a month at this institution, one used
        {9, "24.01.02", 0, 7}, // nothing: CantItem stays as it was
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.practica);
        ctx.reglaRestriccion.CantItem = 7;
        EXPECT_EQ(wfncImpRestriOL(ctx, testreglas::kObraSocial, 1, c.segmento, 10, QString::fromLatin1(c.practica), 1,
                                  kHoy),
                  c.nivel);
        EXPECT_EQ(ctx.reglaRestriccion.CantItem, c.cantItem);
    }
}

TEST_F(Restriccion, RuleRowWithoutItsLevelCannotBeReadAndNamesTheRule)
{
    sql(QStringLiteral("UPDATE MRestAfiPrac SET NivelAuditoria = NULL WHERE Cod_Practi = '34.02.01'"));
    try {
        wfncImpRestri(ctx, testreglas::kObraSocial, 1, QStringLiteral("34.02.01"), 1, kHoy);
        FAIL() << "a rule that cannot be read passed";
    } catch (const ErrorRegla& e) {
        EXPECT_EQ(e.regla(), QStringLiteral("wfncRestriccion"));
        // The operator's message names the table the value came from.
        EXPECT_TRUE(e.mensaje().startsWith(QStringLiteral("No se pudo leer la regla wfncRestriccion (tabla "
                                                          "MRestAfiPrac): 94 - ")))
            << e.mensaje().toStdString();
    }
    EXPECT_EQ(tablaDe(QStringLiteral("SELECT TOP 1 * FROM NORQ.APrecios a JOIN NORQ.X x ON 1=1")),
              QStringLiteral("APrecios"));
}

// Usage of a fixture beneficiary on 15 March 2024, one unit a line: each period code counts from
// its first day through the whole of the date; rejected (8), audited-out (6) and annulled lines
// never count, pending audit (9) does.
TEST_F(Restriccion, EveryPeriodCodeCountsFromItsFirstDayThroughTheWholeDate)
{
    QString lineas;
    const struct {
        const char* fecha;
        int estado;
        bool anulada;
    } fixture[] = {
        {"2022-02-28 12:00:00", 0, false}, {"2022-03-01 00:00:00", 0, false}, {"2023-03-01 00:00:00", 0, false},
        {"2023-10-01 00:00:00", 0, false}, {"2023-12-01 00:00:00", 0, false}, {"2024-01-01 00:00:00", 0, false},
        {"2024-02-01 00:00:00", 0, false}, {"2024-02-14 09:00:00", 0, false}, {"2024-03-01 00:00:00", 0, false},
        {"2024-03-05 10:00:00", 9, false}, {"2024-03-05 10:00:00", 8, false}, {"2024-03-05 10:00:00", 6, false},
        {"2024-03-05 10:00:00", 0, true},  {"2024-03-15 18:00:00", 0, false}, {"2024-03-16 00:00:00", 0, false},
    };
    for (const auto& f : fixture)
        lineas += QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Tipo_Documento, Nro_Documento, "
                                 "Cod_Practica, Cantidad, Fecha_Autoriza, Fecha_Anul) VALUES (1, 9, %1, 2, 11111111, "
                                 "'99.01.01', 1, '%2', %3);")
                      .arg(f.estado)
                      .arg(QString::fromLatin1(f.fecha), f.anulada ? QStringLiteral("'2024-03-06 00:00:00'")
                                                                   : QStringLiteral("NULL"));
    sql(lineas);
    const struct {
        int periodo;
        int dias;
        int usadas;
    } casos[] = {{1, 0, 3}, {2, 0, 5}, {3, 0, 6}, {7, 0, 7}, {4, 0, 8}, {5, 0, 9},
                 {8, 0, 10}, {6, 30, 4}, {0, 0, 11}, {42, 0, 11}};
    for (const auto& c : casos) {
        SCOPED_TRACE("period " + std::to_string(c.periodo));
        EXPECT_EQ(wfncCantPrac(ctx, AlcanceConsumo::deCodigo(QStringLiteral("99.01.01")), QDate(2024, 3, 15), c.periodo,
                               c.dias, 2, 11111111),
                  c.usadas);
    }
    // Period 6 of 30 days on 31 March starts on 1 March; month steps clamp to the month's end.
    EXPECT_EQ(inicioPeriodo(QDate(2024, 3, 31), 6, 30), QDate(2024, 3, 1));
    EXPECT_EQ(inicioPeriodo(QDate(2024, 3, 31), 2, 0), QDate(2024, 2, 1));
}

TEST_F(Restriccion, FamilyAndSegmentUsageTakeEveryPracticeTheyCover)
{
    // The demo patient in May: 42.01.01 x1 and 42.01.02 x2 (this morning) count; rejected/annulled do not.
    EXPECT_EQ(wfncCantPrac(ctx, AlcanceConsumo::deCodigo(QStringLiteral("42.01.02")), kHoy, 1, 0, 1, 20999888), 2);
    EXPECT_EQ(wfncCantPrac(ctx, AlcanceConsumo::deFamilia(QStringLiteral("42.01.00")), kHoy, 1, 0, 1, 20999888), 3);
    EXPECT_EQ(wfncCantPrac(ctx, AlcanceConsumo::deFamilia(QStringLiteral("42.00.00")), kHoy, 1, 0, 1, 20999888), 3);
    EXPECT_EQ(wfncCantPrac(ctx, AlcanceConsumo::deSegmento(3), kHoy, 5, 0, 1, 20999888), 3);
    EXPECT_EQ(wfncCantPrac(ctx, AlcanceConsumo::deCodigo(QStringLiteral("42.01.01")), kHoy, 1, 0, 1, 27234567), 0);
}

class Carencia : public ConReglas {};

TEST_F(Carencia, FirstLevelWithARowDecidesBeneficiaryBeforePlanPracticeBeforeSegment)
{
    const struct {
        int documento;
        int plan;
        const char* practica;
        int segmento;
        int dias;
        const char* mensaje;
    } casos[] = {
        // GOMEZ's own 10 days decide before her plan's 180.
        {27234567, 2, "42.01.02", 1, 20, ""},
        {27234567, 2, "42.01.02", 1, 9, "Carencias CONSULTAS DE ESPECIALISTA"},
        {27567890, 2, "42.01.02", 1, 20, "Carencias CONSULTAS DE ESPECIALISTA"},
        // Plan 1's segment 2: 90 days, blocking while fewer have passed.
        {20999888, 1, "34.03.05", 2, 89, "Carencias DIAGNOSTICO POR IMAGENES"},
        {20999888, 1, "34.03.05", 2, 90, ""},
        // A period without description.
        {20999888, 1, "66.02.11", 3, 29, "Carencias Generales"},
        {20999888, 1, "66.02.11", 3, 30, ""},
        // No days: not blocked; the beneficiary's own segment period.
        {20456789, 3, "24.01.02", 6, 0, ""},
        {20456789, 3, "66.01.01", 3, 59, "Carencias Generales"},
        {20456789, 3, "66.01.01", 3, 60, ""},
        {20999888, 1, "42.01.01", 1, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.practica) + " " + std::to_string(c.documento));
        EXPECT_EQ(wfncCarencia(ctx, 1, c.documento, QString::fromLatin1(c.practica), c.dias, c.plan, c.segmento),
                  QString::fromUtf8(c.mensaje));
    }
}

class Precio : public ConReglas {};

TEST_F(Precio, ListPriceIsTheMostSpecificRowThenTheSegmentsLatest)
{
    const struct {
        int codNum;
        int segmento;
        int plan;
        int matricula;
        const char* precio;
        const char* gastos;
    } casos[] = {
        {420101, 1, 2, 12345, "1500", "0"},  // the physician's row before the plan's; March, not June
        {420101, 1, 2, 0, "1200", "0"},      // the plan's row
        {420101, 1, 1, 0, "1000", "0"},      // the generic row
        {420102, 1, 1, 0, "150.75", "20.25"}, // valid from the day itself; cents kept
        {660101, 3, 1, 0, "0", "30"},        // expenses only: no segment lookup
        {660211, 3, 1, 12345, "800.5", "10"}, // by segment: the latest row, not the physician's
        {340305, 2, 1, 0, "0", "0"},         // no price anywhere
    };
    for (const char separador : {'.', ','}) {
        testreglas::usarLocale(separador);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::to_string(c.codNum) + " locale " + separador);
            ConsultaPrecio q;
            q.obraSocial = testreglas::kObraSocial;
            q.institucion = 10;
            q.practica = c.codNum;
            q.fecha = kHoy;
            q.plan = c.plan;
            q.matricula = c.matricula;
            q.segmento = c.segmento;
            EXPECT_EQ(wfncImpPrac(ctx, q).texto(), QString::fromLatin1(c.precio));
            EXPECT_EQ(ctx.preciosLista.PrecioGto.texto(), QString::fromLatin1(c.gastos));
        }
    }
}

TEST_F(Precio, GenericRowsCanBeRefusedAndListFKeepsAffiliateAndPublicPrices)
{
    ConsultaPrecio q;
    q.obraSocial = testreglas::kObraSocial;
    q.institucion = 10;
    q.practica = 420101;
    q.fecha = kHoy;
    q.plan = 1;
    q.genericasPermitidas = false;
    EXPECT_TRUE(wfncImpPractica(ctx, q).esCero());
    q.genericasPermitidas = true;
    q.tipoLista = QStringLiteral("F");
    EXPECT_EQ(wfncImpPractica(ctx, q).texto(), QStringLiteral("1000"));
    EXPECT_EQ(ctx.preciosLista.PrecioAfi.texto(), QStringLiteral("400"));
    EXPECT_EQ(ctx.preciosLista.PrecioPub.texto(), QStringLiteral("1100"));
    EXPECT_TRUE(ctx.preciosLista.PrecioGto.esCero());
    // A list type holding a quote is a value like any other.
    q.tipoLista = QStringLiteral("N' OR '1'='1");
    EXPECT_TRUE(wfncImpPrac(ctx, q).esCero());
}

class Arancel : public ConReglas {};

TEST_F(Arancel, ScheduleInForceValuesEveryFeeUnitAndTheAddOn)
{
    const struct {
        int codNum;
        int obraSocial;
        int plan;
        QDate fecha;
        const char* honEsp;
        const char* honAyu;
        const char* honAne;
        const char* totHon;
        const char* gastos;
        const char* total;
        const char* totalAdic;
    } casos[] = {
        // Type 1 in May: 7 (from March) and 5 (from April) are in force; the highest id, 7, is used.
        {420101, 40, 1, kHoy, "900", "0", "0", "900", "200", "1100", "0"},
        // Nomenclator type 2: the add-on 00.09.98 (180 fees, 120 expenses) only in gTotalAdic,
        // gTotHon and gGastos.
        {340201, 40, 1, kHoy, "1400", "350", "200", "2130", "520", "2350", "2650"},
        {998, 40, 1, kHoy, "180", "0", "0", "180", "120", "300", "0"},
        {272, 40, 1, kHoy, "90", "0", "0", "90", "80", "170", "0"},
        // A fee unit code "0" gives no fee.
        {660101, 40, 1, kHoy, "96", "0", "0", "96", "0", "96", "0"},
        {340305, 40, 1, kHoy, "0", "0", "0", "0", "0", "0", "0"},
        // Plan 3 takes type 2 (schedule 8): 55.555 x 3 = 166.665, half a cent up.
        {105, 40, 3, kHoy, "166.67", "0", "0", "166.67", "0", "166.67", "0"},
        // Another insurer: the institution's default, empty, is type 1.
        {420101, 99, 1, kHoy, "900", "0", "0", "900", "200", "1100", "0"},
        // In July schedule 9 comes into force; in February none of type 1 is.
        {420101, 40, 1, QDate(2024, 7, 15), "1200", "0", "0", "1200", "300", "1500", "0"},
        {420101, 40, 1, QDate(2024, 2, 15), "0", "0", "0", "0", "0", "0", "0"},
        // A practice the nomenclator does not know.
        {123, 40, 1, kHoy, "0", "0", "0", "0", "0", "0", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.codNum) + " plan " + std::to_string(c.plan) + " " +
                     c.fecha.toString(Qt::ISODate).toStdString());
        ctx.aranceles.gTotal = Dinero::unidades(777); // an earlier practice's results never stay
        prdCalculaArancel(ctx, 10, c.codNum, c.obraSocial, c.fecha, static_cast<qint16>(c.plan), 0);
        const Aranceles& a = ctx.aranceles;
        EXPECT_EQ(a.gHonEsp.texto(), QString::fromLatin1(c.honEsp));
        EXPECT_EQ(a.gHonAyu.texto(), QString::fromLatin1(c.honAyu));
        EXPECT_EQ(a.gHonAne.texto(), QString::fromLatin1(c.honAne));
        EXPECT_EQ(a.gTotHon.texto(), QString::fromLatin1(c.totHon));
        EXPECT_EQ(a.gGastos.texto(), QString::fromLatin1(c.gastos));
        EXPECT_EQ(a.gTotal.texto(), QString::fromLatin1(c.total));
        EXPECT_EQ(a.gTotalAdic.texto(), QString::fromLatin1(c.totalAdic));
    }
}

// Without a row of its own the insurer takes the institution's default type, read by its key.
TEST_F(Arancel, InstitutionDefaultTypeAppliesToAnInsurerWithoutRows)
{
    sql(QStringLiteral("UPDATE MInstituciones SET Cod_TipAra = 2 WHERE ID_MInstituciones = 10"));
    prdCalculaArancel(ctx, 10, 420101, 99, kHoy, 1, 0);
    EXPECT_EQ(ctx.aranceles.gHonEsp.texto(), QStringLiteral("555.55")); // schedule 8: 55.555 x 10
    EXPECT_EQ(ctx.aranceles.gTotal.texto(), QStringLiteral("655.55"));
}

TEST_F(Arancel, UnitCodeThatNamesNoColumnCannotBeValued)
{
    sql(QStringLiteral("UPDATE TNomenc SET Cod_UniHon = 'XX' WHERE CodNum = 420101"));
    EXPECT_THROW(prdCalculaArancel(ctx, 10, 420101, 40, kHoy, 1, 0), ErrorRegla);
    EXPECT_TRUE(ctx.aranceles.gTotal.esCero());
}

} // namespace
