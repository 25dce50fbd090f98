#include "Surface.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

TOutOfMemoryHandler& OutOfMemoryHandler()
{
    static TOutOfMemoryHandler Handler;
    return Handler;
}

void OutOfMemory(int Width, int Height)
{
    if (const TOutOfMemoryHandler& Handler = OutOfMemoryHandler()) {
        Handler(Width, Height);
        return;
    }
    NotEnoughMemory(Width, Height);
}

}  // namespace

void NotEnoughMemory(int Width, int Height)
{
    std::fflush(stderr);
    std::fprintf(stderr, "galdrix: not enough memory for a %d × %d window\n", Width, Height);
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

int TSurface::DeviceScale()
{
    if (!qGuiApp)
        return 1;
    return std::max(1, static_cast<int>(std::ceil(qGuiApp->devicePixelRatio())));
}

void TSurface::Resize(int Width, int Height)
{
    FWidth = std::max(Width, 0);
    FHeight = std::max(Height, 0);
    Image = QImage();
    FRealized = false;
    FUniform = qRgba(0, 0, 0, 0);
}

void TSurface::Clear(QRgb Value)
{
    // A surface that has its image keeps it: the next paint draws on it again.
    if (FRealized)
        Image.fill(Value);
    else
        FUniform = Value;
}

bool TSurface::Realize()
{
    if (FRealized)
        return true;
    const int DeviceWidth = FWidth * FScale;
    const int DeviceHeight = FHeight * FScale;
    Image = QImage(DeviceWidth, DeviceHeight, QImage::Format_ARGB32_Premultiplied);
    if (Image.isNull()) {
        if (DeviceWidth > 0 && DeviceHeight > 0)
            OutOfMemory(DeviceWidth, DeviceHeight);
        return false;
    }
    Image.setDevicePixelRatio(FScale);
    Image.fill(FUniform);
    FRealized = true;
    return true;
}

void TSurface::FillSpan(int Y, int Left, int Right, QRgb Value)
{
    if (Y < 0 || Y >= FHeight)
        return;
    Left = std::max(Left, 0);
    Right = std::min(Right, FWidth);
    // Its own colour on a surface of one colour changes nothing: an empty
    // well stays without an image.
    if (Left >= Right || (!FRealized && Value == FUniform) || !Realize())
        return;
    for (int Row = Y * FScale; Row < (Y + 1) * FScale; ++Row) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Row));
        std::fill(Line + Left * FScale, Line + Right * FScale, Value);
    }
}

void TSurface::FillRow(int Y, const std::vector<TRowFill>& Fills)
{
    if (Y < 0 || Y >= FHeight || Fills.empty())
        return;
    const auto Uniform = [this](const TRowFill& F) { return F.Value == FUniform; };
    if ((!FRealized && std::all_of(Fills.begin(), Fills.end(), Uniform)) || !Realize())
        return;
    for (int Row = Y * FScale; Row < (Y + 1) * FScale; ++Row) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Row));
        for (const TRowFill& F : Fills)
            std::fill(Line + F.Left * FScale, Line + F.Right * FScale, F.Value);
    }
}

void TSurface::SetPixel(int X, int Y, QRgb Value)
{
    if (Contains(X, Y))
        FillSpan(Y, X, X + 1, Value);
}

QRgb TSurface::Pixel(int X, int Y) const
{
    if (!Contains(X, Y))
        return 0;
    if (!FRealized)
        return FUniform;
    return reinterpret_cast<const QRgb*>(Image.constScanLine(Y * FScale))[X * FScale];
}

void TSurface::DrawText(int X, int Y, const QFont& Font, const QString& Text, QRgb Color, const QRgb* Background)
{
    if (!Realize())
        return;
    const QFontMetrics Metrics(Font);
    QPainter Painter(&Image);
    if (Background)
        Painter.fillRect(X, Y, Metrics.horizontalAdvance(Text), Metrics.height(), QColor(*Background));
    Painter.setFont(Font);
    Painter.setPen(QColor(Color));
    Painter.drawText(QPoint(X, Y + Metrics.ascent()), Text);
}

QRgb ToQRgb(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    return qRgb(GetRValue(C), GetGValue(C), GetBValue(C));
}
