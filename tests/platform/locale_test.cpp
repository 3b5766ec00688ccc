/*
 * Checks that the decimal separator and time format follow the system locale until set, return to
 * it on reset, and that Qt time patterns are rewritten in the Windows notation.
 */
#include "platform/locale.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class Locale : public ::testing::Test
{
protected:
    // Resets after each fixture test, so a setting made in one test never reaches the next.
    ~Locale() override { platform::resetLocale(); }
};

TEST_F(Locale, FollowsTheSystemUntilSet)
{
    EXPECT_EQ(platform::decimalSeparator(), QLocale::system().decimalPoint());
    platform::setDecimalSeparator(",");
    platform::setTimeFormat("h:mm:ss tt");
    EXPECT_EQ(platform::decimalSeparator(), ",");
    EXPECT_EQ(platform::timeFormat(), "h:mm:ss tt");
    platform::resetLocale();
    EXPECT_EQ(platform::decimalSeparator(), QLocale::system().decimalPoint());
    // After a reset the time format is the system's long Qt format rewritten, not the raw Qt
    // pattern.
    EXPECT_EQ(platform::timeFormat(), platform::timeFormatFromQt(QLocale::system().timeFormat(QLocale::LongFormat)));
}

TEST_F(Locale, AnEmptyTimeFormatStaysEmpty)
{
    platform::setTimeFormat("");
    // An empty setting is kept, not replaced by the system format.
    EXPECT_EQ(platform::timeFormat(), "");
}

TEST(TimeFormatFromQt, RewritesInTheWindowsNotation)
{
    const QList<std::pair<QString, QString>> cases = {
        {"HH:mm:ss", "HH:mm:ss"},
        {"h:mm:ss", "H:mm:ss"},          // no AM/PM: Qt's h is the 24-hour clock
        {"h:mm:ss AP t", "h:mm:ss tt"},  // the time zone goes
        {"hh:mm:ss ap", "hh:mm:ss tt"},
        {"A h:mm:ss", "tt h:mm:ss"},
        {"HH:mm:ss.zzz", "HH:mm:ss"},
        {"HH 'Uhr' mm", "HH 'Uhr' mm"},  // quoted text stays as it is
        {"HH.mm.ss tttt", "HH.mm.ss"},
    };
    for (const auto &[qt, windows] : cases)
        EXPECT_EQ(platform::timeFormatFromQt(qt), windows) << qt.toStdString();
}

} // namespace
