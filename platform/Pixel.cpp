#include "Pixel.h"

#include <algorithm>

TPixel ToPixel(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    return PixelRGB(GetRValue(C), GetGValue(C), GetBValue(C));
}

TColor PixelColor(TPixel P)
{
    const int A = PixelAlpha(P);
    if (A == 0)
        return clNone;
    // Undone as the backends' blenders do it: each channel scaled by 255 / A,
    // rounded to nearest.
    const auto Channel = [&](int Shift) {
        const int Premultiplied = static_cast<int>(P >> Shift & 0xFFu);
        return A == 255 ? Premultiplied : std::min(255, (Premultiplied * 255 + A / 2) / A);
    };
    return RGB(Channel(16), Channel(8), Channel(0));
}
