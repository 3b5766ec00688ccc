/*
 * Converts a blind actuator's manual operation timing between its seven-byte hex form and
 * ManualTiming. It turns a field's text in seconds into milliseconds judged against the other
 * fields, turns milliseconds back into text, and lays out the three-bar diagram. Decode and encode
 * share one byte order: t1 in bytes 0-1 (high byte first), the pulse in byte 2, t2 in bytes 3-4
 * and the pause in bytes 5-6.
 */
#include "actrtimingcodecs.h"

#include "datapoints/localenumbers.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mrv {

namespace {

// Seven bytes, so a valid text has at least 14 hex digits.
constexpr int kTimingBytes = 7;
constexpr int kT1Min = 120, kT1Max = 3500;
constexpr int kT2Max = 4500;
constexpr int kPulseMin = 60, kPulseMax = 255;
constexpr int kPauseMin = 210, kPauseMax = 1500;

qint16 signed16(const QByteArray &bytes, int at)
{
    // High byte first; the cast to qint16 makes FFFF read as -1.
    return static_cast<qint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

// Clamps to [lower, upper]; a value inside is truncated, which changes nothing here because
// callers pass numbers already rounded to whole milliseconds.
int within(double x, int lower, int upper)
{
    if (x < lower)
        return lower;
    if (x > upper)
        return upper;
    return static_cast<int>(x);
}

} // namespace

std::optional<ManualTiming> DecodeManualTiming(const QString &rawHex)
{
    const QByteArray latin = rawHex.trimmed().toLatin1();
    const QByteArray bytes = QByteArray::fromHex(latin);
    // QByteArray::fromHex skips characters that are not hex digits, so this separate check is what
    // makes a stray character refuse the whole text.
    const bool allHex = std::all_of(latin.begin(), latin.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    // Fewer than 14 digits, an odd count or any non-hex character gives nullopt; longer even texts
    // are accepted and bytes past the seventh are ignored.
    if (latin.size() < 2 * kTimingBytes || latin.size() % 2 != 0 || !allHex)
        return std::nullopt;
    return ManualTiming{signed16(bytes, 0), static_cast<quint8>(bytes[2]), signed16(bytes, 3), signed16(bytes, 5)};
}

QString EncodeManualTiming(const ManualTiming &t)
{
    QByteArray bytes(kTimingBytes, '\0');
    // Only the low 16 bits of each wide field are kept, so -1 goes out as FFFF and decodes back to
    // -1.
    bytes[0] = static_cast<char>((t.t1 >> 8) & 0xFF);
    bytes[1] = static_cast<char>(t.t1 & 0xFF);
    bytes[2] = static_cast<char>(t.pulse & 0xFF);
    bytes[3] = static_cast<char>((t.t2 >> 8) & 0xFF);
    bytes[4] = static_cast<char>(t.t2 & 0xFF);
    bytes[5] = static_cast<char>((t.pause >> 8) & 0xFF);
    bytes[6] = static_cast<char>(t.pause & 0xFF);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

int TimingTextToMilliseconds(const QString &text, TimingField field, const ManualTiming &current)
{
    const std::optional<double> seconds = readNumber(text);
    // A text that is not a number, or gives infinity or NaN, leaves x empty, and each field then
    // returns its lower limit.
    const std::optional<double> x = seconds && std::isfinite(*seconds)
        ? std::optional<double>(roundHalfEven(*seconds * 1000.0))
        : std::nullopt;
    switch (field) {
    case TimingField::T1: {
        // t1 may reach only t2 - pulse: with t2 2600 and pulse 60, "3" gives 3000 and is cut to
        // 2540; when t2 - pulse is not positive the bound falls back to 3500.
        int upper = current.t2 - current.pulse;
        if (upper <= 0)
            upper = kT1Max;
        if (!x || *x < kT1Min)
            return kT1Min;
        return *x > upper ? upper : static_cast<int>(*x);
    }
    case TimingField::T2: {
        // t2 starts where the pulse ends: t1 600 plus pulse 60 gives a lower limit of 660, with
        // 4500 as the upper limit.
        const int lower = current.t1 + current.pulse;
        return x ? within(*x, lower, kT2Max) : lower;
    }
    case TimingField::Pulse: {
        // The pulse ends by t2 as well, as long as that leaves the shortest pulse.
        const int upper = std::clamp(current.t2 - current.t1, kPulseMin, kPulseMax);
        return x ? within(*x, kPulseMin, upper) : kPulseMin;
    }
    case TimingField::Pause: return x ? within(*x, kPauseMin, kPauseMax) : kPauseMin;
    }
    return 0;
}

QString MillisecondsToTimingText(int milliseconds)
{
    // 600 ms gives 0.6, in the shortest form of the user's notation.
    return singleToText(static_cast<float>(milliseconds / 1000.0));
}

QString MillisecondsToFixedText(int milliseconds)
{
    // 600 ms gives 0.600 in the user's notation.
    return fixedToText(milliseconds / 1000.0, 3);
}

TimingBars LayoutTimingBars(int t1, int t2, const TimingBars &previous)
{
    TimingBars bars = previous;
    // Half a twip per millisecond: t1 600 gives an impulse width of 300; a negative half keeps the
    // previous width.
    if (t1 / 2 >= 0)
        bars.impulseWidth = t1 / 2;
    bars.deadManLeft = bars.impulseWidth;
    // With t2 2600 and an impulse width of 300, the dead-man width is 1300 - 300 = 1000 and the
    // self-hold bar starts at 1300.
    if (t2 / 2 - bars.impulseWidth >= 0)
        bars.deadManWidth = t2 / 2 - bars.impulseWidth;
    bars.selfHoldLeft = bars.deadManLeft + bars.deadManWidth;
    return bars;
}

} // namespace mrv
