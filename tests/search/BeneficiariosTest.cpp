/*
 * Tests the beneficiary search: how typed text becomes the stored procedure's arguments, searches
 * by name, document and affiliate number that find none, one or several people, the guard that
 * refuses statement-like text, and the IAPOS search that asks a web service, loads its answer into
 * a temporary table and drops it. Results are read back through the shared estado() and valor()
 * after each call. A chooser request is recorded in pedidos and answered with the row set in
 * elegir.
 */
#include "ConBusqueda.h"

#include "search/Beneficiarios.h"
#include "search/Texto.h"

#include "startup/Estado.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"

using namespace q;
using testbusqueda::ConBusqueda;

namespace {

// Procedure names passed as the first argument; kCaption must reach the chooser's request
// unchanged.
const QString kBenef = QStringLiteral("NORQ.qryDatosBenef");
const QString kBenefPlan = QStringLiteral("NORQ.qryDatosBenefFPlan");
const QString kIapos = QStringLiteral("NORQ.prd_IaposValBen");
const QString kCaption = QStringLiteral("Beneficiarios");

class Beneficiarios : public ConBusqueda {};

} // namespace

TEST(ArgumentosBenef, KindValueAndNumbersAsTheProcedureReceivesThem)
{
    // One case: the typed text, the search mode, the code flag and the parameter list the
    // procedure must receive.
    struct Caso {
        const char* texto;
        int modo;
        bool conCodigo;
        db::Params valores;
    };
    // Traced: "123456/01" is numeric once its slash is removed, so it gives kind 2 with the text
    // kept whole, then 15. "456" with the code flag also gets the trailing 3. Text that is not a
    // number gives kind 0, unless mode 3 makes it 3.
    const Caso casos[] = {
        {"456", 1, true, {1, QStringLiteral("456"), 15, 3}},
        {"123456/01", 1, false, {2, QStringLiteral("123456/01"), 15}},
        {"ABC", 1, false, {0, QStringLiteral("ABC"), 15}},
        {"%", 1, false, {0, QStringLiteral("%"), 15}},
        {"D['']AB", 1, false, {0, QStringLiteral("D['']AB"), 15}},
        {"1234567890/123", 0, false, {2, QStringLiteral("1234567890/123"), 15}},
        {"PEREZ", 3, false, {3, QStringLiteral("PEREZ"), 15}},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        // The slash is removed only for the number check; the text passed on keeps it.
        QString sin = t;
        sin.remove(u'/');
        EXPECT_EQ(fncArgumentosBenef(t, fncEsNumero(sin), c.modo, 15, 3, c.conCodigo), c.valores) << c.texto;
    }
}

TEST_F(Beneficiarios, NoneOneAndSeveralByNameDocumentAndAffiliateNumber)
{
    // A previous result ("Antes") is set so that a miss can be shown to leave it in place.
    resultadoPrevio();
    QString t = QStringLiteral("XX%");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));

    // A leaving date is set so that FechaBaja must come back as a whole date.
    base.ejecutar(QStringLiteral("bdOS40"),
                  QStringLiteral("UPDATE MBeneficiarios SET Fecha_Baja = '2025-03-31 00:00:00' "
                                 "WHERE Nro_Documento = 15222333"));
    t = QStringLiteral("%ZAPATA%");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("NroDoc")), QStringLiteral("15222333"));
    EXPECT_EQ(valor(QStringLiteral("DesPlan")), QStringLiteral("PLAN JOVEN"));
    EXPECT_EQ(valor(QStringLiteral("Apenom")), QStringLiteral("ZAPATA ROQUE"));
    EXPECT_EQ(valor(QStringLiteral("FechaBaja")), QStringLiteral("31/03/2025")); // a date, not its year
    EXPECT_EQ(estado().gBusquedaSTR, kBenef);

    // Three ZUBELDIA rows need a choice: a single request of 3 rows is recorded, and the second
    // row is taken.
    elegir = 2;
    t = QStringLiteral("ZUBELDIA%");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 3);
    EXPECT_EQ(pedidos[0].caption, kCaption);
    EXPECT_EQ(valor(QStringLiteral("Apenom")), QStringLiteral("ZUBELDIA LUIS"));

    // A document number, then an affiliate number with a slash, both find a person.
    t = QStringLiteral("14111223");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    EXPECT_EQ(valor(QStringLiteral("sdt_cob")), QStringLiteral("[3:AFILIADO DADO DE BAJA]"));
    t = QStringLiteral("14111224/01");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    EXPECT_EQ(valor(QStringLiteral("Apenom")), QStringLiteral("ZUBELDIA LUIS"));

    // A quote and a "~" inside the name.
    t = QStringLiteral("D'ANGELO%");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    // The search text is rewritten in place: the quote becomes [''].
    EXPECT_EQ(t, QStringLiteral("D['']ANGELO%"));
    EXPECT_EQ(valor(QStringLiteral("Apenom")), QStringLiteral("D'ANGELO ROSA"));
    t = QStringLiteral("PAZ~%");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    EXPECT_EQ(valor(QStringLiteral("Apenom")), QStringLiteral("PAZ~ROJAS ELSA"));
    EXPECT_EQ(valor(QStringLiteral("NroDoc")), QStringLiteral("16333444"));

    // The plan-filtered procedure answers the same fields.
    t = QStringLiteral("15222333");
    prdBuscaBenefPlan(kBenefPlan, t, kCaption, 1, 40, 40);
    EXPECT_EQ(valor(QStringLiteral("Apenom")), QStringLiteral("ZAPATA ROQUE"));
}

TEST_F(Beneficiarios, TheGuardStopsTheSearchAndKeepsTheLastResult)
{
    // The row count taken before the searches proves afterwards that none of them changed the
    // table.
    const qlonglong antes = cuenta(QStringLiteral("MBeneficiarios")).toLongLong();
    const char* textos[] = {"x'; UPDATE MBeneficiarios SET Cod_Plan = 9 --", "ZUBELDIA; DROP TABLE MPersonas",
                            "exec prd_x"};
    for (const char* texto : textos) {
        // Each text starts from a known result, so a tripped guard is seen to keep it.
        estado().fijaResultado({QStringLiteral("Antes")}, {QStringLiteral("valor")});
        estado().gEncontroSN = false;
        QString t = QString::fromUtf8(texto);
        prdBuscaBenef(kBenef, t, kCaption, 1, 40);
        // A tripped guard empties the caller's text.
        EXPECT_TRUE(t.isEmpty()) << texto;
        EXPECT_FALSE(estado().gEncontroSN);
        EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));
    }
    // Without a keyword a typed statement is only a pattern that matches nobody.
    QString t = QStringLiteral("' OR 1=1 --");
    prdBuscaBenef(kBenef, t, kCaption, 1, 40);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(cuenta(QStringLiteral("MBeneficiarios")).toLongLong(), antes);
    EXPECT_EQ(base.valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT COUNT(*) FROM MBeneficiarios WHERE Cod_Plan = 9")).toInt(), 0);
}

namespace {

class Iapos : public ConBusqueda {
protected:
    // Uses the bdOS20 base and operator 15, whose id goes into the temporary table's name. The
    // services are pointed at the fake peer.
    Iapos() : ConBusqueda(QStringLiteral("bdOS20"))
    {
        estado().OperadorSesion.gOperadoresID = 15;
        testsupport::apuntaServiciosA(peer);
    }
    // The tables of the catalog that only an IAPOS search makes.
    int tablasTmp()
    {
        // Counts the catalog's tables ending in "Tmpws". Each finished search must leave 0.
        return base.valor(QStringLiteral("bdOS20"),
                          QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Tmpws'"))
            .toInt();
    }
    testsupport::TempHome home;
    testsupport::PeerFalso peer;
};

} // namespace

TEST(NombreTablaTmpWS, DigitsOfTheMomentTheOperatorAndTmpws)
{
    // Example: 25/03/2024 09:05:07 for operator 15 gives "25032024" + "090507" + "15" + "Tmpws".
    EXPECT_EQ(fncNombreTablaTmpWS(QDateTime(QDate(2024, 3, 25), QTime(9, 5, 7)), 15),
              QStringLiteral("2503202409050715Tmpws"));
}

TEST_F(Iapos, TheAnswerIsLoadedSearchedByAffiliateNumberAndDropped)
{
    // Two affiliates: the first holds a quote, and the second lacks sdt_cob.
    peer.responde("/modulos/ws/afil_iapos.php",
                  {200, R"({"afiliados":[{"nroafil":"123","apenom":"O'HARA LUZ","nrodoc":"30111222","sdt_cob":""},)"
                        R"({"nroafil":"1234","apenom":"PEREZ ANA","nrodoc":"30111223"}]})"});
    QString t = QStringLiteral("A123");
    prdValidaBenefIapos(kIapos, t, QStringLiteral("15/05/2024"));
    ASSERT_EQ(peer.peticiones().size(), 1u);
    // The typed text goes in the body and the insurer code in a header; afterwards the text reads
    // "123".
    EXPECT_EQ(peer.peticiones()[0].cuerpo, "nro_afil=A123");
    EXPECT_EQ(peer.peticiones()[0].encabezado("cod_obsoc"), "20");
    EXPECT_EQ(t, QStringLiteral("123"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Apenom")), QStringLiteral("O HARA LUZ")); // quotes of the answer: blanks
    EXPECT_TRUE(estado().gTablaTmpWS.isEmpty());
    EXPECT_EQ(tablasTmp(), 0);

    // A text that is not a number: the rows whose number begins with it.
    elegir.reset();
    // "12%" is not a number, so both "123" and "1234" match and one request of 2 rows is recorded.
    t = QStringLiteral("12%");
    prdValidaBenefIapos(kIapos, t);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 2);
    EXPECT_EQ(pedidos[0].caption, kCaption);
    EXPECT_EQ(tablasTmp(), 0);
}

TEST_F(Iapos, TheServiceDownShowsOneMessageAndLeavesNoTable)
{
    // A closed port makes the connection fail, which must show exactly one critical message.
    testsupport::apuntaServiciosA(QStringLiteral("127.0.0.1:%1").arg(testsupport::PeerFalso::puertoCerrado()), 2);
    resultadoPrevio();
    QString t = QStringLiteral("123");
    prdValidaBenefIapos(kIapos, t);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("Error al conectar al Web Service\n\n")));
    EXPECT_TRUE(desk.messages()[0].text.endsWith(QStringLiteral("(rechazó la conexión).")))
        << desk.messages()[0].text.toStdString();
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_TRUE(estado().gTablaTmpWS.isEmpty());
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(tablasTmp(), 0);
}

TEST_F(Iapos, ATrippedGuardSendsNothingAndTheNextSearchDropsThePendingName)
{
    resultadoPrevio();
    // The guard trips before anything is sent: the text is emptied and the earlier found flag
    // stays. A temporary table name is left pending.
    QString t = QStringLiteral("1 DROP TABLE MBeneficiarios");
    prdValidaBenefIapos(kIapos, t);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(estado().gEncontroSN);
    EXPECT_FALSE(estado().gTablaTmpWS.isEmpty());
    EXPECT_EQ(peer.cantidad(), 0u);
    EXPECT_GT(cuenta(QStringLiteral("MBeneficiarios")).toInt(), 0);

    // A bare array answer is accepted. This search clears the pending name and leaves no table
    // behind.
    peer.responde("/modulos/ws/afil_iapos.php", {200, R"([{"nroafil":"777"}])"});
    t = QStringLiteral("777");
    prdValidaBenefIapos(kIapos, t);
    EXPECT_TRUE(estado().gEncontroSN);
    EXPECT_TRUE(estado().gTablaTmpWS.isEmpty());
    EXPECT_EQ(tablasTmp(), 0);
}
