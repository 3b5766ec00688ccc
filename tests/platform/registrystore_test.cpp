/*
 * Tests platform::RegistryStore, which keeps one file per registry root under the data directory
 * in the regedit export layout. Some tests write through the store and read the raw file back;
 * others write a file by hand and read it through the store. Together they cover names that match
 * without case but keep their first spelling, lines the parser cannot read surviving a save,
 * writes and undecodable files that fail without touching the file, UTF-16 exports saved back in
 * their encoding, large continued binary values, and two processes saving at once without losing a
 * change.
 */
#include "platform/registrystore.h"

#include "testsupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using platform::RegistryRoot;
using platform::RegistryStore;

namespace {

class RegistryStoreTest : public ::testing::Test
{
protected:
    // Declared before the store, so the temporary data directory is constructed before it and
    // destroyed after it.
    testsupport::TempDataDir dataDir;
    RegistryStore machine{RegistryRoot::LocalMachine};
};

TEST_F(RegistryStoreTest, LivesInTheDataDirectoryPerRoot)
{
    // The machine root maps to registry/machine.reg and the user root to registry/user.reg inside
    // the data directory.
    EXPECT_EQ(machine.filePath(), dataDir.filePath("registry/machine.reg"));
    EXPECT_EQ(RegistryStore(RegistryRoot::CurrentUser).filePath(), dataDir.filePath("registry/user.reg"));
}

TEST_F(RegistryStoreTest, WritesInTheRegeditLayoutWithEscapes)
{
    // The value holds a backslash and quotes, so the file must escape them: backslashes doubled
    // and each quote preceded by a backslash, as the check on the value line below expects.
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\LonWorks", "LonWorks Path", "C:\\Lon \"Works\""));
    // An empty value name is the key's default value, which the file spells as @= rather than a
    // quoted name.
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\LonWorks", "", "default"));
    QFile file(machine.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n"));
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\LonWorks]\n"));
    EXPECT_TRUE(text.contains("\"LonWorks Path\"=\"C:\\\\Lon \\\"Works\\\"\"\n"));
    EXPECT_TRUE(text.contains("@=\"default\"\n"));
    // Reading with different letter case still finds the value, and the escapes are undone on the
    // way back.
    EXPECT_EQ(machine.stringValue("software\\lonworks", "LONWORKS PATH"), "C:\\Lon \"Works\"");
}

TEST_F(RegistryStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\LonWorks\\LCA", "Value", "1"));
    // Differs from the write above only in case, so it hits the same key and value: the subkeys
    // keep the first spelling and the value becomes "2".
    ASSERT_TRUE(machine.setStringValue("software\\LONWORKS\\lca", "VALUE", "2"));
    EXPECT_EQ(machine.subkeys("SOFTWARE"), QStringList{"LonWorks"});
    EXPECT_EQ(machine.subkeys("software\\lonworks"), QStringList{"LCA"});
    EXPECT_EQ(machine.stringValue("SOFTWARE\\LonWorks\\LCA", "value"), "2");
}

TEST_F(RegistryStoreTest, MissingKeysValuesAndOtherTypesReadAsNothing)
{
    // Only string values are read. The dword reads as nothing, as does the key's default value,
    // which this file never sets.
    testsupport::writeFile(machine.filePath(),
                           "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\n"
                           "\"Count\"=dword:00000001\n"
                           "\"Text\"=\"x\"\n");
    // SOFTWARE\A has no header of its own, yet it exists because SOFTWARE\A\B does.
    EXPECT_TRUE(machine.keyExists("SOFTWARE\\A")) << "a parent of a listed key exists";
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\A\\B", "Count").has_value());
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\A\\B", "").has_value());
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\Missing", "Text").has_value());
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A\\B", "Text"), "x");
}

TEST_F(RegistryStoreTest, LinesItCannotReadSurviveAWrite)
{
    // Holds a comment, a header with no closing bracket, a line without "=", and a value that
    // follows the broken header.
    testsupport::writeFile(machine.filePath(),
                           "Windows Registry Editor Version 5.00\n"
                           "; written by hand\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n"
                           "\"v\"=\"1\"\n"
                           "[HKEY_LOCAL_MACHINE\\broken\n"
                           "not a value\n"
                           "\"w\"=\"under the broken header\"\n");
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\B", "w", "2"));
    QFile file(machine.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("; written by hand\n"));
    // The unreadable lines are written back verbatim and in their original order.
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\broken\nnot a value\n\"w\"=\"under the broken header\"\n"));
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "v"), "1");
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\A", "w").has_value()) << "a value below a broken header has no key";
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
        // With the file size limited to what the file holds now, the longer value cannot be saved.
        // The call must return false, and both the bytes on disk and the value read back must stay
        // as they were.
        testsupport::FileSizeLimit limit(before.size());
        EXPECT_FALSE(machine.setStringValue("SOFTWARE\\A", "v", "a much longer text that does not fit"));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "v"), "kept");
}

// The warnings of the program while it lives.
class CapturedWarnings
{
public:
    // Keeps the handler installed before so the destructor can restore it. Texts go to a
    // function-local static list because the handler is a plain function with no instance to
    // reach.
    CapturedWarnings() { m_previous = qInstallMessageHandler(&CapturedWarnings::capture); }
    ~CapturedWarnings()
    {
        qInstallMessageHandler(m_previous);
        // Emptied so that the next user of the class starts with no texts.
        texts().clear();
    }
    static QStringList &texts()
    {
        static QStringList captured;
        return captured;
    }

private:
    // Appends messages of every type, not only warnings.
    static void capture(QtMsgType, const QMessageLogContext &, const QString &text) { texts().append(text); }
    QtMessageHandler m_previous = nullptr;
};

TEST_F(RegistryStoreTest, ALockFileThatCannotBeMadeIsNotBlamedOnAnotherProgram)
{
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\A", "v", "kept"));
    CapturedWarnings warnings;
    {
        testsupport::FileSizeLimit full(0); // the disk is full: the lock file gets no content
        EXPECT_FALSE(machine.setStringValue("SOFTWARE\\A", "v", "changed"));
    }
    // Exactly one message is expected. It must blame the lock file that could not be made, not
    // another program holding it.
    ASSERT_EQ(warnings.texts().size(), 1);
    const std::string text = warnings.texts().first().toStdString();
    EXPECT_NE(text.find("lock file"), std::string::npos) << text;
    EXPECT_NE(text.find("cannot be made"), std::string::npos) << text;
    EXPECT_EQ(text.find("another program"), std::string::npos) << text;
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "v"), "kept");
    // The failed attempt must leave no lock file behind to block later saves.
    EXPECT_FALSE(QFileInfo::exists(machine.filePath() + ".lock"));
}

// Yields empty bytes when the file cannot be opened, so a comparison against expected content
// fails instead of the test stopping.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(RegistryStoreTest, AFileThatCannotBeReadFailsEveryCallAndIsNeverWritten)
{
    // Windows-1252 text is no valid UTF-8: decoding it would turn the umlaut into a replacement character.
    const QByteArray foreign = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\"=\"M\xFC" "ller\"\n";
    // Written as raw bytes, so the \xFC stays a single byte that is not valid UTF-8.
    testsupport::writeFile(machine.filePath(), foreign);
    // A file that cannot be decoded fails reads as well as writes and deletes, and its bytes must
    // stay exactly as written.
    EXPECT_FALSE(machine.keyExists("SOFTWARE\\A"));
    EXPECT_FALSE(machine.setStringValue("SOFTWARE\\B", "w", "2"));
    EXPECT_FALSE(machine.deleteKeyTree("SOFTWARE\\A"));
    EXPECT_EQ(fileBytes(machine.filePath()), foreign);

    const QString folder = dataDir.path(); // exists, but is no file to read
    EXPECT_FALSE(RegistryStore(folder).setStringValue("SOFTWARE\\B", "w", "2"));
    // The failed write must not replace the directory with a file.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(RegistryStoreTest, WhatIsNoKeyOfThisRootStaysAsItStandsAndOutOfTheTree)
{
    // None of these is a key of the machine root: a key deletion line, a key of the current user,
    // a path with an empty component, and a component that is a single blank. That is why even
    // SOFTWARE does not exist until SOFTWARE\New is written, after which New is its only subkey.
    const QString kept = "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\n\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n\"u\"=\"1\"\n\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\Empty]\n\"e\"=\"1\"\n\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ \\Blank]\n\"b\"=\"1\"\n";
    testsupport::writeFile(machine.filePath(), ("Windows Registry Editor Version 5.00\n\n" + kept).toUtf8());
    EXPECT_FALSE(machine.keyExists("SOFTWARE\\Gone"));
    EXPECT_FALSE(machine.keyExists("SOFTWARE"));
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\Other", "u").has_value());
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\New", "n", "1"));
    // After a save, all four entries are still in the file, verbatim.
    EXPECT_TRUE(QString::fromUtf8(fileBytes(machine.filePath())).contains(kept));
    EXPECT_EQ(machine.subkeys("SOFTWARE"), QStringList{"New"});
}

TEST_F(RegistryStoreTest, AContinuedValueKeepsItsLinesOnSave)
{
    // A hex value continued over three lines by a trailing backslash, with the following lines
    // indented.
    const QString binary = "\"Blob\"=hex:01,02,03,\\\n  04,05,\\\n  06\n";
    testsupport::writeFile(machine.filePath(),
                           ("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n" + binary +
                            "\"After\"=\"x\"\n")
                               .toUtf8());
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\A", "New", "y"));
    const QString text = QString::fromUtf8(fileBytes(machine.filePath()));
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n" + binary)) << qPrintable(text);
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "After"), "x");
    // A hex value is not a string, so it reads as nothing. Its three lines must still be joined
    // while reading, or "After" would not be found, and they must be saved exactly as they stood.
    EXPECT_FALSE(machine.stringValue("SOFTWARE\\A", "Blob").has_value());
}

// A binary value as regedit exports it: "name"=hex:.. with 25 bytes a line,
// each line but the last ending in ",\" and the next indented by two spaces.
QString regeditBinary(const QString &name, int bytes, const QString &lineEnd)
{
    // Byte values cycle through 0 to 250 (i % 251), so consecutive lines differ.
    QString text = '"' + name + "\"=hex:";
    for (int i = 0; i < bytes; ++i) {
        text += QString::asprintf("%02x", i % 251);
        if (i + 1 < bytes)
            text += (i % 25 == 24) ? ",\\" + lineEnd + "  " : ",";
    }
    return text + lineEnd;
}

TEST_F(RegistryStoreTest, ALargeBinaryValueIsReadAndKeptWholeWithWhatFollowsIt)
{
    // 256 KiB over more than 10,000 lines: joining them must not copy what was joined before.
    const QString blob = regeditBinary("Blob", 256 * 1024, "\r\n");
    // CRLF line ends throughout, as a regedit export on Windows has them.
    testsupport::writeFile(machine.filePath(), ("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n" +
                                                blob + "\"After\"=\"x\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\B]\r\n"
                                                "\"Next\"=\"y\"\r\n")
                                                   .toUtf8());
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "After"), "x");
    EXPECT_EQ(machine.stringValue("SOFTWARE\\B", "Next"), "y");
    EXPECT_EQ(machine.subkeys("SOFTWARE"), (QStringList{"A", "B"}));

    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\B", "New", "z"));
    const QString text = QString::fromUtf8(fileBytes(machine.filePath()));
    // The whole blob and the value after it are written back byte for byte, CRLF included.
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n" + blob + "\"After\"=\"x\"\r\n"));
    // A fresh store opened on the same path reads the new value, so it was saved to the file.
    EXPECT_EQ(RegistryStore(machine.filePath()).stringValue("SOFTWARE\\B", "New"), "z");
}

TEST_F(RegistryStoreTest, ARegeditExportIsReadAndWrittenBackInItsOwnEncoding)
{
    const QString text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
                         "\"Name\"=\"M\u00fcller\"\r\n";
    const QByteArray bom("\xFF\xFE", 2);
    // A FF FE byte order mark, then the text's UTF-16 code units as they lie in memory.
    testsupport::writeFile(machine.filePath(), bom + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "Name"), "M\u00fcller");
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\A", "Other", "\u00e4"));

    const QByteArray written = fileBytes(machine.filePath());
    // The saved file keeps the mark. The rest decodes as UTF-16, with the new value right after
    // the old one and CRLF line ends kept.
    ASSERT_TRUE(written.startsWith(bom));
    const QString back = QString::fromUtf16(reinterpret_cast<const char16_t *>(written.constData() + 2),
                                            (written.size() - 2) / 2);
    EXPECT_TRUE(back.contains("\"Name\"=\"M\u00fcller\"\r\n\"Other\"=\"\u00e4\"\r\n")) << qPrintable(back);
    EXPECT_EQ(machine.stringValue("SOFTWARE\\A", "Other"), "\u00e4");
}

// Each change reads, changes and saves the whole file; two programs changing
// it at once must not save over each other's change.
TEST_F(RegistryStoreTest, TwoProcessesChangingTheFileAtOnceKeepEveryChange)
{
    constexpr int kChanges = 150;
    // Set before the fork; it must survive both processes' saves.
    ASSERT_TRUE(machine.setStringValue("SOFTWARE\\LonWorks", "LonWorks Path", "/opt/lonworks"));
    // Keeps going after a failed save so that every value is tried, and reports whether all of
    // them were saved.
    const auto writeValues = [this](const char *prefix) {
        bool allSaved = true;
        for (int i = 1; i <= kChanges; ++i)
            allSaved = machine.setStringValue("SOFTWARE\\Shared", QStringLiteral("%1 %2").arg(prefix).arg(i), "x")
                       && allSaved;
        return allSaved;
    };
    // After the fork, the child writes "second 1" to "second 150" and the parent writes "first 1"
    // to "first 150", all under the same key at the same time.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(writeValues("second") ? 0 : 1);
    const bool savedHere = writeValues("first");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "every change of the other process was saved";
    EXPECT_TRUE(savedHere);

    // 2 × 150 = 300 values must be present; a save that overwrote the other process's change would
    // leave fewer.
    int kept = 0;
    for (int i = 1; i <= kChanges; ++i) {
        for (const char *prefix : {"first", "second"})
            kept += machine.stringValue("SOFTWARE\\Shared", QStringLiteral("%1 %2").arg(prefix).arg(i)) ? 1 : 0;
    }
    EXPECT_EQ(kept, 2 * kChanges);
    EXPECT_EQ(machine.stringValue("SOFTWARE\\LonWorks", "LonWorks Path"), "/opt/lonworks");
    EXPECT_FALSE(QFileInfo::exists(machine.filePath() + ".lock")) << "the lock is given back";
}

} // namespace
