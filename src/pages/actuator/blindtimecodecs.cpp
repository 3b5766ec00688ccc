/*
 * Converts blind parameter times between ticks of 30 ms and text in seconds, using the user's
 * number notation both ways.
 */
#include "blindtimecodecs.h"

#include "datapoints/localenumbers.h"

#include <cmath>

namespace mrv {

namespace {

constexpr int kMillisecondsPerTick = 30;
constexpr double kLargestSeconds = 2'000'000;
constexpr qint32 kTicksAboveLargest = 60000;

} // namespace

QString TicksToSecondsText(qint32 ticks)
{
    // 66 ticks give 66 × 30 = 1980 ms, shown as 1.98.
    return fixedToText(static_cast<double>(ticks * kMillisecondsPerTick) / 1000.0, 2);
}

std::optional<qint32> SecondsTextToTicks(const QString &text)
{
    const std::optional<double> seconds = readNumber(text);
    if (!seconds || std::isnan(*seconds))
        return std::nullopt;
    // Seconds above 2,000,000 give 60000 ticks without conversion; seconds below -2,000,000 give
    // nullopt.
    if (*seconds > kLargestSeconds)
        return kTicksAboveLargest;
    if (*seconds < -kLargestSeconds)
        return std::nullopt;
    const double milliseconds = roundHalfEven(*seconds * 1000.0);
    // "1.99" gives 1990 ms, and 1990 / 30 = 66.33 truncates to 66 ticks; negative values truncate
    // toward zero.
    return static_cast<qint32>(std::trunc(milliseconds / kMillisecondsPerTick));
}

} // namespace mrv
