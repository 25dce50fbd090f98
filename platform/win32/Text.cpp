// Text and device scale on Win32: GDI draws the stored faces themselves (no
// substitution table: "MS Sans Serif" is a Windows face) where they can be
// drawn at the height asked, and an outline face where not (Sys.cpp), as grey
// coverage that becomes the text's alpha over the surface's premultiplied
// pixels.
#include <algorithm>
#include <vector>

#include "Backend.h"
#include "Graphics.h"
#include "Surface.h"
#include "Sys.h"

namespace {

bool Started = false;

Sys::TFace FaceOf(const TFont& Font, int Scale)
{
    Sys::TFace Face;
    Face.Name = Font.Name();
    Face.Height = Font.Height() * Scale;
    Face.Bold = Font.Bold();
    return Face;
}

// Premultiplied Colour at Coverage / 255 of its strength.
std::uint32_t Fraction(std::uint32_t Colour, std::uint32_t Coverage)
{
    std::uint32_t Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8)
        Result |= ((((Colour >> Shift) & 0xFF) * Coverage + 127) / 255) << Shift;
    return Result;
}

}  // namespace

void MarkBackendStarted() { Started = true; }

// Fixed at the first call after start: the surfaces keep it, and every
// window shows them at its own monitor's density.
int BackendDeviceScale()
{
    if (!Started)
        return 1;
    static const int Scale = std::max(1, (Sys::ScreenDpi() + 95) / 96);
    return Scale;
}

int BackendTextWidth(const TFont& Font, const std::string& Text)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    Sys::TextSize(FaceOf(Font, Scale), Text, W, H);
    return (W + Scale - 1) / Scale;
}

int BackendTextHeight(const TFont& Font)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    Sys::TextSize(FaceOf(Font, Scale), "", W, H);
    return (H + Scale - 1) / Scale;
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
    Sys::TextCoverage(FaceOf(Font, Scale), Text, Coverage, W, H);
    const int DW = Surface.DeviceWidth();
    const int DH = Surface.DeviceHeight();
    const int X0 = X * Scale;
    const int Y0 = Y * Scale;
    TPixel* Bits = Surface.Bits();
    for (int Row = std::max(0, -Y0); Row < H && Y0 + Row < DH; ++Row) {
        for (int Col = std::max(0, -X0); Col < W && X0 + Col < DW; ++Col) {
            TPixel& Dst = Bits[static_cast<std::size_t>(Y0 + Row) * DW + X0 + Col];
            if (Background)
                Dst = *Background;
            if (const std::uint32_t C = Coverage[static_cast<std::size_t>(Row) * W + Col])
                Dst = PixelOver(Fraction(Color, C), Dst);
        }
    }
}
