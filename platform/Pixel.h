#pragma once
// A device pixel, as surfaces hold them and backends blit them.
#include <algorithm>
#include <cstdint>

#include "Colors.h"

// A device pixel: premultiplied ARGB as 0xAARRGGBB, the layout both window
// systems blit from.
using TPixel = std::uint32_t;
constexpr TPixel TransparentPixel = 0;
constexpr TPixel PixelRGB(int R, int G, int B)
{
    return 0xFF000000u | static_cast<TPixel>(R) << 16 | static_cast<TPixel>(G) << 8 | static_cast<TPixel>(B);
}
constexpr int PixelAlpha(TPixel P) { return static_cast<int>(P >> 24); }
// The colour value of a pixel with its premultiplication undone; clNone where
// nothing was drawn.
TColor PixelColor(TPixel P);
// Opaque pixel of a colour value, system colours resolved.
TPixel ToPixel(TColor Color);
// Src laid over Dst, both premultiplied (source-over), each channel rounded
// to nearest. Inline: composing a window calls it for every pixel.
inline TPixel PixelOver(TPixel Src, TPixel Dst)
{
    const TPixel A = Src >> 24;
    if (A == 255)
        return Src;
    if (A == 0)
        return Dst;
    const TPixel Keep = 255 - A;
    TPixel Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const TPixel S = (Src >> Shift) & 0xFF;
        const TPixel D = (Dst >> Shift) & 0xFF;
        Result |= std::min<TPixel>(255, S + (D * Keep + 127) / 255) << Shift;
    }
    return Result;
}
