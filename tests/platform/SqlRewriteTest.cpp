// The rewrite list on the text, and the T-SQL LIKE matcher the embedded engine registers.
#include "platform/db/SqlRewrite.h"
#include "platform/db/EmbeddedEngine.h"

#include <gtest/gtest.h>

// Each pair holds an input to rewriteForEmbedded and the exact text it must give back. TOP n is
// taken out and leaves its space behind, which is why "SELECT  *" has two spaces. LIMIT n then
// goes at the end of its own statement: before a trailing line comment or semicolon, or before the
// closing parenthesis of a subquery.
TEST(SqlRewrite, ChangesOnlyTheListedConstructs)
{
    // CONVERT(DATETIME, becomes q_datetime( and keeps whatever followed the comma, space included.
    // The N prefix is dropped only where it opens a literal, so 'N''x' stays as it is. LEFT and
    // RIGHT are renamed only when used as functions, never in joins. A schema prefix is removed
    // only from a qualified wildcard such as norq.AutOperadores.*, while norq.clases.Nivel and the
    // FROM list keep theirs.
    const std::vector<std::pair<QString, QString>> cases = {
        {"SELECT TOP 1 * FROM NORQ.Tparam;", "SELECT  * FROM NORQ.Tparam LIMIT 1;"},
        {"SELECT top 1 * from Consumo where x = 1 ORDER BY y -- last",
         "SELECT  * from Consumo where x = 1 ORDER BY y LIMIT 1 -- last"},
        {"SELECT DISTINCT TOP (5) a FROM t", "SELECT DISTINCT  a FROM t LIMIT 5"},
        {"SELECT a FROM t WHERE b IN (SELECT TOP 2 b FROM u ORDER BY c) AND d = 1",
         "SELECT a FROM t WHERE b IN (SELECT  b FROM u ORDER BY c LIMIT 2) AND d = 1"},
        {"SELECT ISNULL(a, 0) FROM t", "SELECT IFNULL(a, 0) FROM t"},
        {"WHERE f >= CONVERT(DATETIME, '2024.01.31', 102)", "WHERE f >= q_datetime( '2024.01.31', 102)"},
        {"WHERE f = convert(datetime,?,126)", "WHERE f = q_datetime(?,126)"},
        {"WHERE n = N'Ñandú' AND m = 'N''x'", "WHERE n = 'Ñandú' AND m = 'N''x'"},
        {"WHERE  left(Codigo,1) = '3' AND RIGHT (x, 2) = 'ab'",
         "WHERE  q_left(Codigo,1) = '3' AND q_right (x, 2) = 'ab'"},
        {"FROM a LEFT JOIN b ON 1 = 1 RIGHT OUTER JOIN c ON 1 = 1",
         "FROM a LEFT JOIN b ON 1 = 1 RIGHT OUTER JOIN c ON 1 = 1"},
        // Literals, bracketed names and comments are data, not syntax.
        {"SELECT 'TOP 1 ISNULL(x' AS [ISNULL(], \"CONVERT(DATETIME,\" /* TOP 3 */ FROM t",
         "SELECT 'TOP 1 ISNULL(x' AS [ISNULL(], \"CONVERT(DATETIME,\" /* TOP 3 */ FROM t"},
        {"SELECT x FROM [norq].[TParamEspecial] WHERE NombreCpo LIKE '[AB]%'",
         "SELECT x FROM [norq].[TParamEspecial] WHERE NombreCpo LIKE '[AB]%'"},
        {"UPDATE t SET isnull_flag = 1", "UPDATE t SET isnull_flag = 1"},
        {"SELECT norq.AutOperadores.*, norq.clases.Nivel FROM norq.AutOperadores",
         "SELECT AutOperadores.*, norq.clases.Nivel FROM norq.AutOperadores"},
        {"SELECT [norq].[Consumo].*, x.* FROM NORQ.Consumo, x",
         "SELECT [Consumo].*, x.* FROM NORQ.Consumo, x"},
    };
    // On failure the input statement is printed, so the broken case can be found.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(db::rewriteForEmbedded(in), out) << in.toStdString();
}

// written is the table name as it appears in the text and bare is the name without schema or
// brackets. An alias after the name ("b") is not part of either. The FROM inside a parenthesised
// subquery in the select list is passed over, so the outer table is found.
TEST(SqlRewrite, FindsTheTableAndTheMarkers)
{
    EXPECT_EQ(db::selectTable("SELECT * FROM NORQ.Consumo WHERE Orden = ?").written,
              QStringLiteral("NORQ.Consumo"));
    EXPECT_EQ(db::selectTable("select a from [norq].[RBonos] b").bare, QStringLiteral("RBonos"));
    EXPECT_EQ(db::selectTable("SELECT (SELECT 1 FROM x) AS k FROM tsucursal").bare,
              QStringLiteral("tsucursal"));
    // Of the five question marks, the ones inside '...', inside [...] and after -- are not
    // markers, which leaves a = ? and b = ? for a count of 2.
    EXPECT_EQ(db::countMarkers("SELECT '?' , [?] FROM t WHERE a = ? AND b = ? -- ?"), 2);
}

// Each pattern is checked against a value with T-SQL LIKE rules. % matches any run, _ matches one
// character, [..] is a set, [^..] is a negated set and [a-c] is a range. [%] is a literal percent.
// Letters compare without case, accented ones too ("ñandú" matches "ÑANDÚ"). A bracket that is
// never closed is matched as itself ("[abc"). The whole value must be used up, so "abc" does not
// match "abcd".
TEST(LikeMatcher, FollowsTheServersPatterns)
{
    struct Case {
        const char* pattern;
        const char* value;
        bool match;
    };
    const Case cases[] = {
        {"PE%", "Perez", true},     {"%ez", "PEREZ", true},      {"_eto", "Beto", true},
        {"[AB]%", "Beto", true},    {"[AB]%", "Zoe", false},     {"[^AB]%", "Zoe", true},
        {"[a-c]eto", "beto", true}, {"[a-c]eto", "zeto", false}, {"O['']Brien", "O'Brien", true},
        {"%[%]%", "10% off", true}, {"%[%]%", "10 off", false},  {"ñandú", "ÑANDÚ", true},
        {"a%b%c", "axxbyyc", true}, {"a%b%c", "axxbyy", false},  {"", "", true},
        {"abc", "abcd", false},     {"[abc", "[abc", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::likeMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value)), c.match)
            << c.pattern << " ~ " << c.value;
    // With '!' as the escape character, "!%" is a literal percent, so "10!%" matches only the text
    // "10%" and not "100".
    EXPECT_TRUE(db::likeMatches(QStringLiteral("10!%"), QStringLiteral("10%"), u'!'));
    EXPECT_FALSE(db::likeMatches(QStringLiteral("10!%"), QStringLiteral("100"), u'!'));
}
