// Reads any bytes as a controller description file: every entry is checked,
// the checked entries are encoded, and the key and lists for the records are
// built.

#include "pages/statemachine/descriptionfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mrv;
    const DescriptionFile file =
        DescriptionFile::fromBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    (void)file.firstFaultyEntry();
    (void)file.descriptionRecord();
    for (const DescriptionSection section : kCheckedSections) {
        for (int n = 0; n < entryCount(section); ++n) {
            const QString entry = file.entry(section, n);
            const bool good = CheckEntry(section, entry) == 0;
            const QString hex = EncodeDescriptionEntry(section, entry);
            const bool stateSection =
                section != DescriptionSection::InputStateName && section != DescriptionSection::OutputStateName;
            // A checked entry of a state section always encodes to a full element.
            if (good && stateSection && hex.isEmpty())
                std::abort();
        }
    }
    return 0;
}
