#include "datapoints/twips.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

using namespace mrv;

namespace {

const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

QFont fontOf(const char *family, int pixelSize)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    return font;
}

// Puts a font on the application for one test and the old one back after.
class ApplicationFont
{
public:
    explicit ApplicationFont(const QFont &font) : m_saved(QApplication::font()) { QApplication::setFont(font); }
    ~ApplicationFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

struct FontCase
{
    const char *name;
    const char *family;
    int pixelSize;
};

void PrintTo(const FontCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesignScaleByFont : public testing::TestWithParam<FontCase>
{
};

// A design width that held a run of the design font's average letters, and a
// design height that held its line, hold the same in the font in use.
TEST_P(DesignScaleByFont, DesignSizesHoldTheTextsTheyWereDrawnFor)
{
    const ApplicationFont font(fontOf(GetParam().family, GetParam().pixelSize));
    const QFontMetricsF metrics(QApplication::font());
    const int designLettersTwips = static_cast<int>(kLetters.size() * kDesignAverageCharWidth) * kDesignTwipsPerPixel;
    const int designLineTwips = static_cast<int>(kDesignLineSpacing) * kDesignTwipsPerPixel;

    EXPECT_GE(twipsToPixels(designLettersTwips) + 0.5, metrics.horizontalAdvance(kLetters));
    EXPECT_GE(twipsToPixels(designLineTwips) + 0.5, metrics.lineSpacing());
}

// Converting there and back lands within half a pixel's worth of twips.
TEST_P(DesignScaleByFont, PixelsAndTwipsConvertBothWays)
{
    const ApplicationFont font(fontOf(GetParam().family, GetParam().pixelSize));
    for (int twips : {0, 1, 7, 8, 200, 3600, 11610, -200}) {
        SCOPED_TRACE(twips);
        EXPECT_LE(std::abs(pixelsToTwips(twipsToPixels(twips)) - twips), twipsPerPixel() / 2 + 1);
    }
    EXPECT_EQ(twipsToPixels(-200), -twipsToPixels(200));
}

INSTANTIATE_TEST_SUITE_P(Fonts, DesignScaleByFont,
                         testing::Values(FontCase{"Sans11px", "DejaVu Sans", 11}, FontCase{"Sans12px", "DejaVu Sans", 12},
                                         FontCase{"Sans16px", "DejaVu Sans", 16}, FontCase{"Sans30px", "DejaVu Sans", 30},
                                         FontCase{"Mono13px", "DejaVu Sans Mono", 13},
                                         FontCase{"Serif12px", "DejaVu Serif", 12}),
                         [](const testing::TestParamInfo<FontCase> &info) { return std::string(info.param.name); });

TEST(DesignScale, GrowsWithTheFont)
{
    const double small = designScaleFor(fontOf("DejaVu Sans", 12));
    const double large = designScaleFor(fontOf("DejaVu Sans", 24));
    EXPECT_GT(small, 1.0);
    EXPECT_NEAR(large / small, 2.0, 0.1);
}

// A font smaller than the design font keeps the original's pixels.
TEST(DesignScale, NeverShrinksBelowTheDesignPixels)
{
    EXPECT_EQ(designScaleFor(fontOf("DejaVu Sans", 5)), 1.0);
    const ApplicationFont font(fontOf("DejaVu Sans", 5));
    EXPECT_EQ(twipsPerPixel(), 15.0);
    EXPECT_EQ(twipsToPixels(11610), 774);
    EXPECT_EQ(twipsToPixels(8000), 533);
}

// The conversion follows the application's font when it changes.
TEST(DesignScale, FollowsTheApplicationFont)
{
    int small = 0;
    {
        const ApplicationFont font(fontOf("DejaVu Sans", 12));
        small = twipsToPixels(11610);
    }
    const ApplicationFont font(fontOf("DejaVu Sans", 24));
    EXPECT_NEAR(twipsToPixels(11610), 2 * small, 0.1 * small);
}

} // namespace
