/*
 * Converts layout lengths in twips to pixels and back. The scale comes from the application font,
 * is measured by designScaleFor, and is cached by designScale until the font changes.
 */
#include "datapoints/twips.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace mrv {

namespace {

const QString &designLetters()
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return letters;
}

} // namespace

double designScaleFor(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double averageWidth = metrics.horizontalAdvance(designLetters()) / designLetters().size();
    const double widthRatio = averageWidth / kDesignAverageCharWidth;
    // For example, an average width of 7.5 gives a ratio of 1.25. With a line spacing of 13, the
    // scale is 1.25.
    const double heightRatio = metrics.lineSpacing() / kDesignLineSpacing;
    return std::max({1.0, widthRatio, heightRatio});
}

double designScale()
{
    // Without a GUI application no font is measured, and the scale stays at 1.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return 1.0;
    // Layouts convert many sizes in a row; measure a font once.
    static QFont measured;
    // 0 marks a scale that has not yet been measured.
    static double scale = 0.0;
    const QFont font = QGuiApplication::font();
    if (scale == 0.0 || !(font == measured)) {
        measured = font;
        scale = designScaleFor(font);
    }
    return scale;
}

double twipsPerPixel()
{
    return kDesignTwipsPerPixel / designScale();
}

int twipsToPixels(int twips)
{
    // At scale 1 a pixel is 15 twips, so 300 twips give 20 pixels. At scale 1.5 they give 30.
    return static_cast<int>(std::lround(twips / twipsPerPixel()));
}

int pixelsToTwips(int pixels)
{
    return static_cast<int>(std::lround(pixels * twipsPerPixel()));
}

} // namespace mrv
