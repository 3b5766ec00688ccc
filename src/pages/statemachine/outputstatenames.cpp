#include "outputstatenames.h"

namespace mrv {

namespace {

OutputStateNameTable initialNames()
{
    OutputStateNameTable names;
    names.fill(QStringLiteral("255"));
    return names;
}

OutputStateColorTable filledWith(qint32 color)
{
    OutputStateColorTable colors;
    colors.fill(color);
    return colors;
}

} // namespace

OutputStateNameTable &gOutputStateNames()
{
    static OutputStateNameTable names = initialNames();
    return names;
}

OutputStateColorTable &gOutputStateBackColors()
{
    static OutputStateColorTable colors = filledWith(kFallbackBackColor);
    return colors;
}

OutputStateColorTable &gOutputStateTextColors()
{
    static OutputStateColorTable colors = filledWith(kBlackTextColor);
    return colors;
}

void LoadOutputStateLooks(const ExtensionList &systemRecords, const QString &key)
{
    for (int i = 0; i < kOutputStateCount; ++i)
        gOutputStateNames()[i] = GetOutputStateField(systemRecords, i, key);
    for (int i = 0; i < kOutputStateCount; ++i)
        gOutputStateBackColors()[i] = GetOutputStateBackColor(systemRecords, i, key);
    for (int i = 0; i < kOutputStateCount; ++i)
        gOutputStateTextColors()[i] = GetOutputStateTextColor(systemRecords, i, key);
}

} // namespace mrv
