/*
 * Checks that setting an orientation stores it as the default for the printer the scripted desktop
 * currently picks, seen by any holder over a fresh registry store, and that names the existence
 * check rejects answer 0. The lambda accepts only "Laser", so "Fantasma" can be made current but
 * not set.
 */
#include "ui/ReportOrientation.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST(ReportOrientation, SetBecomesThePrintersDefaultAndUnknownPrintersAnswerNothing)
{
    testsupport::TempHome home;
    desktop::ScriptedDesktop desk;
    const auto existe = [](const QString& n) { return n == QStringLiteral("Laser"); };
    q::ReportOrientation ro(registry::Store(), existe);

    desk.printer(QStringLiteral("Laser"));
    ASSERT_EQ(desktop::pickPrinter(), QStringLiteral("Laser"));
    EXPECT_EQ(ro.GetPrinterOrientation(QStringLiteral("Laser")), 1); // the printer's own
    EXPECT_TRUE(ro.SetPrinterOrientation(2));
    // A stored default wins over the second argument, 1234.
    EXPECT_EQ(ro.GetPrinterOrientation(QStringLiteral("Laser"), 1234), 2);
    // Another holder sees the same default.
    EXPECT_EQ(q::ReportOrientation(registry::Store(), existe).GetPrinterOrientation(QStringLiteral("Laser")),
              2);
    EXPECT_TRUE(ro.SetPrinterOrientation(1));
    EXPECT_EQ(ro.GetPrinterOrientation(QStringLiteral("Laser")), 1);

    // A name rejected by the existence check reads 0, not a stored value.
    EXPECT_EQ(ro.GetPrinterOrientation(QStringLiteral("No existe")), 0);

    // The current printer cannot be opened: False, and the default stays.
    desk.printer(QStringLiteral("Fantasma"));
    desktop::pickPrinter();
    EXPECT_FALSE(ro.SetPrinterOrientation(2));
    EXPECT_EQ(ro.GetPrinterOrientation(QStringLiteral("Laser")), 1);
}
