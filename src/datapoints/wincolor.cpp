/*
 * Splits a Windows colour value into red, green and blue, low byte first.
 */
#include "wincolor.h"

namespace mrv {

QColor colorFromWindows(qint32 colour)
{
    const auto value = static_cast<quint32>(colour);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace mrv
