/*
 * Checks that reset puts fields of the shared state, changed beforehand, back to their starting
 * values.
 */
#include "startup/Estado.h"

#include <gtest/gtest.h>

TEST(Estado, ResetRestoresTheStartingValues)
{
    auto& e = q::estado();
    e.gErrNro = 9;
    e.gSeparador = QString();
    // Non-empty, so an empty list afterwards shows reset cleared it.
    e.gParamsSP = {1, 2};
    e.reset();
    EXPECT_EQ(e.gErrNro, 0);
    EXPECT_EQ(e.gSeparador, QStringLiteral("~"));
    EXPECT_TRUE(e.gParamsSP.empty());
}
