// Text in device pixels (see DeviceText.h).
#include "DeviceText.h"

#include "Backend.h"
#include "Surface.h"

namespace {

// Rounds up, for sizes from 0 and a Scale of at least 1: at Scale 2, 7 device pixels give (7 + 1)
// / 2 = 4 logical ones, where plain division would give 3.
int Logical(int Device, int Scale) { return (Device + Scale - 1) / Scale; }

}  // namespace

int BackendTextWidth(const TFont& Font, const std::string& Text)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    DeviceTextSize(Font, Text, Scale, W, H);
    return Logical(W, Scale);
}

int BackendTextHeight(const TFont& Font)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    // The cell height comes from the font alone, so an empty text is enough to ask for it; the
    // width is dropped.
    DeviceTextSize(Font, "", Scale, W, H);
    return Logical(H, Scale);
}

void BackendDrawText(TSurface& Surface, int X, int Y, const TFont& Font, const std::string& Text, TPixel Color,
                     const TPixel* Background)
{
    if (!Surface.HasPixels())
        return;
    const int Scale = Surface.Scale();
    std::vector<std::uint8_t> Coverage;
    int W = 0;
    int H = 0;
    // X and Y are logical and need scaling, while W and H already come back in device pixels. With
    // no coverage to lay, the surface stays untouched.
    if (DeviceTextCoverage(Font, Text, Scale, Coverage, W, H))
        Surface.PutCoverage(X * Scale, Y * Scale, Coverage.data(), W, H, Color, Background);
}
