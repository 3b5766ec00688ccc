// Reads values of a profile file with sections and keys of several spellings.
#include "fuzzsupport.h"

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each input overwrites the same profile.ini in the work folder, so all the lookups below read
    // this input's bytes.
    const QString path = fuzzsupport::writeInput(QStringLiteral("profile.ini"), fuzzsupport::bytesOf(data, size));
    // Sixteen section and key pairs, padded, empty or made of brackets and an equals sign, each
    // read with default "d" and 8 as the last argument.
    for (const char *section : {"General", " general ", "", "[x]"}) {
        for (const char *key : {"Name", "name ", "", "="})
            platform::profileString(path, QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("d"), 8);
    }
    // The last argument then drops to 1 and to 0, with an empty default.
    platform::profileString(path, QStringLiteral("General"), QStringLiteral("Name"), QString(), 1);
    platform::profileString(path, QStringLiteral("General"), QStringLiteral("Name"), QString(), 0);
    return 0;
}
