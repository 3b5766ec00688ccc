#pragma once

namespace mrv {

// The program's windows are laid out in twips (1/1440 inch); at 96 dpi a
// pixel is 15 twips.
inline constexpr int kTwipsPerPixel = 15;

// The nearest whole pixel, halves away from zero.
constexpr int twipsToPixels(int twips)
{
    const int half = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace mrv
