/*
 * Checks that CP1252 decoding and encoding invert each other over all 256 byte values, and map the
 * characters where the code page differs from Latin-1.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, RoundTripsTheCodePageIncludingItsHighControlRange)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(platform::encodeCp1252(platform::decodeCp1252(all)), all);
}

TEST(Cp1252, MapsTheCharactersThatDifferFromLatin1)
{
    EXPECT_EQ(platform::decodeCp1252("\x80\x96\xe4"), QStringLiteral("€–ä"));
    EXPECT_EQ(platform::encodeCp1252(QStringLiteral("€ü")), QByteArray("\x80\xfc"));
    // A character the code page lacks encodes as a question mark.
    EXPECT_EQ(platform::encodeCp1252(QStringLiteral("Ω")), QByteArray("?"));
}

} // namespace
