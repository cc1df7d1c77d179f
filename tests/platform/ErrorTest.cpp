/*
 * Checks that vb::Error keeps its number and takes the standard description for a code, that a
 * text passed in replaces that description, and that two data errors carry the expected numbers.
 */
#include "platform/vb/Error.h"

#include <gtest/gtest.h>

TEST(VbError, CarriesNumberAndStandardText)
{
    const vb::Error e(vb::errSubscript);
    EXPECT_EQ(e.number(), 9);
    EXPECT_EQ(e.description(), QStringLiteral("Subíndice fuera del intervalo"));
    const vb::Error provider(vb::errProviderUnreachable, QStringLiteral("no server"));
    EXPECT_EQ(provider.description(), QStringLiteral("no server"));
}

TEST(VbError, NamesTheDataErrors)
{
    EXPECT_EQ(vb::Error(vb::errBadArguments).number(), 3001);
    EXPECT_EQ(vb::Error(vb::errNoCurrentRecord).number(), 3021);
}
