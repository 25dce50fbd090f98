#include "Surface.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

TSurface::TSurface(int Width, int Height)
{
    Resize(Width, Height);
}

void TSurface::Resize(int Width, int Height)
{
    Image = QImage(std::max(Width, 0), std::max(Height, 0), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
}

void TSurface::Clear(QRgb Value)
{
    Image.fill(Value);
}

void TSurface::FillSpan(int Y, int Left, int Right, QRgb Value)
{
    if (Y < 0 || Y >= Image.height())
        return;
    Left = std::max(Left, 0);
    Right = std::min(Right, Image.width());
    if (Left >= Right)
        return;
    auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    std::fill(Line + Left, Line + Right, Value);
}

void TSurface::SetPixel(int X, int Y, QRgb Value)
{
    if (Contains(X, Y))
        reinterpret_cast<QRgb*>(Image.scanLine(Y))[X] = Value;
}

QRgb TSurface::Pixel(int X, int Y) const
{
    if (!Contains(X, Y))
        return 0;
    return reinterpret_cast<const QRgb*>(Image.constScanLine(Y))[X];
}

QRgb ToQRgb(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    return qRgb(GetRValue(C), GetGValue(C), GetBValue(C));
}

QFont ToQFont(const TFont& Font)
{
    // The faces of the stored layouts, and what stands in for them here: the
    // wide faces by DejaVu Sans, the narrow "MS Sans Serif" by Liberation Sans,
    // whose widths are close enough for the stored label positions.
    struct TFaceMap {
        std::string_view Stored;
        const char* Installed;
    };
    static constexpr std::array<TFaceMap, 4> Faces{{
        {"System", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "DejaVu Sans"},
    }};
    QString Family = QString::fromStdString(Font.Name());
    for (const auto& Face : Faces) {
        if (Face.Stored == Font.Name())
            Family = QString::fromLatin1(Face.Installed);
    }
    QFont Result(Family);
    // A negative height is the character height in pixels; a positive one the
    // whole cell, internal leading included, which is about a fifth more.
    const int Pixels = Font.Height() < 0 ? -Font.Height() : std::max(1, Font.Height() * 4 / 5);
    Result.setPixelSize(std::max(1, Pixels));
    Result.setBold(Font.Bold());
    return Result;
}
