/*
 * Checks the helpers that guard and prepare typed search text: the keyword guard, cutting at a
 * semicolon, quote marking, number recognition and binding, and how typed text becomes a search
 * pattern. Each table row runs in a loop and reports its text on failure.
 */
#include "search/Texto.h"
#include "platform/vb/Error.h"

#include <gtest/gtest.h>
#include <limits>

using namespace q;

TEST(Texto, TheKeywordGuardTripsOnAKeywordFollowedByABlankOnly)
{
    struct Caso {
        const char* texto;
        bool tripped;
    };
    // A keyword trips only when a blank follows it, wherever it starts, even inside backdrop; at
    // the end or before a tab it does not.
    const Caso casos[] = {
        {"drop table x", true},      {"xx DROP y", true},       {"backdrop x", true},   {"Delete from", true},
        {"exec sp", true},           {"kill 5", true},          {"ALTER x", true},      {"update t", true},
        {"insert y", true},          {"execute z", true},       {"perez drop", false},  {"dropx", false},
        {"DROP", false},             {"drop\tx", false},        {"GOMEZ", false},       {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fncTieneClaveSQL(QString::fromUtf8(c.texto)), c.tripped) << c.texto;
}

TEST(Texto, CutQuotesAndNumbers)
{
    // Everything from the first semicolon on is dropped.
    EXPECT_EQ(fncCortaPuntoYComa(QStringLiteral("abc;def;g")), QStringLiteral("abc"));
    EXPECT_EQ(fncCortaPuntoYComa(QStringLiteral("abc")), QStringLiteral("abc"));
    // Each apostrophe is replaced by the bracketed pair rather than doubled.
    EXPECT_EQ(fncComillas(QStringLiteral("D'AB'")), QStringLiteral("D['']AB['']"));
    EXPECT_TRUE(fncEsNumero(QStringLiteral(" 456 ")));
    // Surrounding blanks are ignored, but a slash makes the text no number.
    EXPECT_FALSE(fncEsNumero(QStringLiteral("123456/01")));
    EXPECT_FALSE(fncEsNumero(QStringLiteral("")));
    // Even a small whole number binds as a 64-bit integer.
    EXPECT_EQ(fncNumeroEnlazado(QStringLiteral("12")).typeId(), QMetaType::LongLong);
}

// Whole numbers bind as 64-bit integers, others as doubles; one no 64-bit integer holds is refused
// with the runtime's overflow (error 6).
TEST(Texto, BoundNumbersAndTheirRange)
{
    // 4000000000, beyond 32 bits, still binds whole; 1E+300 is refused with overflow, as is one
    // past either 64-bit end.
    const struct {
        const char* texto;
        QVariant enlazado; // invalid: refused
    } casos[] = {
        {"-9223372036854775808", QVariant(std::numeric_limits<qlonglong>::min())},
        {"4000000000", QVariant(4000000000LL)},
        {"12.5", QVariant(12.5)},
        {"12345678901234567890", QVariant()},
        {"9223372036854775808", QVariant()},
        {"-99999999999999999999", QVariant()},
        {"1E+300", QVariant()},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        if (!c.enlazado.isValid()) {
            try {
                fncNumeroEnlazado(t);
                ADD_FAILURE() << c.texto << " bound";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.number(), vb::errOverflow) << c.texto;
            }
            continue;
        }
        const QVariant v = fncNumeroEnlazado(t);
        EXPECT_EQ(v.typeId(), c.enlazado.typeId()) << c.texto;
        EXPECT_EQ(v, c.enlazado) << c.texto;
    }
}

TEST(Texto, TheWindowsPrepareTypedTextAlike)
{
    struct Caso {
        const char* texto;
        bool quitaPuntos;
        const char* preparado;
    };
    // Blank text becomes %, a leading * becomes %, other text is wrapped in %, a trimmed number
    // stays bare, and when asked dots leave 42.01.01 but CONS.MED keeps them.
    const Caso casos[] = {
        {"  ", false, "%"},          {"*GAR", false, "%GAR"},        {"GAR", false, "%GAR%"},
        {" 12 ", false, "12"},       {"%GAR", false, "%GAR"},        {"42.01.01", true, "420101"},
        {"42.01.01", false, "%42.01.01%"}, {"CONS.MED", true, "%CONS.MED%"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fncPreparaBusqueda(QString::fromUtf8(c.texto), c.quitaPuntos), QString::fromUtf8(c.preparado))
            << c.texto;
}
