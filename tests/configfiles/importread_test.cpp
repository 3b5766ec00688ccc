#include "configfilesfixture.h"

#include "configfiles/configfile.h"

#include <QFile>

#include <sys/stat.h>

// Neither file is read: one far larger than any configuration would take all
// the program's memory, a FIFO would hold it in open() for good. Each gets
// the import's own read error, and the device stays as it was.
TEST_F(ConfigFilesTest, AnImportFileTooLargeOrNoRegularFileIsRefusedUnread)
{
    const QString huge = filePath(QStringLiteral("huge.TDC"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(5) << 30)) << "a sparse file takes no room on the disk";
    }
    const QString fifo = filePath(QStringLiteral("fifo.TDC"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList before = snapshot(hall);
    for (const QString &path : {huge, fifo}) {
        SCOPED_TRACE(path.toStdString());
        seams.prompts.boxes.clear();
        importInto(hall, path);
        EXPECT_EQ(seams.prompts.texts(), QStringList{QStringLiteral("Error during read from file [%1].").arg(path)});
        EXPECT_EQ(window.statusTexts.last(), QStringLiteral("Error during importing configuration"));
        EXPECT_EQ(snapshot(hall), before);
    }
}
