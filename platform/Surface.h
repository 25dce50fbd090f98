#pragma once
// The pixels behind a canvas: an image of logical pixels, each a square block
// of device pixels, premultiplied ARGB so that windowless controls can stay
// transparent where they draw nothing. Until something is drawn on it beyond
// a clearing, a surface is one colour and holds no image at all: a new size is
// transparent, a window that only fills with its colour never needs pixels.
// Platform-private: the toolkit and its backends draw on it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Colors.h"
#include "Pixel.h"

class TFont;

// Told when the pixels behind a canvas, Width x Height device pixels, cannot
// be allocated; nothing is drawn there and the canvas stays as it was. Unset
// (nullptr), the process ends with one line on standard error and status 1.
// Returns the handler it replaces.
using TOutOfMemoryHandler = std::function<void(int Width, int Height)>;
TOutOfMemoryHandler SetOutOfMemoryHandler(TOutOfMemoryHandler Handler);
// That one line, for a window of Width x Height device pixels, and the end.
[[noreturn]] void NotEnoughMemory(int Width, int Height);
// Pixels of Width x Height that cannot be had, told as a surface's are: to
// the handler, or else with that one line.
void ReportOutOfMemory(int Width, int Height);

class TSurface {
public:
    // Scale is device pixels per logical pixel; by default the densest
    // screen's, so that text is drawn at the screen's resolution while every
    // figure covers whole blocks of device pixels and stays crisp.
    TSurface(int Width, int Height, int Scale = DeviceScale());
    // A new size starts transparent; the owner repaints it.
    void Resize(int Width, int Height);
    void Clear(TPixel Value);
    // Gives the surface its image now (drawing does so when first needed).
    // False when the pixels cannot be allocated: the out-of-memory handler
    // has been told, and the surface stays one colour with no image, so no
    // drawing ever writes through a missing image.
    bool Realize();
    // Still one colour throughout, with no image: that colour.
    bool IsUniform() const { return !FRealized; }
    TPixel UniformColor() const { return FUniform; }
    // Every pixel fully opaque, so a backend may copy the surface where it
    // would otherwise blend it. Kept by every drawing operation here; text,
    // drawn over what is there, leaves an opaque surface opaque.
    bool IsOpaque() const { return FOpaque; }
    // Figures are given in logical pixels and fill whole device blocks.
    void FillSpan(int Y, int Left, int Right, TPixel Value);
    void SetPixel(int X, int Y, TPixel Value);
    // Text a backend rasterised as coverage, a byte a device pixel, Width x
    // Height, laid from device pixel (X, Y) in the premultiplied Color, each
    // pixel of the box on Background first when one is given. Nothing
    // without an image.
    void PutCoverage(int X, int Y, const std::uint8_t* Coverage, int Width, int Height, TPixel Color,
                     const TPixel* Background);
    // Disjoint spans of row Y, each already within the surface, at once.
    struct TRowFill {
        int Left;
        int Right;
        TPixel Value;
    };
    void FillRow(int Y, const std::vector<TRowFill>& Fills);
    // FillSpan for a caller that has checked everything: the image realized,
    // 0 <= Y < Height(), 0 <= Left < Right <= Width(). For figures that write
    // thousands of short spans.
    void FillSpanChecked(int Y, int Left, int Right, TPixel Value)
    {
        ++FGeneration;
        FOpaque = FOpaque && PixelAlpha(Value) == 255;
        const std::size_t Row = static_cast<std::size_t>(DeviceWidth());
        TPixel* Line = FBits.get() + static_cast<std::size_t>(Y) * FScale * Row;
        for (int K = 0; K < FScale; ++K, Line += Row)
            std::fill(Line + Left * FScale, Line + Right * FScale, Value);
    }
    // Text with its cell's top-left at (X, Y), in Color; with a Background the
    // cell is filled with it first. Text is drawn by the backend at the device
    // resolution, not in blocks.
    void DrawText(int X, int Y, const TFont& Font, const std::string& Text, TPixel Color, const TPixel* Background);
    // The logical pixel (X, Y): the top-left device pixel of its block.
    TPixel Pixel(int X, int Y) const;
    bool Contains(int X, int Y) const { return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Scale() const { return FScale; }
    void NotifyChanged()
    {
        if (Changed)
            Changed();
    }
    // Before the pixels are drawn on or read.
    void Use()
    {
        if (Prepare)
            Prepare();
    }

    // The smallest whole number of device pixels per logical pixel that
    // covers every screen (1 before the toolkit is up).
    static int DeviceScale();

    // The device pixels, row after row, DeviceWidth() to a row; null while
    // uniform.
    bool HasPixels() const { return FBits != nullptr; }
    // Writable pixels count as drawn on.
    TPixel* Bits()
    {
        ++FGeneration;
        return FBits.get();
    }
    const TPixel* Bits() const { return FBits.get(); }
    int DeviceWidth() const { return FWidth * FScale; }
    int DeviceHeight() const { return FHeight * FScale; }
    // Moves on with every change of size, clearing, drawing operation and
    // hand-out of writable pixels: equal values mean the pixels are as they
    // were.
    std::uint64_t Generation() const { return FGeneration; }
    // Told after every drawing operation, so the screen can follow.
    std::function<void()> Changed;
    // Asked before every drawing operation and read, so that a paint its
    // owner still holds back comes first.
    std::function<void()> Prepare;

private:
    int FWidth = 0;
    int FHeight = 0;
    int FScale = 1;
    bool FRealized = false;
    bool FOpaque = false;
    TPixel FUniform = TransparentPixel;
    std::uint64_t FGeneration = 0;
    std::unique_ptr<TPixel[]> FBits;
};
