/*
 * Tests platform::readRegularFile, which returns a file's bytes only when the path is a regular
 * file no larger than the given limit, and nothing otherwise. The fixture writes small files into
 * a temporary directory. One test reads empty, CRLF and exactly-at-limit files whole. The other
 * expects refusal for one byte over the limit, a 5 GiB sparse file, a missing path, a folder, a
 * FIFO and /dev/zero.
 */
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Kept small so that files at the limit and one byte over it are cheap to write.
constexpr qint64 kLimit = 64;

class RegularFileTest : public ::testing::Test
{
public:
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(RegularFileTest, ReadsAFileUpToTheLimitWhole)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray("a\r\nb\r\n"), QByteArray(kLimit, 'x')}) {
        const std::optional<QByteArray> read = platform::readRegularFile(write("f.ini", bytes), kLimit);
        ASSERT_TRUE(read) << bytes.size();
        EXPECT_EQ(*read, bytes);
    }
}

// Each of these would, read as a file, hold the program (a FIFO without a
// writer, a device that never ends) or take all its memory.
TEST_F(RegularFileTest, RefusesWhatIsNoSmallRegularFile)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = dir.filePath(QStringLiteral("sparse.dat"));
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // qint64(5) << 30 is 5 GiB; it is read against a limit of 16 MiB (16 << 20).
        ASSERT_TRUE(file.resize(qint64(5) << 30)) << "a sparse file takes no room on the disk";
    }
    const struct
    {
        const char *name;
        QString path;
        qint64 limit;
    } cases[] = {
        {"one byte over the limit", write("over.ini", QByteArray(kLimit + 1, 'x')), kLimit},
        {"5 GiB", sparse, qint64(16) << 20},
        {"missing", dir.filePath(QStringLiteral("missing.ini")), kLimit},
        {"a folder", dir.path(), kLimit},
        {"a FIFO", fifo, kLimit},
        {"an endless device", QStringLiteral("/dev/zero"), kLimit},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(platform::readRegularFile(c.path, c.limit)) << c.name;
}

} // namespace
