// Reads an interface file that has a matching companion file, so that the
// reader gets past the companion check to the declarations.
#include "fuzzsupport.h"

#include "lns/error.h"
#include "lns/interfacefile.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const QString path = fuzzsupport::writeInput(QStringLiteral("FUZZ.XIF"), bytes);
    fuzzsupport::writeInput(QFileInfo(lns::companionPathOf(path)).fileName(),
                            lns::companionContent(bytes, QStringLiteral("FUZZ.XIF")));
    try {
        lns::readInterfaceFile(path);
    } catch (const lns::Error &) {
        // a refused file is the expected outcome for most inputs
    }
    return 0;
}
