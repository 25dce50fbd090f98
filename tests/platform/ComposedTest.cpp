// A surface laid over a window's pixels, as the composing backends lay every
// control: each device pixel of the part asked for, to the last column and
// row, at one device pixel a logical one and at two, and nothing beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Composed.h"
#include "Surface.h"

namespace {

constexpr TPixel Below = PixelRGB(32, 32, 32);

enum class TKind { Opaque, Translucent, Image };

// Logical 4 x 3: one colour throughout (opaque or half covering), or an
// image whose last column and row differ from the rest, so a block laid
// from the wrong place shows too.
TSurface SurfaceOf(TKind Kind, int Scale)
{
    TSurface Surface(4, 3, Scale);
    if (Kind == TKind::Opaque) {
        Surface.Clear(PixelRGB(200, 0, 0));
    } else if (Kind == TKind::Translucent) {
        Surface.Clear(0x80400000u);
    } else {
        EXPECT_TRUE(Surface.Realize());
        for (int Y = 0; Y < 3; ++Y)
            Surface.FillSpan(Y, 0, 4, Y == 2 ? PixelRGB(0, 0, 200) : 0x80004000u);
        Surface.SetPixel(3, 0, PixelRGB(0, 200, 200));
        Surface.SetPixel(3, 1, 0x40404040u);
    }
    return Surface;
}

struct TCase {
    const char* Name;
    TKind Kind;
    int Scale;
    // The surface's first device pixel in the window, and the part of the
    // window laid, in device pixels; Clip false: all the surface covers.
    int DX;
    int DY;
    bool Clip;
    int Left;
    int Top;
    int Right;
    int Bottom;
};

// The window's device pixels that differ from what the surface laid over
// Below shows: "column,row" of each, columns named when they are the part's
// last. The window's pixels are kept as a band of it, from (BandLeft,
// BandTop), as Win32 composes the part of a window drawn anew.
std::vector<std::string> Mislaid(const TCase& C, int BandLeft, int BandTop)
{
    const TSurface Surface = SurfaceOf(C.Kind, C.Scale);
    const int Left = C.Clip ? C.Left : C.DX;
    const int Top = C.Clip ? C.Top : C.DY;
    const int Right = C.Clip ? C.Right : C.DX + Surface.DeviceWidth();
    const int Bottom = C.Clip ? C.Bottom : C.DY + Surface.DeviceHeight();
    constexpr int Width = 24;
    constexpr int Height = 16;
    std::vector<std::uint32_t> Band(static_cast<std::size_t>(Width) * Height, Below);
    const Composed::TTarget Target{Band.data(), Width, BandLeft, BandTop};
    Composed::Lay(Surface, Target, C.DX, C.DY, Left, Top, Right, Bottom);
    std::vector<std::string> Wrong;
    for (int Row = BandTop; Row < BandTop + Height; ++Row)
        for (int Col = BandLeft; Col < BandLeft + Width; ++Col) {
            const bool Laid = Col >= Left && Col < Right && Row >= Top && Row < Bottom;
            const TPixel Want =
                Laid ? PixelOver(Surface.Pixel((Col - C.DX) / C.Scale, (Row - C.DY) / C.Scale), Below) : Below;
            if (*Target.At(Row, Col) != Want)
                Wrong.push_back(std::to_string(Col) + "," + std::to_string(Row) +
                                (Col == Right - 1 ? " (the last device column)" : "") +
                                (Row == Bottom - 1 ? " (the last device row)" : "") +
                                (Laid ? "" : " (not to be laid)"));
        }
    return Wrong;
}

}  // namespace

// A parent cuts its children at any device pixel: at two device pixels a
// logical one (or at 150 %) a clip may end halfway through a block.
TEST(Composed, EverySurfaceIsLaidToItsLastDeviceColumnAndRowAndNoFurther)
{
    const TCase Cases[] = {
        {"opaque colour", TKind::Opaque, 1, 3, 2, false, 0, 0, 0, 0},
        {"opaque colour", TKind::Opaque, 2, 3, 2, false, 0, 0, 0, 0},
        {"translucent colour", TKind::Translucent, 1, 3, 2, false, 0, 0, 0, 0},
        {"translucent colour", TKind::Translucent, 2, 3, 2, false, 0, 0, 0, 0},
        {"image", TKind::Image, 1, 3, 2, false, 0, 0, 0, 0},
        {"image", TKind::Image, 2, 3, 2, false, 0, 0, 0, 0},
        {"opaque colour cut halfway through a block", TKind::Opaque, 2, 3, 2, true, 4, 3, 10, 6},
        {"translucent colour cut halfway through a block", TKind::Translucent, 2, 3, 2, true, 4, 3, 10, 6},
        {"image cut halfway through a block", TKind::Image, 2, 3, 2, true, 4, 3, 10, 6},
        {"image cut at its first device pixel", TKind::Image, 2, 3, 2, true, 3, 2, 4, 3},
    };
    for (const TCase& C : Cases) {
        for (const int Band : {0, 2}) {
            SCOPED_TRACE(testing::Message()
                         << C.Name << " at scale " << C.Scale << (Band ? ", into a band of the window" : ""));
            const std::vector<std::string> Wrong = Mislaid(C, Band, Band);
            EXPECT_TRUE(Wrong.empty()) << Wrong.size() << " device pixels not as laid, the first at " << Wrong.front()
                                       << ", the last at " << Wrong.back();
        }
    }
}

// Nothing to lay: an empty part, or a surface that has neither a colour nor
// an image, leaves the window as it was.
TEST(Composed, AnEmptyPartOrAClearSurfaceLeavesTheWindowAsItWas)
{
    std::vector<std::uint32_t> Window(8 * 8, Below);
    const Composed::TTarget Target{Window.data(), 8, 0, 0};
    const TSurface Opaque = SurfaceOf(TKind::Opaque, 2);
    Composed::Lay(Opaque, Target, 0, 0, 4, 0, 4, 8);
    Composed::Lay(Opaque, Target, 0, 0, 0, 5, 8, 5);
    const TSurface Clear(4, 4, 2);
    Composed::Lay(Clear, Target, 0, 0, 0, 0, 8, 8);
    EXPECT_EQ(Window, std::vector<std::uint32_t>(8 * 8, Below));
}
