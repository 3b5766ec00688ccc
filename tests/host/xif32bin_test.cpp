/*
 * Runs the built companion-writing tool as a child process and checks its exit codes. A good file
 * gives 0 and output equal to lns::companionContent. A truncated or missing input gives 1 and no
 * output file. One argument or none gives 2.
 */
#include "lns/interfacefile.h"
#include "netregfixture.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString errors;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(MRV_XIF32BIN_PATH), arguments);
    // As long as a busy machine takes; the test run's time limit ends a hung child.
    EXPECT_TRUE(tool.waitForFinished(-1));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

TEST(Xif32Bin, WritesTheCompanionOfAGoodInterfaceFileOnly)
{
    QTemporaryDir dir;
    // The blank in the folder name checks that a path with a space reaches the tool as one
    // argument.
    const QString good = dir.filePath("with blank/61407300.XIF");
    testsupport::writeFile(good, fileBytes(shippedXif()));
    const QString goodXfb = dir.filePath("with blank/61407300.XFB");
    EXPECT_EQ(runTool({good, goodXfb}).exitCode, 0);
    EXPECT_EQ(fileBytes(goodXfb), lns::companionContent(fileBytes(good), "61407300.XIF"));

    QByteArray cut = fileBytes(shippedXif());
    // Half of the shipped file is no longer a valid interface file, so the tool must refuse it.
    cut.truncate(cut.size() / 2);
    const QString bad = dir.filePath("cut.XIF");
    testsupport::writeFile(bad, cut);
    const ToolRun refused = runTool({bad, dir.filePath("cut.XFB")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains("cut.XIF")) << refused.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("cut.XFB")));

    const ToolRun missing = runTool({dir.filePath("missing.XIF"), dir.filePath("missing.XFB")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.XFB")));

    EXPECT_EQ(runTool({good}).exitCode, 2);
    EXPECT_EQ(runTool({}).exitCode, 2);
}

} // namespace
