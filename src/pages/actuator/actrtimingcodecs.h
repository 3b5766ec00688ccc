#pragma once

#include <QString>

#include <optional>

namespace mrv {

// The manual operation timing of a blind actuator, in milliseconds: up to
// t1 a press gives a slat impulse of `pulse`, up to t2 the drive runs while
// the key is held, from t2 on it holds itself after a pause.
struct ManualTiming
{
    int t1 = 600;
    int pulse = 60;
    int t2 = 2600;
    int pause = 300;
    bool operator==(const ManualTiming &) const = default;
};

// The factory presets.
inline constexpr ManualTiming kFactoryTiming{};

// Which of the four fields a text is meant for.
enum class TimingField { T1 = 1, T2 = 2, Pulse = 3, Pause = 4 };

// The seven bytes of ManualOperationTiming; the 16-bit fields are read as
// signed numbers. nullopt for fewer than 14 hex digits.
std::optional<ManualTiming> DecodeManualTiming(const QString &rawHex);
QString EncodeManualTiming(const ManualTiming &timing);

// The milliseconds a text in seconds gives a field, judged against the other
// fields as they stand, so that t1 + pulse <= t2 holds: a number is rounded
// to whole milliseconds (a half to the even neighbour) and kept within the
// field's limits, the pulse within t2 - t1 as well; a text that is not a
// number gives the lower limit.
int TimingTextToMilliseconds(const QString &text, TimingField field, const ManualTiming &current);
// The text of a field: the seconds in the shortest form of the user's notation.
QString MillisecondsToTimingText(int milliseconds);
// "###0.000" in the user's notation, as a read value is shown.
QString MillisecondsToFixedText(int milliseconds);

// The bar diagram, in twips (half a twip per millisecond): the impulse bar
// from the axis origin to t1, the dead-man bar from there to t2, the
// self-hold bar from t2 on. A width that would be negative keeps the
// previous one.
struct TimingBars
{
    int impulseWidth = 0;
    int deadManLeft = 0;
    int deadManWidth = 0;
    int selfHoldLeft = 0;
    bool operator==(const TimingBars &) const = default;
};
TimingBars LayoutTimingBars(int t1, int t2, const TimingBars &previous = {});

} // namespace mrv
