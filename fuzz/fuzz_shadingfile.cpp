// Reads windows' sections of a facade planner's shading file and converts
// their ranges into diagram values.
#include "fuzzsupport.h"

#include "pages/tables/annualshade.h"
#include "pages/tables/shadingfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    for (const char *window : {"MRV 1_0", "MRV 1_5", "", "Fenster: "}) {
        const mrv::ShadingSection section = mrv::readShadingSection(bytes, QString::fromLatin1(window));
        if (const std::optional<QString> hex = mrv::shadingHex(section.ranges)) {
            mrv::AnnualShade shade;
            shade.ApplyShadeHex(*hex);
            shade.GetShadeHex();
        }
    }
    return 0;
}
