#include "atomicfile.h"

#include <QSaveFile>

#include <csignal>

namespace platform {

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a size limit) shows in
    // write()'s count instead of being lost in a flush that reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting(); // the temporary file is dropped, the old file stays
        return false;
    }
    return file.commit();
}

void survivePastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
