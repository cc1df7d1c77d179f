/*
 * Tests LectorCampos, which splits the state's tilde-joined field names (gCampos) and values
 * (gValores) with prdArmaCampos and then looks a value up by name with fncValorCampo. A lookup
 * misses, giving a null string, before any split and after names are cleared. Copies made with
 * LectorCampos::compartido() share one split, while a plain reader keeps its own. Values set
 * through fijaResultado stay whole even when they contain a tilde.
 */
#include "binding/Campos.h"
#include "startup/Estado.h"

#include <gtest/gtest.h>

using q::LectorCampos;

class Campos : public ::testing::Test {
protected:
    // Resets the global state so the names and values one test sets do not reach the next.
    void TearDown() override { q::estado().reset(); }
};

TEST_F(Campos, ReadsByTrimmedNameIgnoringCaseFirstMatchWins)
{
    LectorCampos l;
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("Codigo")), QString()); // before any split
    auto& e = q::estado();
    // "Codigo" appears twice, and the lookup below gives "20", from the first match, not "99".
    e.gCampos = QStringLiteral("Codigo~Descripcion~Codigo");
    e.gValores = QStringLiteral("20~ ~99");
    l.prdArmaCampos();
    // Only the name is trimmed; the value " " comes back unchanged.
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("  descripcion ")), QStringLiteral(" "));
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("CODIGO")), QStringLiteral("20"));
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("Otro")), QString());
    e.gCampos.clear();
    l.prdArmaCampos();
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("Codigo")), QString());
}

TEST_F(Campos, EachWindowKeepsItsSplitButTheSharedReaderIsOne)
{
    auto& e = q::estado();
    e.gCampos = QStringLiteral("A");
    e.gValores = QStringLiteral("1");
    LectorCampos propio, compartido1 = LectorCampos::compartido(), compartido2 = LectorCampos::compartido();
    propio.prdArmaCampos();
    compartido1.prdArmaCampos();
    e.gValores = QStringLiteral("2");
    // Re-splitting through compartido2 after gValores became "2" changes what compartido1 reads,
    // while propio keeps the "1" it split earlier.
    compartido2.prdArmaCampos();
    EXPECT_EQ(propio.fncValorCampo(QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(compartido1.fncValorCampo(QStringLiteral("A")), QStringLiteral("2"));
}

TEST_F(Campos, ATildeInsideAValueDoesNotShiftTheNames)
{
    auto& e = q::estado();
    // Three names but four tilde-separated parts in the joined values: the reader still pairs
    // "Obs" with "a~b".
    e.fijaResultado({QStringLiteral("Nombre"), QStringLiteral("Obs"), QStringLiteral("Plan")},
                    {QStringLiteral("PEREZ"), QStringLiteral("a~b"), QStringLiteral("7")});
    EXPECT_EQ(e.gValores, QStringLiteral("PEREZ~a~b~7"));
    LectorCampos l;
    l.prdArmaCampos();
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("Obs")), QStringLiteral("a~b"));
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("Plan")), QStringLiteral("7"));
    // A writer that sets only the joined texts is split as before.
    e.gCampos = QStringLiteral("X~Y");
    e.gValores = QStringLiteral("1~2");
    l.prdArmaCampos();
    EXPECT_EQ(l.fncValorCampo(QStringLiteral("Y")), QStringLiteral("2"));
}
