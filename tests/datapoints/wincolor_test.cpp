/*
 * Checks that colorFromWindows reads a Windows colour value with red in the low byte, green in the
 * next byte and blue in the third, and ignores the top byte.
 */
#include "datapoints/wincolor.h"

#include <gtest/gtest.h>

TEST(ColorFromWindows, RedIsTheLowByte)
{
    struct Case
    {
        const char *name;
        qint32 windows;
        QColor expected;
    };
    // For example, 0x336699 splits into 0x99 red, 0x66 green and 0x33 blue, and 0xFF0000FF keeps
    // only its low 0xFF as red.
    for (const Case &c : {Case{"red", 0x0000FF, QColor(255, 0, 0)}, Case{"green", 0x00FF00, QColor(0, 255, 0)},
                          Case{"blue", 0xFF0000, QColor(0, 0, 255)},
                          Case{"the fallback dark grey", 0x1F1F1F, QColor(31, 31, 31)},
                          Case{"white text", 0xFFFFFF, Qt::white}, Case{"black text", 0, Qt::black},
                          Case{"a mixed colour", 0x336699, QColor(0x99, 0x66, 0x33)},
                          Case{"the top byte is no colour", qint32(0xFF0000FF), QColor(255, 0, 0)}})
        EXPECT_EQ(mrv::colorFromWindows(c.windows), c.expected) << c.name;
}
