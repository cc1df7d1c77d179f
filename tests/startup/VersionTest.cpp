// The client's version text and the update check against the minimum the database asks for.
#include "startup/Version.h"

#include <gtest/gtest.h>

namespace {

TEST(Version, TextsOfTheVersion)
{
    const q::VersionPrograma v{1, 2, 15};
    EXPECT_EQ(q::fncTextoVersion(v), QStringLiteral("Versión 001.002.015"));
    EXPECT_EQ(q::fncVersionTitulo(v), QStringLiteral("1.2.15"));
}

TEST(Version, OlderIsAPlainComparisonOfTheTexts)
{
    struct Caso {
        const char* minima;
        bool anterior;
    };
    const Caso casos[] = {
        {"Versión 001.002.010", true},
        {"Versión 001.002.003", false},
        {"Versión 001.002.002", false},
        {"001.009.000", false},        // the digit 0 sorts before the letter V
        {"", false},                   // no minimum
        {"versión 000.000.001", true}, // case counts: "V" sorts before "v"
    };
    const QString cliente = QStringLiteral("Versión 001.002.003");
    for (const Caso& c : casos)
        EXPECT_EQ(q::fncVersionAnterior(cliente, QString::fromUtf8(c.minima)), c.anterior) << c.minima;
}

} // namespace
