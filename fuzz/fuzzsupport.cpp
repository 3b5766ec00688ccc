/*
 * Gives every fuzz target one temporary folder for the whole process, points MRV_DATA_DIR at it on
 * first use, and writes each input into it as a named file. A folder that cannot be made, or an
 * input that cannot be written in full, aborts, so the fuzzer reports it as a crash.
 */
#include "fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzzsupport {

QString workFolder()
{
    static QTemporaryDir folder;
    // The lambda runs once, on the first call, so the variable is set before any caller can hand
    // the folder to code that reads MRV_DATA_DIR.
    static const bool pointed = [] {
        qputenv("MRV_DATA_DIR", QFile::encodeName(folder.path()));
        return true;
    }();
    Q_UNUSED(pointed);
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

QString writeInput(const QString &fileName, const QByteArray &bytes)
{
    const QString path = workFolder() + QLatin1Char('/') + fileName;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace fuzzsupport
