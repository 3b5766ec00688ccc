// Reads a language file as the program does at start-up, then looks texts up.
#include "fuzzsupport.h"

#include "texts/textservice.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    mrv::languageFileLines(bytes);
    const QString folder = fuzzsupport::workFolder() + QStringLiteral("/Language");
    QDir().mkpath(folder);
    fuzzsupport::writeInput(QStringLiteral("Language/") + mrv::languageFileName(0), bytes);
    mrv::LoadLanguage(folder);
    for (int number : {-1, 0, 1, 903, 1205, 99999})
        mrv::GetText(number, {QStringLiteral("%1"), QStringLiteral("x")});
    return 0;
}
