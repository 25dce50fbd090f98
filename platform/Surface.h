#pragma once
// The pixels behind a canvas: an image in logical pixels, premultiplied ARGB,
// so that windowless controls can stay transparent where they draw nothing.
// Platform-private: only the platform's sources include Qt.
#include <QFont>
#include <QImage>
#include <functional>

#include "Graphics.h"

class TSurface {
public:
    TSurface(int Width, int Height);
    // A new size starts transparent; the owner repaints it.
    void Resize(int Width, int Height);
    void Clear(QRgb Value);
    void FillSpan(int Y, int Left, int Right, QRgb Value);
    void SetPixel(int X, int Y, QRgb Value);
    QRgb Pixel(int X, int Y) const;
    bool Contains(int X, int Y) const { return X >= 0 && Y >= 0 && X < Image.width() && Y < Image.height(); }
    void NotifyChanged() { if (Changed) Changed(); }

    QImage Image;
    // Told after every drawing operation, so the screen can follow.
    std::function<void()> Changed;
};

// Opaque RGB of a colour value, system colours resolved.
QRgb ToQRgb(TColor Color);
// The installed font that stands for a stored layout's face, at its height.
QFont ToQFont(const TFont& Font);
