// Text and device scale on Win32: GDI draws the stored faces themselves (no
// substitution table: "MS Sans Serif" is a Windows face) where they can be
// drawn at the height asked, and an outline face where not (sys/Fonts.cpp),
// as grey coverage that becomes the text's alpha over the surface's
// premultiplied pixels (DeviceText.cpp lays it).
#include <algorithm>
#include <utility>
#include <vector>

#include "Backend.h"
#include "DeviceText.h"
#include "Graphics.h"
#include "Surface.h"
#include "Sys.h"

namespace {

Sys::TFace FaceOf(const TFont& Font, int Scale)
{
    Sys::TFace Face;
    Face.Name = Font.Name();
    Face.Height = Font.Height() * Scale;
    Face.Bold = Font.Bold();
    return Face;
}

// A window shows the surfaces' pixels nearest its own at any density from
// 96 dpi up to their scale: of any Scale rows of a surface one at least
// stays on screen, and of any Scale columns, so a block of Scale x Scale
// pixels always shows; a thinner stroke may not (at 150 % one row in four of
// a scale-2 surface goes, and with it the one-pixel underscore of Liberation
// Sans Bold at 26 pixels). So every pixel of strong ink (half the coverage
// or more) lies in such a block of strong ink: one that lies in none gets
// the block around it that holds the most ink already, the stroke's body or
// fringe (down and to the right of it when there is none), at its strength.
// Strokes a logical pixel thick keep their pixels, as the pixel art does.
std::vector<std::uint8_t> Thickened(std::vector<std::uint8_t> Coverage, int Width, int Height, int Scale)
{
    // A pixel of its own is a block already: the coverage goes back as it came.
    if (Scale <= 1)
        return Coverage;
    constexpr std::uint8_t Strong = 128;
    std::vector<std::uint8_t> Result = Coverage;
    const auto At = [&](int X, int Y) { return Coverage[static_cast<std::size_t>(Y) * Width + X]; };
    // The block with its top-left at (X, Y), if it lies within the text's
    // cell: whether all of it is strong ink, and all its ink.
    const auto Block = [&](int X, int Y, bool& AllStrong, int& Sum) {
        if (X < 0 || Y < 0 || X + Scale > Width || Y + Scale > Height)
            return false;
        AllStrong = true;
        Sum = 0;
        for (int BY = Y; BY < Y + Scale; ++BY)
            for (int BX = X; BX < X + Scale; ++BX) {
                AllStrong = AllStrong && At(BX, BY) >= Strong;
                Sum += At(BX, BY);
            }
        return true;
    };
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            if (At(X, Y) < Strong)
                continue;
            bool Held = false;
            int BestX = 0;
            int BestY = 0;
            int BestSum = -1;
            for (int DY = 0; DY < Scale && !Held; ++DY)
                for (int DX = 0; DX < Scale && !Held; ++DX) {
                    bool AllStrong = false;
                    int Sum = 0;
                    if (!Block(X - DX, Y - DY, AllStrong, Sum))
                        continue;
                    Held = AllStrong;
                    if (Sum > BestSum) {
                        BestSum = Sum;
                        BestX = X - DX;
                        BestY = Y - DY;
                    }
                }
            if (Held || BestSum < 0)
                continue;
            for (int BY = BestY; BY < BestY + Scale; ++BY)
                for (int BX = BestX; BX < BestX + Scale; ++BX) {
                    std::uint8_t& Pixel = Result[static_cast<std::size_t>(BY) * Width + BX];
                    Pixel = std::max(Pixel, At(X, Y));
                }
        }
    return Result;
}

}  // namespace

// Fixed at the first call after start: the surfaces keep it, and every
// window shows them at its own monitor's density.
int BackendDeviceScale()
{
    if (!Sys::Started())
        return 1;
    static const int Scale = std::max(1, (Sys::ScreenDpi() + 95) / 96);
    return Scale;
}

void DeviceTextSize(const TFont& Font, const std::string& Text, int Scale, int& Width, int& Height)
{
    Sys::TextSize(FaceOf(Font, Scale), Text, Width, Height);
}

bool DeviceTextCoverage(const TFont& Font, const std::string& Text, int Scale, std::vector<std::uint8_t>& Coverage,
                        int& Width, int& Height)
{
    Sys::TextCoverage(FaceOf(Font, Scale), Text, Coverage, Width, Height);
    Coverage = Thickened(std::move(Coverage), Width, Height, Scale);
    return true;
}
