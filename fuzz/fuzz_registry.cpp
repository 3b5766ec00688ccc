// Reads a registry file, then walks, changes and deletes what it found.
#include "fuzzsupport.h"

#include "platform/registrystore.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("machine.reg"), fuzzsupport::bytesOf(data, size));
    // The store reads the file written just above, so every query and change below works on what
    // this input declared.
    platform::RegistryStore store(path);
    QStringList keys = store.subkeys(QStringLiteral("SOFTWARE"));
    // At most the first 16 subkeys of SOFTWARE are walked, each read with an empty value name and
    // its own subkeys tested, which bounds the work per input.
    for (qsizetype i = 0; i < keys.size() && i < 16; ++i) {
        const QString key = QStringLiteral("SOFTWARE\\") + keys[i];
        store.stringValue(key, QString());
        for (const QString &sub : store.subkeys(key))
            store.keyExists(key + QLatin1Char('\\') + sub);
    }
    // The next input's file replaces whatever these changes leave behind.
    store.setStringValue(QStringLiteral("SOFTWARE\\LonWorks"), QStringLiteral("LonWorks Path"), QStringLiteral("/opt"));
    // keys.first() needs a non-empty list, so the tree delete runs only when something was found.
    if (!keys.isEmpty())
        store.deleteKeyTree(QStringLiteral("SOFTWARE\\") + keys.first());
    store.deleteKey(QStringLiteral("SOFTWARE\\LonWorks"));
    return 0;
}
