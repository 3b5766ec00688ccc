#include "platform/registrystore.h"

#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::RegistryRoot;
using platform::RegistryStore;

namespace {

class RegistryStoreTest : public ::testing::Test
{
protected:
    testsupport::TempDataDir dataDir;
    RegistryStore machine{RegistryRoot::LocalMachine};
};

TEST_F(RegistryStoreTest, LivesInTheDataDirectoryPerRoot)
{
    EXPECT_EQ(machine.filePath(), dataDir.filePath("registry/machine.reg"));
    EXPECT_EQ(RegistryStore(RegistryRoot::CurrentUser).filePath(), dataDir.filePath("registry/user.reg"));
}

TEST_F(RegistryStoreTest, WritesInTheRegeditLayoutWithEscapes)
{
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\LonWorks", "LonWorks Path", "C:\\Lon \"Works\""));
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\LonWorks", "", "default"));
    QFile file(machine.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n"));
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\LonWorks]\n"));
    EXPECT_TRUE(text.contains("\"LonWorks Path\"=\"C:\\\\Lon \\\"Works\\\"\"\n"));
    EXPECT_TRUE(text.contains("@=\"default\"\n"));
    EXPECT_EQ(machine.stringValue("software\\lonworks", "LONWORKS PATH"), "C:\\Lon \"Works\"");
}

TEST_F(RegistryStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\LonWorks\\LCA", "Value", "1"));
    ASSERT_TRUE(machine.setStringValue("software\\LONWORKS\\lca", "VALUE", "2"));
    EXPECT_EQ(machine.subkeys("SOFTWARE"), QStringList{"LonWorks"});
    EXPECT_EQ(machine.subkeys("software\\lonworks"), QStringList{"LCA"});
    EXPECT_EQ(machine.stringValue("SOFTWARE\\LonWorks\\LCA", "value"), "2");
}

TEST_F(RegistryStoreTest, MissingKeysValuesAndOtherTypesReadAsNothing)
{
    testsupport::writeFile(machine.filePath(),
                           "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\n"
                           "\"Count\"=dword:00000001\n"
                           "\"Text\"=\"x\"\n");
    EXPECT_TRUE(machine.keyExists("SOFTWARE\\A")) << "a parent of a listed key exists";
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\A\\B", "Count").has_value());
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\A\\B", "").has_value());
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\Missing", "Text").has_value());
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A\\B", "Text"), "x");
}

TEST_F(RegistryStoreTest, LinesItCannotReadSurviveAWrite)
{
    testsupport::writeFile(machine.filePath(),
                           "Windows Registry Editor Version 5.00\n"
                           "; written by hand\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n"
                           "\"v\"=\"1\"\n"
                           "[HKEY_LOCAL_MACHINE\\broken\n"
                           "not a value\n");
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\B", "w", "2"));
    QFile file(machine.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("; written by hand\n"));
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\broken\nnot a value\n"));
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "v"), "1");
    EXPECT_EQ(machine.stringValue("SOFTWARE\\B", "w"), "2");
}

TEST_F(RegistryStoreTest, DeleteRefusesKeysWithSubkeysAndMissingKeys)
{
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\A\\B", "v", "1"));
    EXPECT_FALSE(machine.deleteKey("SOFTWARE\\A"));
    EXPECT_FALSE(machine.deleteKey("SOFTWARE\\Nope"));
    EXPECT_TRUE(machine.deleteKey("SOFTWARE\\A\\B"));
    EXPECT_TRUE(machine.deleteKey("SOFTWARE\\A"));
    EXPECT_FALSE(machine.keyExists("SOFTWARE\\A"));
    EXPECT_TRUE(machine.keyExists("SOFTWARE"));
}

TEST_F(RegistryStoreTest, AWriteThatCannotBeSavedFailsAndLeavesTheFileAsItWas)
{
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\A", "v", "kept"));
    QFile file(machine.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        testsupport::FileSizeLimit limit(before.size());
        EXPECT_FALSE(machine.setStringValue("SOFTWARE\\A", "v", "a much longer text that does not fit"));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "v"), "kept");
}

} // namespace
