#include "host/interfacefiles.h"
#include "netregfixture.h"

#include <QTemporaryDir>

using namespace mrv;

namespace {

const QString kDeviceId = "9FF3A1050A060400";

// Three header lines, then the program-ID line on line 4 (or line 5 after a
// blank line 4).
QByteArray xifText(const QString &idLine, bool idOnLine5 = false)
{
    // Lines end in CR LF, and the ID line gets " 0 0 0" after it, so more fields follow the ID on
    // the same line.
    QByteArray text = "File: x.XIF\r\nMade by hand\r\nLayout: test\r\n";
    if (idOnLine5)
        text += "   \r\n";
    return text + idLine.toLatin1() + " 0 0 0\r\n";
}

TEST(InterfaceFiles, ProgramIdOfAFile)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QString file;
        QByteArray content;
        QString id;
    };
    const Case cases[] = {
        {"a hexadecimal ID on line 4", "a.XIF", xifText("9F:F3:A1:05:0A:06:04:00"), kDeviceId},
        {"line 5 when line 4 is blank", "b.XIF", xifText("9F:F3:A1:05:0A:06:04:00", true), kDeviceId},
        {"lower-case digits stay lower case", "c.XIF", xifText("9f:f3:a1:05:0a:06:04:00"), "9ff3a1050a060400"},
        {"a text ID: the characters, 00 as a blank, eight blanks after", "d.XIF",
         xifText("4D:52:56:00:43:54:52:4C"), "MRV CTRL        "},
        {"an extension in lower case", "e.xif", xifText("9F:F3:A1:05:0A:06:04:00"), kDeviceId},
        {"another extension", "f.txt", xifText("9F:F3:A1:05:0A:06:04:00"), ""},
        {"fewer than four lines", "g.XIF", "one\r\ntwo\r\n", ""},
        {"a line 4 that holds no program ID", "h.XIF", xifText("not a program ID line at all"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.file);
        testsupport::writeFile(path, c.content);
        EXPECT_EQ(ReadXifProgramId(path), c.id);
    }
    EXPECT_EQ(ReadXifProgramId(dir.filePath("missing.XIF")), "");
    EXPECT_EQ(ReadXifProgramId(shippedXif()), kDeviceId);
}

TEST(InterfaceFiles, IsDirectory)
{
    QTemporaryDir dir;
    testsupport::writeFile(dir.filePath("file.XIF"), "x");
    EXPECT_TRUE(IsDirectory(dir.path()));
    EXPECT_FALSE(IsDirectory(dir.filePath("file.XIF")));
    EXPECT_FALSE(IsDirectory(dir.filePath("missing")));
    EXPECT_FALSE(IsDirectory(""));
}

TEST(InterfaceFiles, SearchBelowTheInterfaceFolder)
{
    struct Case
    {
        const char *name;
        QList<QPair<QString, QByteArray>> files; // relative path, content
        QString programId;
        QString found; // relative path, "" for none
    };
    const QByteArray device = xifText("9F:F3:A1:05:0A:06:04:00");
    // Only the wanted ID is raised to upper case, never the file's text. A file written in
    // lower-case digits therefore misses, while the lower-case query "mrv ctrl" still finds the
    // text ID.
    const Case cases[] = {
        {"the file in a subfolder when the folder's own has another ID",
         {{"other.XIF", xifText("80:00:00:00:00:00:00:01")}, {"sub/deeper/dev.XIF", device}}, kDeviceId,
         "sub/deeper/dev.XIF"},
        {"the folder's own file before any subfolder", {{"b/dev.XIF", device}, {"z.XIF", device}}, kDeviceId, "z.XIF"},
        {"subfolders in name order, depth first", {{"b/dev.XIF", device}, {"a/x/dev.XIF", device}}, kDeviceId,
         "a/x/dev.XIF"},
        {"a file that writes its digits in lower case does not match",
         {{"lower.XIF", xifText("9f:f3:a1:05:0a:06:04:00")}}, kDeviceId, ""},
        {"the ID asked for is taken in upper case", {{"dev.XIF", device}}, "9ff3a1050a060400", "dev.XIF"},
        {"a text program ID", {{"text.XIF", xifText("4D:52:56:00:43:54:52:4C")}}, "mrv ctrl        ", "text.XIF"},
        {"line 5 when line 4 is blank", {{"five.XIF", xifText("9F:F3:A1:05:0A:06:04:00", true)}}, kDeviceId,
         "five.XIF"},
        {"folders beginning with a dot are passed over", {{".hidden/dev.XIF", device}}, kDeviceId, ""},
        {"only .XIF files count", {{"dev.XFB", device}, {"dev.txt", device}}, kDeviceId, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const auto &[file, content] : c.files)
            testsupport::writeFile(dir.filePath(file), content);
        // The expected path is built inside this case's own folder, or is empty when the case
        // expects no match.
        EXPECT_EQ(FindXifFile(dir.path(), c.programId), c.found.isEmpty() ? QString() : dir.filePath(c.found));
    }
    // A folder that does not exist gives an empty result.
    EXPECT_EQ(FindXifFile(QTemporaryDir().path() + "/missing", kDeviceId), "");
}

TEST(InterfaceFiles, AFolderReachedAgainThroughALinkIsSearchedOnce)
{
    QTemporaryDir dir;
    testsupport::writeFile(dir.filePath("a/other.XIF"), xifText("80:00:00:00:00:00:00:01"));
    // a/loop links back to a, making a cycle. The search must still end, and it finds nothing
    // because a's only file has another ID.
    ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("a/loop")));
    EXPECT_EQ(FindXifFile(dir.path(), kDeviceId), "");
}

} // namespace
