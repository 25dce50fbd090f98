#pragma once
// The pixels behind a canvas: an image of logical pixels, each a square block
// of device pixels, premultiplied ARGB so that windowless controls can stay
// transparent where they draw nothing. Until something is drawn on it beyond
// a clearing, a surface is one colour and holds no image at all: a new size is
// transparent, a window that only fills with its colour never needs pixels.
// Platform-private: only the platform's sources include Qt.
#include <QImage>
#include <functional>
#include <vector>

#include "Colors.h"

class QFont;
class QString;

// Told when the pixels behind a canvas, Width x Height device pixels, cannot
// be allocated; nothing is drawn there and the canvas stays as it was. Unset
// (nullptr), the process ends with one line on standard error and status 1.
// Returns the handler it replaces.
using TOutOfMemoryHandler = std::function<void(int Width, int Height)>;
TOutOfMemoryHandler SetOutOfMemoryHandler(TOutOfMemoryHandler Handler);
// That one line, for a window of Width x Height device pixels, and the end.
[[noreturn]] void NotEnoughMemory(int Width, int Height);

class TSurface {
public:
    // Scale is device pixels per logical pixel; by default the densest
    // screen's, so that text is drawn at the screen's resolution while every
    // figure covers whole blocks of device pixels and stays crisp.
    TSurface(int Width, int Height, int Scale = DeviceScale());
    // A new size starts transparent; the owner repaints it.
    void Resize(int Width, int Height);
    void Clear(QRgb Value);
    // Gives the surface its image now (drawing does so when first needed).
    // False when the pixels cannot be allocated: the out-of-memory handler
    // has been told, and the surface stays one colour with no image, so no
    // drawing ever writes through a missing image.
    bool Realize();
    // Still one colour throughout, with no image: that colour.
    bool IsUniform() const { return !FRealized; }
    QRgb UniformColor() const { return FUniform; }
    // Figures are given in logical pixels and fill whole device blocks.
    void FillSpan(int Y, int Left, int Right, QRgb Value);
    void SetPixel(int X, int Y, QRgb Value);
    // Disjoint spans of row Y, each already within the surface, at once.
    struct TRowFill {
        int Left;
        int Right;
        QRgb Value;
    };
    void FillRow(int Y, const std::vector<TRowFill>& Fills);
    // Text with its cell's top-left at (X, Y), in Color; with a Background the
    // cell is filled with it first. Text is drawn at the device resolution,
    // not in blocks.
    void DrawText(int X, int Y, const QFont& Font, const QString& Text, QRgb Color, const QRgb* Background);
    // The logical pixel (X, Y): the top-left device pixel of its block.
    QRgb Pixel(int X, int Y) const;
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

    // Device pixels, with the scale as its device pixel ratio, so that a
    // QPainter on it works in logical pixels; null while uniform.
    QImage Image;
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
    QRgb FUniform = 0;
};

// Opaque RGB of a colour value, system colours resolved.
QRgb ToQRgb(TColor Color);
