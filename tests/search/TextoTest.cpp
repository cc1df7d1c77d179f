#include "search/Texto.h"

#include <gtest/gtest.h>

using namespace q;

TEST(Texto, TheKeywordGuardTripsOnAKeywordFollowedByABlankOnly)
{
    struct Caso {
        const char* texto;
        bool tripped;
    };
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
    EXPECT_EQ(fncCortaPuntoYComa(QStringLiteral("abc;def;g")), QStringLiteral("abc"));
    EXPECT_EQ(fncCortaPuntoYComa(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(fncComillas(QStringLiteral("D'AB'")), QStringLiteral("D['']AB['']"));
    EXPECT_TRUE(fncEsNumero(QStringLiteral(" 456 ")));
    EXPECT_FALSE(fncEsNumero(QStringLiteral("123456/01")));
    EXPECT_FALSE(fncEsNumero(QStringLiteral("")));
    EXPECT_EQ(fncNumeroEnlazado(QStringLiteral("12")).typeId(), QMetaType::LongLong);
}

TEST(Texto, TheWindowsPrepareTypedTextAlike)
{
    struct Caso {
        const char* texto;
        bool quitaPuntos;
        const char* preparado;
    };
    const Caso casos[] = {
        {"  ", false, "%"},          {"*GAR", false, "%GAR"},        {"GAR", false, "%GAR%"},
        {" 12 ", false, "12"},       {"%GAR", false, "%GAR"},        {"42.01.01", true, "420101"},
        {"42.01.01", false, "%42.01.01%"}, {"CONS.MED", true, "%CONS.MED%"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fncPreparaBusqueda(QString::fromUtf8(c.texto), c.quitaPuntos), QString::fromUtf8(c.preparado))
            << c.texto;
}
