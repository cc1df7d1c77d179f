// The embedded engine runs the program's T-SQL: the rewrite list, one case per construct, checked
// on the text and run on a real catalog; the registered functions; dates and declared types.
#include "CatalogFixture.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/SqlRewrite.h"
#include "platform/vb/Error.h"

#include <QFile>

using testsupport::CatalogFixture;

TEST(SqlRewrite, ChangesOnlyTheListedConstructs)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"SELECT TOP 1 * FROM NORQ.Tparam;", "SELECT  * FROM NORQ.Tparam LIMIT 1;"},
        {"SELECT top 1 * from Consumo where x = 1 ORDER BY y -- last", "SELECT  * from Consumo where x = 1 ORDER BY y LIMIT 1 -- last"},
        {"SELECT DISTINCT TOP (5) a FROM t", "SELECT DISTINCT  a FROM t LIMIT 5"},
        {"SELECT a FROM t WHERE b IN (SELECT TOP 2 b FROM u ORDER BY c) AND d = 1",
         "SELECT a FROM t WHERE b IN (SELECT  b FROM u ORDER BY c LIMIT 2) AND d = 1"},
        {"SELECT ISNULL(a, 0) FROM t", "SELECT IFNULL(a, 0) FROM t"},
        {"WHERE f >= CONVERT(DATETIME, '2024.01.31', 102)", "WHERE f >= q_datetime( '2024.01.31', 102)"},
        {"WHERE f = convert(datetime,?,126)", "WHERE f = q_datetime(?,126)"},
        {"WHERE n = N'Ñandú' AND m = 'N''x'", "WHERE n = 'Ñandú' AND m = 'N''x'"},
        // Literals, bracketed names and comments are data, not syntax.
        {"SELECT 'TOP 1 ISNULL(x' AS [ISNULL(], \"CONVERT(DATETIME,\" /* TOP 3 */ FROM t",
         "SELECT 'TOP 1 ISNULL(x' AS [ISNULL(], \"CONVERT(DATETIME,\" /* TOP 3 */ FROM t"},
        {"SELECT x FROM [norq].[TParamEspecial] WHERE NombreCpo LIKE '[AB]%'",
         "SELECT x FROM [norq].[TParamEspecial] WHERE NombreCpo LIKE '[AB]%'"},
        {"UPDATE t SET isnull_flag = 1", "UPDATE t SET isnull_flag = 1"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(db::rewriteForEmbedded(in), out) << in.toStdString();
}

TEST(SqlRewrite, FindsTheTableAndTheMarkers)
{
    EXPECT_EQ(db::selectTable("SELECT * FROM NORQ.Consumo WHERE Orden = ?").written, QStringLiteral("NORQ.Consumo"));
    EXPECT_EQ(db::selectTable("select a from [norq].[RBonos] b").bare, QStringLiteral("RBonos"));
    EXPECT_EQ(db::selectTable("SELECT (SELECT 1 FROM x) AS k FROM tsucursal").bare, QStringLiteral("tsucursal"));
    EXPECT_EQ(db::countMarkers("SELECT '?' , [?] FROM t WHERE a = ? AND b = ? -- ?"), 2);
}

TEST(LikeMatcher, FollowsTheServersPatterns)
{
    struct Case {
        const char* pattern;
        const char* value;
        bool match;
    };
    const Case cases[] = {
        {"PE%", "Perez", true},       {"%ez", "PEREZ", true},     {"_eto", "Beto", true},
        {"[AB]%", "Beto", true},      {"[AB]%", "Zoe", false},    {"[^AB]%", "Zoe", true},
        {"[a-c]eto", "beto", true},   {"[a-c]eto", "zeto", false}, {"O['']Brien", "O'Brien", true},
        {"%[%]%", "10% off", true},   {"%[%]%", "10 off", false}, {"ñandú", "ÑANDÚ", true},
        {"a%b%c", "axxbyyc", true},   {"a%b%c", "axxbyy", false}, {"", "", true},
        {"abc", "abcd", false},       {"[abc", "[abc", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::likeMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value)), c.match)
            << c.pattern << " ~ " << c.value;
    EXPECT_TRUE(db::likeMatches(QStringLiteral("10!%"), QStringLiteral("10%"), u'!'));
    EXPECT_FALSE(db::likeMatches(QStringLiteral("10!%"), QStringLiteral("100"), u'!'));
}

using EmbeddedEngine = CatalogFixture;

TEST_F(EmbeddedEngine, RunsEveryConstructOfTheRewriteList)
{
    db::setServerDate(QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)));
    struct Case {
        const char* construct;
        QString sql;
        db::Params params;
        QVariant expected;
    };
    const std::vector<Case> cases = {
        {"NORQ owner, two parts", "SELECT Nombre FROM NORQ.Personas WHERE Personas_ID = 2", {}, "Beto"},
        {"NORQ owner, three parts", "SELECT [norq].[Personas].[Nombre] FROM NORQ.Personas WHERE Personas_ID = ?",
         {3}, "Ñandú"},
        {"NORQ owner in a condition", "select * from norq.Personas where norq.personas.Personas_ID = 4", {}, 4},
        {"TOP n", "SELECT TOP 1 Nombre FROM NORQ.Personas ORDER BY Personas_ID DESC;", {}, "Zoe"},
        {"TOP in a subquery", "SELECT count(*) FROM (SELECT TOP (2) * FROM NORQ.Personas) t", {}, 2},
        {"ISNULL", "SELECT ISNULL(Apodo, 'sin') FROM NORQ.Personas WHERE Personas_ID = 1", {}, "sin"},
        {"CONVERT style 102", "SELECT count(*) FROM NORQ.Personas WHERE Alta >= CONVERT(DATETIME, ?, 102)",
         {"2024.03.01"}, 2},
        {"CONVERT style 126", "SELECT count(*) FROM NORQ.Personas WHERE Alta < CONVERT(DATETIME, ?, 126)",
         {"2024-03-01T08:30:00"}, 2},
        {"N'..'", "SELECT Personas_ID FROM NORQ.Personas WHERE Nombre = N'Ñandú'", {}, 3},
        {"LIKE with a class", "SELECT count(*) FROM NORQ.Personas WHERE Nombre LIKE '[AB]%'", {}, 2},
        {"LIKE with a negated class", "SELECT count(*) FROM NORQ.Personas WHERE Nombre NOT LIKE '[^Z]%'", {}, 1},
        {"LIKE with the quote class", "SELECT Personas_ID FROM NORQ.Personas WHERE Nombre LIKE ?", {"O['']Brien"}, 4},
        {"GETDATE", "SELECT GETDATE()", {}, QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30))},
        {"GETDATE in a comparison", "SELECT count(*) FROM NORQ.Personas WHERE Alta < GETDATE()", {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.construct);
        try {
            EXPECT_EQ(scalar(c.sql, c.params), c.expected);
        } catch (const vb::Error& e) {
            ADD_FAILURE() << e.number() << " " << e.description().toStdString();
        }
    }
    db::setServerDate(std::nullopt);
}

TEST_F(EmbeddedEngine, DeclaredTypesGiveAdoNumbersAndSizes)
{
    const auto rs = open()->query("SELECT * FROM NORQ.Tipos");
    const std::vector<std::pair<int, int>> expected = {
        {3, 4},   {2, 2},     {17, 1},   {11, 2},  {4, 4},   {5, 8},          {6, 8},          {131, 19},
        {135, 16}, {129, 3}, {200, 50}, {130, 4}, {202, 60}, {201, 2147483647}, {203, 1073741823}, {205, 2147483647},
    };
    ASSERT_EQ(rs->fieldCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < rs->fieldCount(); ++i) {
        EXPECT_EQ(rs->field(i).type, expected[i].first) << rs->field(i).name.toStdString();
        EXPECT_EQ(rs->field(i).definedSize, expected[i].second) << rs->field(i).name.toStdString();
    }
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->bof() && rs->eof());
    // Expressions have no declared type: they take the type of their values.
    const auto ex = open()->query("SELECT count(*) AS n, max(Alta) AS ultima, 'x' || Nombre AS t, 1.5 AS r "
                                  "FROM NORQ.Personas GROUP BY Nombre ORDER BY Nombre");
    EXPECT_EQ(ex->field(0).type, 3);
    EXPECT_EQ(ex->field(1).type, 135);
    EXPECT_EQ(ex->field(2).type, 200);
    EXPECT_EQ(ex->field(3).type, 5);
    EXPECT_EQ(ex->value(1), QVariant(QDateTime(QDate(2024, 1, 15), QTime(0, 0))));
}

TEST_F(EmbeddedEngine, DatesAreStoredAsPlainTextAndReadBackAsDates)
{
    const auto cnn = open();
    const QDateTime when(QDate(2025, 2, 3), QTime(4, 5, 6));
    cnn->execute("UPDATE NORQ.Personas SET Alta = ? WHERE Personas_ID = 5", {when});
    cnn->execute("UPDATE NORQ.Personas SET Alta = ? WHERE Personas_ID = 4", {QDate(2025, 2, 3)});
    EXPECT_EQ(scalar("SELECT typeof(Alta) || ' ' || Alta FROM NORQ.Personas WHERE Personas_ID = 5"),
              QVariant("text 2025-02-03 04:05:06"));
    EXPECT_EQ(scalar("SELECT Alta FROM NORQ.Personas WHERE Personas_ID = 4"),
              QVariant(QDateTime(QDate(2025, 2, 3), QTime(0, 0))));
    const auto rs = cnn->query("SELECT Alta, Saldo, Activo FROM NORQ.Personas WHERE Personas_ID = 5");
    EXPECT_EQ(rs->value(0), QVariant(when));
    EXPECT_EQ(rs->value(1).typeId(), QMetaType::Double);
    EXPECT_EQ(rs->value(2), QVariant(true));
    // Comparisons between the stored text and a bound date hold.
    EXPECT_EQ(scalar("SELECT count(*) FROM NORQ.Personas WHERE Alta >= ?", {when}), QVariant(1));
}

TEST_F(EmbeddedEngine, MissingCatalogCannotBeReachedAndIsNotCreated)
{
    for (const QString& catalog : {QStringLiteral("bdNoEsta"), QString()}) {
        try {
            db::Connection::open(oleDb(catalog));
            ADD_FAILURE() << "opened " << catalog.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), -2147467259);
        }
    }
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/bdNoEsta.db")));
    // A file that is not a database cannot be reached either.
    QFile junk(folder() + QStringLiteral("/bdRoto.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try {
        db::Connection::open(oleDb(QStringLiteral("bdRoto")));
        ADD_FAILURE() << "opened a file that is not a database";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147467259);
    }
}

TEST_F(EmbeddedEngine, FailuresCarryNegativeNumbersAndTheEnginesText)
{
    const auto cnn = open();
    struct Case {
        QString sql;
        db::Params params;
        int number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM NORQ.NoExiste", {}, -2147217865, "no such table"},
        {"SELEC 1", {}, -2147217900, "syntax error"},
        {"INSERT INTO NORQ.Personas (Personas_ID, Nombre) VALUES (1, 'x')", {}, -2147217873, "UNIQUE"},
        {"SELECT CONVERT(DATETIME, ?, 102)", {"31/01/2024"}, -2147217913, "Conversion failed"},
        {"SELECT * FROM NORQ.Personas WHERE Nombre = ? AND Apodo = ?", {"Ana"}, 9, "Subscript"},
    };
    for (const auto& c : cases) {
        try {
            cnn->query(c.sql, c.params);
            ADD_FAILURE() << "no error for " << c.sql.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql.toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(c.text))) << e.description().toStdString();
        }
    }
}

TEST_F(EmbeddedEngine, ServerDateCanBePinnedByTheEnvironment)
{
    qputenv("QUORVALINDO_SERVER_DATE", "2030-01-02 03:04:05");
    EXPECT_EQ(scalar("SELECT GETDATE()"), QVariant(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))));
    qunsetenv("QUORVALINDO_SERVER_DATE");
}
