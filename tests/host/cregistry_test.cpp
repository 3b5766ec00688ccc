/*
 * Exercises CRegistry's machine and application settings against the file-backed registry store in
 * a temporary data directory. Writes create any missing parent keys, and reads of absent keys or
 * values give empty strings. Key names match without regard to letter case, and deleting a key
 * removes its whole subtree. Listing keys is stateful: FindFirstMachineKey starts a listing,
 * GetNextMachineKey continues it, and an empty string marks the end. A failed write sets lastError
 * and leaves the stored value unchanged.
 */
#include "host/cregistry.h"

#include "platform/registrystore.h"
#include "texts/plugininfo.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using mrv::CRegistry;

namespace {

// dataDir is declared before registry, so it is built first and destroyed last, and it outlives
// every registry call.
class CRegistryTest : public ::testing::Test
{
protected:
    testsupport::TempDataDir dataDir;
    CRegistry registry;
};

TEST_F(CRegistryTest, WritingCreatesMissingParentKeysAndReadsBack)
{
    registry.MachineSetting("SOFTWARE\\LonWorks\\LCA\\Plug-Ins\\X", "Version", "1.1");
    EXPECT_EQ(registry.lastError(), 0);
    EXPECT_EQ(registry.MachineSetting("SOFTWARE\\LonWorks\\LCA\\Plug-Ins\\X", "Version"), "1.1");
    // Writing one path made exactly one child at each level, so the listing under LCA ends after
    // its first name.
    EXPECT_EQ(registry.FindFirstMachineKey("SOFTWARE\\LonWorks\\LCA"), "Plug-Ins");
    EXPECT_EQ(registry.GetNextMachineKey(), "");
}

TEST_F(CRegistryTest, AbsentThingsReadAsEmpty)
{
    registry.MachineSetting("SOFTWARE\\K", "Named", "v");
    EXPECT_EQ(registry.MachineSetting("SOFTWARE\\K", ""), "") << "default value never written";
    EXPECT_EQ(registry.MachineSetting("SOFTWARE\\K", "Other"), "");
    EXPECT_EQ(registry.MachineSetting("SOFTWARE\\Nowhere", "Named"), "");
    registry.MachineSetting("SOFTWARE\\K", "", "dflt");
    // The lower-case path finds the key that was written in upper case, so key lookups ignore
    // letter case.
    EXPECT_EQ(registry.MachineSetting("software\\k", ""), "dflt");
}

TEST_F(CRegistryTest, DeletingAKeyRemovesItsWholeTree)
{
    registry.MachineSetting("SOFTWARE\\Top\\A", "v", "1");
    registry.MachineSetting("SOFTWARE\\Top\\B\\C", "v", "2");
    registry.MachineSetting("SOFTWARE\\Keep", "v", "3");
    bool success = false;
    registry.DeleteMachineKey("SOFTWARE\\Top", success);
    EXPECT_TRUE(success);
    EXPECT_EQ(registry.FindFirstMachineKey("SOFTWARE"), "Keep");
    EXPECT_EQ(registry.GetNextMachineKey(), "");
    EXPECT_EQ(registry.MachineSetting("SOFTWARE\\Keep", "v"), "3");
}

TEST_F(CRegistryTest, DeletingEndsOnKeysWithEmptyOrBlankNamesBelowIt)
{
    // These sections have an empty or blank path segment under Top, so they are not taken as keys.
    // The delete removes Top and Sub, and SOFTWARE then lists no children, yet these lines stay in
    // the file unchanged.
    const QString kept = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Top\\\\x]\n\"a\"=\"1\"\n\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Top\\ \\y]\n\"b\"=\"2\"\n";
    testsupport::writeFile(platform::RegistryStore(platform::RegistryRoot::LocalMachine).filePath(),
                           ("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Top\\Sub]\n\n" + kept)
                               .toUtf8());
    bool success = false;
    registry.DeleteMachineKey("SOFTWARE\\Top", success);
    EXPECT_TRUE(success);
    EXPECT_EQ(registry.FindFirstMachineKey("SOFTWARE"), "");
    QFile file(platform::RegistryStore(platform::RegistryRoot::LocalMachine).filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(kept)) << "lines that name no key stay as they stand";
}

TEST_F(CRegistryTest, DeletingAMissingKeyReportsFailure)
{
    bool success = true;
    registry.DeleteMachineKey("SOFTWARE\\Nope", success);
    EXPECT_FALSE(success);
}

TEST_F(CRegistryTest, AFailedWriteSetsTheErrorCodeAndKeepsTheOldValue)
{
    registry.MachineSetting("SOFTWARE\\K", "v", "old");
    // The limit is the file's current size, so rewriting the file with a longer value cannot fit
    // and the write fails.
    const qint64 size = QFile(platform::RegistryStore(platform::RegistryRoot::LocalMachine).filePath()).size();
    {
        // The limit lasts only to the end of this block, so the read that follows runs without it.
        testsupport::FileSizeLimit limit(size);
        registry.MachineSetting("SOFTWARE\\K", "v", "a value far too long to fit");
    }
    EXPECT_EQ(registry.lastError(), CRegistry::kWriteFailed);
    EXPECT_EQ(registry.MachineSetting("SOFTWARE\\K", "v"), "old");
}

TEST_F(CRegistryTest, AppSettingsLiveBelowThePerUserAppletsKey)
{
    registry.AppSetting("Window", "Left", "10");
    EXPECT_EQ(registry.AppSetting("Window", "Left"), "10");
    // AppSetting values sit in the current-user store under Applets and the plug-in name, and the
    // machine store does not see them.
    const platform::RegistryStore user(platform::RegistryRoot::CurrentUser);
    EXPECT_EQ(user.stringValue("SOFTWARE\\LonWorks\\LCA\\Applets\\" + mrv::kPlugInName + "\\Window", "Left"), "10");
    EXPECT_EQ(registry.MachineSetting("SOFTWARE\\LonWorks\\LCA\\Applets\\" + mrv::kPlugInName + "\\Window", "Left"),
              "");
}

} // namespace
