#include "outputstatenames.h"

namespace mrv {

std::array<QString, kOutputStates> &gOutputStateNames()
{
    static std::array<QString, kOutputStates> names;
    return names;
}

std::array<qint32, kOutputStates> &gOutputStateBackColors()
{
    static std::array<qint32, kOutputStates> colors{};
    return colors;
}

std::array<qint32, kOutputStates> &gOutputStateTextColors()
{
    static std::array<qint32, kOutputStates> colors{};
    return colors;
}

void LoadStateNames(const ExtensionList &systemRecords, const QString &descriptionKey)
{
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
