#pragma once
// The rounded figures a decorated control paints, collected so that the
// canvas draws them together and writes each pixel once. Geometry comes in
// 64 bits, so no size, border or rounding can overflow on the way; what
// reaches the canvas is cut to the int range rather than wrapped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Graphics.h"

class TFigureList final {
public:
    explicit TFigureList(std::size_t Expected) { FFigures.reserve(Expected); }

    void Add(TColor Brush, std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, std::int64_t EW,
             std::int64_t EH)
    {
        FFigures.push_back(TRoundRectFigure{ToPixels(X1), ToPixels(Y1), ToPixels(X2), ToPixels(Y2), ToPixels(EW),
                                            ToPixels(EH), Brush});
    }
    void DrawOn(TCanvas& Canvas) const { Canvas.RoundRects(FFigures); }

    static int ToPixels(std::int64_t Value)
    {
        return static_cast<int>(
            std::clamp<std::int64_t>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

private:
    std::vector<TRoundRectFigure> FFigures;
};
