#pragma once
// A window shape in the browser: a mask of logical pixels over the rectangle
// that bounds it, which a canvas's alpha shows exactly. Browser backend only.
#include <cstdint>
#include <vector>

#include "Forms.h"

struct TRegion::Data {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    std::vector<std::uint8_t> Mask;  // (Right - Left) x (Bottom - Top), row by row
    bool At(int X, int Y) const
    {
        return X >= Left && Y >= Top && X < Right && Y < Bottom &&
               Mask[static_cast<std::size_t>(Y - Top) * (Right - Left) + (X - Left)];
    }
};
