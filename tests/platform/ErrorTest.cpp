#include "platform/vb/Error.h"

#include <gtest/gtest.h>

TEST(VbError, CarriesNumberAndStandardText)
{
    const vb::Error e(vb::errSubscript);
    EXPECT_EQ(e.number(), 9);
    EXPECT_EQ(e.description(), QStringLiteral("Subscript out of range"));
    const vb::Error provider(vb::errProviderUnreachable, QStringLiteral("no server"));
    EXPECT_EQ(provider.description(), QStringLiteral("no server"));
}
