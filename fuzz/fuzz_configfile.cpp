// libFuzzer target for the configuration file reader: any bytes go through
// decoding, the validity check and every search the import makes.

#include "configfiles/configfile.h"
#include "conversions/mutils.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

namespace {

QString bracketed(const QString &line, const QString &prefix)
{
    const qsizetype end = line.indexOf(QLatin1Char(']'), prefix.size());
    return end < 0 ? QString() : line.mid(prefix.size(), end - prefix.size());
}

void readElements(const mrv::ConfigFileLines &file, const mrv::ConfigFileLines::Range &range)
{
    static const QRegularExpression key(QStringLiteral("^\\[(\\d{1,4}) (\\d{1,4}) (\\d{1,4})\\]"));
    for (int i = range.first; i < range.last && i < file.lines().size(); ++i) {
        const QRegularExpressionMatch match = key.match(file.lines()[i]);
        if (!match.hasMatch())
            continue;
        const auto elements = file.propertyElements(range, match.captured(0), match.captured(2).toInt());
        for (const QString &element : elements.value_or(QStringList())) {
            try {
                (void)mrv::HexToBytes(element);
            } catch (const std::exception &) {
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto file = mrv::ConfigFileLines::fromLines(mrv::decodeConfigFile(bytes));
    if (!file)
        return 0;
    const QString objectPrefix = QStringLiteral("Lonmark object [");
    const QString nvPrefix = QStringLiteral("NV [");
    for (const QString &line : file->lines()) {
        if (!line.startsWith(objectPrefix))
            continue;
        const auto block = file->objectBlock(bracketed(line, objectPrefix));
        (void)file->matrixExtension(block);
        readElements(*file, file->objectProperties(block));
        for (int i = block.first; i < block.last; ++i) {
            if (file->lines()[i].startsWith(nvPrefix))
                readElements(*file, file->nvProperties(block, bracketed(file->lines()[i], nvPrefix)));
        }
    }
    return 0;
}
