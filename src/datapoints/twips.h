#pragma once

class QFont;

namespace mrv {

// The program's windows are laid out in twips (1/1440 inch) as they were
// drawn for MS Sans Serif 8 pt at 96 dpi, where a pixel is 15 twips. Our
// fonts are wider and taller than that one, so a twip is converted with a
// scale taken from the font in use: a design size is a proportion of the
// text it was drawn for, and a window drawn to hold a text still holds it.
//
// The reference figures are the dialog base units of MS Sans Serif 8 pt at
// 96 dpi: an average width of 6 pixels over the 52 letters A to Z and a to z,
// and a line of 13 pixels. The scale is the larger of the two ratios of our
// font's figures to these, and never less than 1: the design is never drawn
// smaller than the original's pixels.
inline constexpr int kDesignTwipsPerPixel = 15;
inline constexpr double kDesignAverageCharWidth = 6.0;
inline constexpr double kDesignLineSpacing = 13.0;

// The design scale for this font.
double designScaleFor(const QFont &font);

// The design scale for the application's font (1 without a GUI application).
double designScale();

// Twips per pixel of the application's font: 15 divided by the design scale.
double twipsPerPixel();

// The nearest whole pixel, halves away from zero.
int twipsToPixels(int twips);

// The nearest whole twip.
int pixelsToTwips(int pixels);

} // namespace mrv
