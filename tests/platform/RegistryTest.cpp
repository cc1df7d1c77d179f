/*
 * Exercises registry::Store, which keeps registry-style keys and values under roots in a JSON file
 * in the folder TempHome sets up. A second Store on the same file sees what the first wrote, so
 * stores read the file rather than share memory. Key paths and value names match without regard to
 * case, setValue and createKey return false when they cannot save, and a file that cannot be
 * parsed is left untouched.
 */
#include "platform/registry/Registry.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using registry::Root;

TEST(Registry, ValuesByNameWithoutRegardToCaseAndKeptInTheSettingsFolder)
{
    testsupport::TempHome home;
    registry::Store store;
    // Without a path argument the store's file is registry.json in the temporary home.
    EXPECT_EQ(store.path(), home.path() + QStringLiteral("/registry.json"));
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");
    EXPECT_FALSE(store.keyExists(Root::LocalMachine, key));
    // value returns an empty result for a missing key or name, so it tests false.
    EXPECT_FALSE(store.value(Root::LocalMachine, key, QStringLiteral("manual.chm")));

    ASSERT_TRUE(
        store.setValue(Root::LocalMachine, key, QStringLiteral("Manual.chm"), QStringLiteral("/docs/")));
    // An empty name is the key's default value, stored beside the named one.
    ASSERT_TRUE(store.setValue(Root::LocalMachine, key, QString(), QStringLiteral("default")));
    // Another holder reads the same file; key paths and names match without regard to case.
    registry::Store otro;
    EXPECT_TRUE(
        otro.keyExists(Root::LocalMachine, QStringLiteral("software\\MICROSOFT\\windows\\html help")));
    // Roots are separate: the key exists under LocalMachine only.
    EXPECT_FALSE(otro.keyExists(Root::CurrentUser, key));
    const auto v = otro.value(Root::LocalMachine, key, QStringLiteral("MANUAL.CHM"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name, QStringLiteral("Manual.chm"));
    EXPECT_EQ(v->data, QStringLiteral("/docs/"));
    EXPECT_EQ(otro.value(Root::LocalMachine, key, QString())->data, QStringLiteral("default"));

    // Rewriting keeps one value under its first spelling; deleting removes it.
    ASSERT_TRUE(
        otro.setValue(Root::LocalMachine, key, QStringLiteral("manual.CHM"), QStringLiteral("/otra/")));
    // Two values remain, the named one and the default: rewriting did not add a third.
    ASSERT_EQ(store.values(Root::LocalMachine, key).size(), 2u);
    EXPECT_EQ(store.value(Root::LocalMachine, key, QStringLiteral("manual.chm"))->data,
              QStringLiteral("/otra/"));
    EXPECT_TRUE(store.deleteValue(Root::LocalMachine, key, QStringLiteral("manual.chm")));
    // A second delete finds nothing and returns false.
    EXPECT_FALSE(store.deleteValue(Root::LocalMachine, key, QStringLiteral("manual.chm")));
    EXPECT_TRUE(store.createKey(Root::ClassesRoot, QStringLiteral("CLSID\\{X}")));
    EXPECT_TRUE(store.keyExists(Root::ClassesRoot, QStringLiteral("clsid\\{x}")));
}

TEST(Registry, ExpandableValuesReadWithTheEnvironmentFilledIn)
{
    testsupport::TempHome home;
    qputenv("QV_REG_TEST", "/opt/ayuda");
    registry::Store store;
    // The trailing true marks the value expandable, so %QV_REG_TEST% is filled in on read; value
    // b, written without it, reads back literally.
    store.setValue(Root::CurrentUser, QStringLiteral("K"), QStringLiteral("a"),
                   QStringLiteral("%QV_REG_TEST%/x"), true);
    store.setValue(Root::CurrentUser, QStringLiteral("K"), QStringLiteral("b"),
                   QStringLiteral("%QV_REG_TEST%/x"));
    EXPECT_EQ(store.value(Root::CurrentUser, QStringLiteral("K"), QStringLiteral("a"))->data,
              QStringLiteral("/opt/ayuda/x"));
    EXPECT_EQ(store.value(Root::CurrentUser, QStringLiteral("K"), QStringLiteral("b"))->data,
              QStringLiteral("%QV_REG_TEST%/x"));
    // Removed so the variable does not leak into other tests.
    qunsetenv("QV_REG_TEST");
}

TEST(Registry, AnUnwritableStoreReportsTheFailure)
{
    testsupport::TempHome home;
    // A path under /proc cannot be created, so every write fails.
    registry::Store store(QStringLiteral("/proc/quorvalindo/registry.json"));
    EXPECT_FALSE(
        store.setValue(Root::LocalMachine, QStringLiteral("K"), QStringLiteral("v"), QStringLiteral("d")));
    // The failed write left nothing in the store either.
    EXPECT_FALSE(store.keyExists(Root::LocalMachine, QStringLiteral("K")));
}

TEST(Registry, AStoreThatCannotBeReadIsNotWrittenOver)
{
    testsupport::TempHome home;
    registry::Store store;
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes JSON that stops mid-way, so the store cannot parse its file.
    file.write("{\"HKLM\": {\"k\": {\"values\": [");
    file.close();
    EXPECT_FALSE(
        store.setValue(Root::LocalMachine, QStringLiteral("K"), QStringLiteral("v"), QStringLiteral("d")));
    EXPECT_FALSE(store.createKey(Root::LocalMachine, QStringLiteral("K")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both refusals left the unreadable file byte for byte as it was.
    EXPECT_EQ(file.readAll(), QByteArray("{\"HKLM\": {\"k\": {\"values\": ["));
}
