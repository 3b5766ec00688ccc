#pragma once

#include <QString>

#include <optional>

namespace mrv {

// The blind parameters count every time in ticks of 30 ms and show it in
// seconds with two decimals in the user's notation (66 gives 1.98).
QString TicksToSecondsText(qint32 ticks);
// The ticks of a text in seconds: the milliseconds rounded (a half to the
// even neighbour), then whole ticks truncated toward zero; above 2,000,000 s
// 60000 ticks; nullopt for a text that is not a number.
std::optional<qint32> SecondsTextToTicks(const QString &text);

} // namespace mrv
