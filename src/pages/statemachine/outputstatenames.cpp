/*
 * Keeps program-wide tables of the 24 output-state names and colours as function-local statics.
 * They are created on first use with the placeholder name "255", the fallback back colour and
 * black text. The load functions overwrite every entry from the description records, so all pages
 * read the looks of the description loaded last.
 */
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

void LoadStateNames(const ExtensionList &systemRecords, const QString &descriptionKey)
{
    // Every one of the 24 names is replaced from the records for this description key.
    for (int i = 0; i < kOutputStates; ++i)
        gOutputStateNames()[i] = GetOutputStateField(systemRecords, i, descriptionKey);
}

void LoadOutputStateLooks(const ExtensionList &systemRecords, const QString &descriptionKey)
{
    LoadStateNames(systemRecords, descriptionKey);
    for (int i = 0; i < kOutputStates; ++i)
        gOutputStateBackColors()[i] = GetOutputStateBackColor(systemRecords, i, descriptionKey);
    for (int i = 0; i < kOutputStates; ++i)
        gOutputStateTextColors()[i] = GetOutputStateTextColor(systemRecords, i, descriptionKey);
}

bool isUsedStateName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String("255");
}

} // namespace mrv
