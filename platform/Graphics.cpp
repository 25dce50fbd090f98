// A canvas's figures drawn into its surface (fills, lines, pixels, text),
// its reads and measures, and a stand-alone bitmap. Rounded rectangles are
// RoundRects.cpp's; what a paint collects, CanvasFrame.cpp's.
#include "Graphics.h"

#include <algorithm>
#include <cstdlib>

#include "Backend.h"
#include "Surface.h"

int TCanvas::Width() const { return FSurface.Width(); }
int TCanvas::Height() const { return FSurface.Height(); }

void TCanvas::Record(TFigureKind Kind, const TRect& R, int EllipseW, int EllipseH, TColor Brush,
                     const std::string* Text)
{
    if (FRecorder)
        FRecorder->push_back(TFigure{Kind, R, EllipseW, EllipseH, Brush, Text ? *Text : std::string()});
}

void TCanvas::DrawFill(const TRect& R, TBrushStyle Style, TColor Color) const
{
    if (Style == TBrushStyle::bsClear)
        return;
    const TPixel Value = ToPixel(Color);
    const int Top = std::max(R.Top, 0);
    const int Bottom = std::min(R.Bottom, Height());
    // Over the whole surface it is a clearing: a surface of one colour stays
    // so, with no image.
    if (Top == 0 && Bottom == Height() && R.Left <= 0 && R.Right >= Width()) {
        FSurface.Clear(Value);
        FSurface.NotifyChanged();
        return;
    }
    for (int Y = Top; Y < Bottom; ++Y)
        FSurface.FillSpan(Y, R.Left, R.Right, Value);
    FSurface.NotifyChanged();
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = TPoint{X, Y}; }

void TCanvas::DrawLine(TPoint From, TPoint To, TPenStyle Style, TColor Color) const
{
    if (Style == TPenStyle::psClear)
        return;
    const TPixel Value = ToPixel(Color);
    int X0 = From.X;
    int Y0 = From.Y;
    const int X = To.X;
    const int Y = To.Y;
    const int Dx = std::abs(X - X0);
    const int Dy = -std::abs(Y - Y0);
    const int Sx = X0 < X ? 1 : -1;
    const int Sy = Y0 < Y ? 1 : -1;
    int Err = Dx + Dy;
    // Bresenham, stopping before the end point.
    while (X0 != X || Y0 != Y) {
        FSurface.SetPixel(X0, Y0, Value);
        const int E2 = 2 * Err;
        if (E2 >= Dy) {
            Err += Dy;
            X0 += Sx;
        }
        if (E2 <= Dx) {
            Err += Dx;
            Y0 += Sy;
        }
    }
    FSurface.NotifyChanged();
}

TColor TCanvas::Pixels(int X, int Y) const
{
    FSurface.Use();
    // What the frame has collected so far is on the surface before it is read.
    Flush();
    if (!FSurface.Contains(X, Y))
        return clNone;
    return PixelColor(FSurface.Pixel(X, Y));
}

void TCanvas::DrawPixel(int X, int Y, TColor Color) const
{
    FSurface.SetPixel(X, Y, ToPixel(Color));
    FSurface.NotifyChanged();
}

void TCanvas::DrawText(int X, int Y, const TFont& Font, const std::string& Text, bool Opaque, TColor Background) const
{
    const TPixel Back = ToPixel(Background);
    FSurface.DrawText(X, Y, Font, Text, ToPixel(Font.Color()), Opaque ? &Back : nullptr);
    FSurface.NotifyChanged();
}

int TCanvas::TextWidth(const std::string& Text) const { return BackendTextWidth(FFont, Text); }

int TCanvas::TextHeight(const std::string& Text) const
{
    (void)Text;
    return BackendTextHeight(FFont);
}

TBitmap::TBitmap(int Width, int Height)
    : FSurface(std::make_unique<TSurface>(Width, Height)), FCanvas(std::make_unique<TCanvas>(*FSurface))
{
    // Its pixels are handed out as an image, so it has one from the start.
    FSurface->Realize();
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return FSurface->Width(); }
int TBitmap::Height() const { return FSurface->Height(); }
