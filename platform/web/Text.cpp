// Text in the browser: the canvas's own fillText draws the
// stored faces' stand-ins, which every browser has, at the surface's device
// resolution, as coverage that becomes the text's alpha over the surface's
// premultiplied pixels; measured with the same font.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "Backend.h"
#include "Graphics.h"
#include "Surface.h"
#include "Web.h"

namespace {

// The stored layouts' faces and the ones a page asks for instead: the wide
// faces by Verdana where there is one (DejaVu Sans, its Linux stand-in,
// after it), the narrow "MS Sans Serif" by Arial (Liberation Sans after it).
struct TFaceMap {
    std::string_view Stored;
    const char* Page;
};
constexpr std::array<TFaceMap, 4> Faces{{
    {"System", "Verdana, 'DejaVu Sans', sans-serif"},
    {"Verdana", "Verdana, 'DejaVu Sans', sans-serif"},
    {"MS Sans Serif", "Arial, 'Liberation Sans', Helvetica, sans-serif"},
    {"Tahoma", "Tahoma, Verdana, 'DejaVu Sans', sans-serif"},
}};

const char* FaceOf(const TFont& Font)
{
    for (const auto& Face : Faces)
        if (Face.Stored == Font.Name())
            return Face.Page;
    return "sans-serif";
}

// A negative height is the character height in pixels; a positive one the
// whole cell, internal leading included, which is about a fifth more.
int SizeOf(const TFont& Font, int Scale)
{
    const int Pixels = Font.Height() < 0 ? -Font.Height() : std::max(1, Font.Height() * 4 / 5);
    return std::max(1, Pixels) * Scale;
}

void Measure(const TFont& Font, const std::string& Text, int Scale, int& Width, int& Height)
{
    galdrix_text_measure(FaceOf(Font), SizeOf(Font, Scale), Font.Bold(), Text.c_str(), &Width, &Height);
}

}  // namespace

int BackendTextWidth(const TFont& Font, const std::string& Text)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    Measure(Font, Text, Scale, W, H);
    return (W + Scale - 1) / Scale;
}

int BackendTextHeight(const TFont& Font)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    Measure(Font, "", Scale, W, H);
    return (H + Scale - 1) / Scale;
}

void BackendDrawText(TSurface& Surface, int X, int Y, const TFont& Font, const std::string& Text, TPixel Color,
                     const TPixel* Background)
{
    if (!Surface.HasPixels())
        return;
    const int Scale = Surface.Scale();
    int W = 0;
    int H = 0;
    Measure(Font, Text, Scale, W, H);
    if (W <= 0 || H <= 0)
        return;
    std::vector<std::uint8_t> Coverage;
    try {
        Coverage.assign(static_cast<std::size_t>(W) * H, 0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(W, H);
        return;
    }
    galdrix_text_draw(FaceOf(Font), SizeOf(Font, Scale), Font.Bold(), Text.c_str(), W, H, Coverage.data());
    Surface.PutCoverage(X * Scale, Y * Scale, Coverage.data(), W, H, Color, Background);
}
