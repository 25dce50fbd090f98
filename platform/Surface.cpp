/*
 * Holds a canvas's pixels as one colour until a drawing needs more, then allocates and fills an
 * image through Realize. FillSpan and FillRow take logical coordinates and multiply them by
 * FScale, while PutCoverage works in device pixels on an image that must already exist. FillSpan,
 * FillRow and DrawText move FGeneration on before their checks, so it can change although no pixel
 * does. When an image cannot be had, a handler is told and drawing is skipped, or the process
 * ends.
 */
#include "Surface.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <new>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "Backend.h"
#include "Pixel.h"

namespace {

// A static inside the function is built on first use, so a handler can be set even while other
// files' globals are still being initialised.
TOutOfMemoryHandler& OutOfMemoryHandler()
{
    static TOutOfMemoryHandler Handler;
    return Handler;
}

// Premultiplied Colour at Coverage / 255 of its strength.
TPixel Fraction(TPixel Colour, std::uint32_t Coverage)
{
    // Alpha is scaled with the colour channels, which keeps the result premultiplied. Adding 127
    // rounds to nearest: a channel of 200 at coverage 128 gives (25600 + 127) / 255 = 100.
    TPixel Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8)
        Result |= ((((Colour >> Shift) & 0xFF) * Coverage + 127) / 255) << Shift;
    return Result;
}

}  // namespace

void ReportOutOfMemory(int Width, int Height)
{
    // A handler that returns lets the caller carry on without pixels; Realize then answers false.
    if (const TOutOfMemoryHandler& Handler = OutOfMemoryHandler()) {
        Handler(Width, Height);
        return;
    }
    NotEnoughMemory(Width, Height);
}

void NotEnoughMemory(int Width, int Height)
{
    // Written from a buffer of its own: nothing may be allocated now.
    char Line[96];
    char* const End = Line + sizeof Line;
    // Copies no more than fits before End and returns the place after it, so the pieces chain
    // without a terminating zero.
    const auto Put = [End](char* At, std::string_view Text) {
        return At + Text.copy(At, static_cast<std::size_t>(End - At));
    };
    char* At = Put(Line, "galdrix: not enough memory for a ");
    At = std::to_chars(At, End, Width).ptr;
    At = Put(At, " × ");
    At = std::to_chars(At, End, Height).ptr;
    At = Put(At, " window\n");
    std::fflush(stderr);
    std::fwrite(Line, 1, static_cast<std::size_t>(At - Line), stderr);
    // _exit does not flush stdio's buffers, so the line is pushed out here.
    std::fflush(stderr);
    // From inside a paint, with the toolkit mid-way through it: running the
    // destructors of everything on the way out could touch what failed.
    _exit(1);
}

TOutOfMemoryHandler SetOutOfMemoryHandler(TOutOfMemoryHandler Handler)
{
    return std::exchange(OutOfMemoryHandler(), std::move(Handler));
}

TSurface::TSurface(int Width, int Height, int Scale) : FScale(std::max(Scale, 1)) { Resize(Width, Height); }

int TSurface::DeviceScale() { return std::max(1, BackendDeviceScale()); }

void TSurface::Resize(int Width, int Height)
{
    FWidth = std::max(Width, 0);
    FHeight = std::max(Height, 0);
    ++FGeneration;
    // Dropped even when the size is unchanged; the next drawing that needs an image allocates a
    // new one.
    FBits.reset();
    FRealized = false;
    FOpaque = false;
    FUniform = TransparentPixel;
}

void TSurface::Clear(TPixel Value)
{
    ++FGeneration;
    // Every pixel is replaced, so opacity is decided afresh. This is the one place it can become
    // true; the drawing operations can only take it away.
    FOpaque = PixelAlpha(Value) == 255;
    // A surface that has its image keeps it: the next paint draws on it again.
    if (FRealized)
        std::fill(FBits.get(), FBits.get() + static_cast<std::size_t>(DeviceWidth()) * DeviceHeight(), Value);
    else
        FUniform = Value;
}

bool TSurface::Realize()
{
    if (FRealized)
        return true;
    // Widened before multiplying, since size times scale could exceed an int.
    const long long W = static_cast<long long>(FWidth) * FScale;
    const long long H = static_cast<long long>(FHeight) * FScale;
    if (W <= 0 || H <= 0)
        return false;
    // The window systems blit a row with 32-bit arithmetic on its bits: a
    // wider row cannot be shown, however much memory there is.
    if (W <= (INT_MAX - 31) / 32)
        FBits.reset(new (std::nothrow) TPixel[static_cast<std::size_t>(W * H)]);
    // Null both for a row that is too wide and for a failed allocation, so the two are reported
    // alike. An empty surface has already left above, unreported.
    if (!FBits) {
        ReportOutOfMemory(static_cast<int>(std::min<long long>(W, INT_MAX)),
                          static_cast<int>(std::min<long long>(H, INT_MAX)));
        return false;
    }
    FRealized = true;
    // The new image starts in the colour the surface already showed, so gaining one changes
    // nothing visible.
    std::fill(FBits.get(), FBits.get() + W * H, FUniform);
    return true;
}

void TSurface::FillSpan(int Y, int Left, int Right, TPixel Value)
{
    ++FGeneration;
    if (Y < 0 || Y >= FHeight)
        return;
    // Clipping comes before Realize, so a span wholly outside never costs an image.
    Left = std::max(Left, 0);
    Right = std::min(Right, FWidth);
    // Its own colour on a surface of one colour changes nothing: an empty
    // well stays without an image.
    if (Left >= Right || (!FRealized && Value == FUniform) || !Realize())
        return;
    FOpaque = FOpaque && PixelAlpha(Value) == 255;
    // Pixels are replaced, not blended. At scale 2, row 3 from 1 to 4 fills columns 2 to 7 of
    // device rows 6 and 7.
    for (int Row = Y * FScale; Row < (Y + 1) * FScale; ++Row) {
        TPixel* Line = FBits.get() + static_cast<std::size_t>(Row) * DeviceWidth();
        std::fill(Line + Left * FScale, Line + Right * FScale, Value);
    }
}

void TSurface::FillRow(int Y, const std::vector<TRowFill>& Fills)
{
    ++FGeneration;
    if (Y < 0 || Y >= FHeight || Fills.empty())
        return;
    // As in FillSpan, fills that all have the surface's own colour need no image; a single
    // differing one does.
    const auto Uniform = [this](const TRowFill& F) { return F.Value == FUniform; };
    if ((!FRealized && std::all_of(Fills.begin(), Fills.end(), Uniform)) || !Realize())
        return;
    const auto Translucent = [](const TRowFill& F) { return PixelAlpha(F.Value) != 255; };
    if (FOpaque && std::any_of(Fills.begin(), Fills.end(), Translucent))
        FOpaque = false;
    for (int Row = Y * FScale; Row < (Y + 1) * FScale; ++Row) {
        TPixel* Line = FBits.get() + static_cast<std::size_t>(Row) * DeviceWidth();
        for (const TRowFill& F : Fills)
            std::fill(Line + F.Left * FScale, Line + F.Right * FScale, F.Value);
    }
}

void TSurface::SetPixel(int X, int Y, TPixel Value)
{
    // A pixel outside leaves FGeneration alone, which FillSpan would have moved on.
    if (Contains(X, Y))
        FillSpan(Y, X, X + 1, Value);
}

TPixel TSurface::Pixel(int X, int Y) const
{
    if (!Contains(X, Y))
        return TransparentPixel;
    if (!FRealized)
        return FUniform;
    // At scale 2 on a surface 10 wide, pixel (3, 1) is read at 1 * 2 * 20 + 3 * 2 = 46.
    return FBits[static_cast<std::size_t>(Y) * FScale * DeviceWidth() + static_cast<std::size_t>(X) * FScale];
}

void TSurface::DrawText(int X, int Y, const TFont& Font, const std::string& Text, TPixel Color,
                        const TPixel* Background)
{
    ++FGeneration;
    // The image must exist first, because PutCoverage does nothing without one.
    if (Realize())
        BackendDrawText(*this, X, Y, Font, Text, Color, Background);
}

void TSurface::PutCoverage(int X, int Y, const std::uint8_t* Coverage, int Width, int Height, TPixel Color,
                           const TPixel* Background)
{
    if (!HasPixels())
        return;
    const int DW = DeviceWidth();
    const int DH = DeviceHeight();
    TPixel* Pixels = Bits();
    // Clips the box to the image: with Y at -3, drawing starts at row 3 of the coverage. Coverage
    // is still indexed by its full Width, so clipping does not shift its rows.
    for (int Row = std::max(0, -Y); Row < Height && Y + Row < DH; ++Row) {
        for (int Col = std::max(0, -X); Col < Width && X + Col < DW; ++Col) {
            TPixel& Dst = Pixels[static_cast<std::size_t>(Y + Row) * DW + X + Col];
            if (Background)
                Dst = *Background;
            // Zero coverage leaves the background, or what was there, untouched.
            if (const std::uint32_t C = Coverage[static_cast<std::size_t>(Row) * Width + Col])
                Dst = PixelOver(Fraction(Color, C), Dst);
        }
    }
}
