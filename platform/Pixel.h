#pragma once
// A device pixel, as surfaces hold them and backends blit them.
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
