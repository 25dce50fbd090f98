#include "Graphics.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Surface.h"

void TFont::Assign(const TFont& Source)
{
    FName = Source.FName;
    FHeight = Source.FHeight;
    FBold = Source.FBold;
    FColor = Source.FColor;
    FCharset = Source.FCharset;
}

bool TFont::operator==(const TFont& Other) const
{
    return FName == Other.FName && FHeight == Other.FHeight && FBold == Other.FBold && FColor == Other.FColor &&
           FCharset == Other.FCharset;
}

std::vector<TSpan> RoundRectSpans(int X1, int Y1, int X2, int Y2, int W, int H)
{
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const int RectW = X2 - X1;
    const int RectH = Y2 - Y1;
    std::vector<TSpan> Spans;
    if (RectW <= 0 || RectH <= 0)
        return Spans;
    Spans.reserve(static_cast<std::size_t>(RectH));
    // An ellipse larger than the rectangle is cut to it, as GDI does.
    const double Rx = std::min(std::max(W, 0), RectW) / 2.0;
    const double Ry = std::min(std::max(H, 0), RectH) / 2.0;
    for (int j = 0; j < RectH; ++j) {
        // Rows are symmetric about the middle, so both corners share one inset:
        // the pixel centres inside the corner ellipse.
        const double Yc = std::min(j, RectH - 1 - j) + 0.5;
        int Inset = 0;
        if (Yc < Ry && Rx > 0) {
            const double Dy = (Ry - Yc) / Ry;
            Inset = std::max(0, static_cast<int>(std::ceil(Rx - Rx * std::sqrt(1.0 - Dy * Dy) - 0.5)));
        }
        if (X1 + Inset < X2 - Inset)
            Spans.push_back(TSpan{Y1 + j, X1 + Inset, X2 - Inset});
    }
    return Spans;
}

TCanvas::TCanvas(TSurface& Surface) : FSurface(Surface) {}

TCanvas::~TCanvas() = default;

int TCanvas::Width() const { return FSurface.Width(); }
int TCanvas::Height() const { return FSurface.Height(); }

void TCanvas::Record(TFigure Figure)
{
    if (FRecording)
        FFigures.push_back(std::move(Figure));
}

void TCanvas::StartRecording()
{
    FRecording = true;
    FFigures.clear();
}

std::vector<TFigure> TCanvas::TakeFigures()
{
    FRecording = false;
    return std::exchange(FFigures, {});
}

void TCanvas::FillRect(const TRect& R)
{
    FSurface.Use();
    Record(TFigure{TFigureKind::FillRect, R, 0, 0, FBrush.Color, {}});
    if (FBrush.Style == TBrushStyle::bsClear)
        return;
    const QRgb Value = ToQRgb(FBrush.Color);
    const int Top = std::max(R.Top, 0);
    const int Bottom = std::min(R.Bottom, Height());
    for (int Y = Top; Y < Bottom; ++Y)
        FSurface.FillSpan(Y, R.Left, R.Right, Value);
    FSurface.NotifyChanged();
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = TPoint{X, Y}; }

void TCanvas::LineTo(int X, int Y)
{
    FSurface.Use();
    Record(TFigure{TFigureKind::Line, Rect(FPenPos.X, FPenPos.Y, X, Y), 0, 0, FBrush.Color, {}});
    if (FPen.Style != TPenStyle::psClear) {
        const QRgb Value = ToQRgb(FPen.Color);
        int X0 = FPenPos.X;
        int Y0 = FPenPos.Y;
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
    FPenPos = TPoint{X, Y};
}

TColor TCanvas::Pixels(int X, int Y) const
{
    FSurface.Use();
    if (!FSurface.Contains(X, Y))
        return clNone;
    const QRgb P = FSurface.Pixel(X, Y);
    if (qAlpha(P) == 0)
        return clNone;
    const QRgb C = qUnpremultiply(P);
    return RGB(qRed(C), qGreen(C), qBlue(C));
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    FSurface.Use();
    Record(TFigure{TFigureKind::Pixel, Rect(X, Y, X + 1, Y + 1), 0, 0, Color, {}});
    FSurface.SetPixel(X, Y, ToQRgb(Color));
    FSurface.NotifyChanged();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int W, int H)
{
    FSurface.Use();
    Record(TFigure{TFigureKind::RoundRect, Rect(X1, Y1, X2, Y2), W, H, FBrush.Color, {}});
    const std::vector<TSpan> Spans = RoundRectSpans(X1, Y1, X2, Y2, W, H);
    if (FBrush.Style != TBrushStyle::bsClear) {
        const QRgb Fill = ToQRgb(FBrush.Color);
        for (const TSpan& S : Spans)
            FSurface.FillSpan(S.Y, S.Left, S.Right, Fill);
    }
    if (FPen.Style != TPenStyle::psClear && !Spans.empty()) {
        // The outline is the figure's own border pixels: whatever the rows
        // above and below do not cover, and each row's two ends.
        const QRgb Line = ToQRgb(FPen.Color);
        const std::size_t N = Spans.size();
        for (std::size_t k = 0; k < N; ++k) {
            const TSpan& S = Spans[k];
            FSurface.SetPixel(S.Left, S.Y, Line);
            FSurface.SetPixel(S.Right - 1, S.Y, Line);
            for (const std::size_t Other : {k - 1, k + 1}) {
                // k - 1 wraps past N at the first row: no neighbour there either.
                if (Other >= N) {
                    FSurface.FillSpan(S.Y, S.Left, S.Right, Line);
                    continue;
                }
                const TSpan& O = Spans[Other];
                FSurface.FillSpan(S.Y, S.Left, std::min(O.Left, S.Right), Line);
                FSurface.FillSpan(S.Y, std::max(O.Right, S.Left), S.Right, Line);
            }
        }
    }
    FSurface.NotifyChanged();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    FSurface.Use();
    const QFont Font = ToQFont(FFont);
    const QFontMetrics Metrics(Font);
    const QString S = QString::fromStdString(Text);
    Record(TFigure{TFigureKind::Text, Rect(X, Y, X + Metrics.horizontalAdvance(S), Y + Metrics.height()), 0, 0,
                   FBrush.Color, Text});
    FSurface.Realize();
    if (FSurface.Image.isNull())
        return;
    QPainter Painter(&FSurface.Image);
    if (FBrush.Style == TBrushStyle::bsSolid)
        Painter.fillRect(X, Y, Metrics.horizontalAdvance(S), Metrics.height(), QColor(ToQRgb(FBrush.Color)));
    Painter.setFont(Font);
    Painter.setPen(QColor(ToQRgb(FFont.Color())));
    Painter.drawText(QPoint(X, Y + Metrics.ascent()), S);
    Painter.end();
    FSurface.NotifyChanged();
}

int TCanvas::TextWidth(const std::string& Text) const
{
    return QFontMetrics(ToQFont(FFont)).horizontalAdvance(QString::fromStdString(Text));
}

int TCanvas::TextHeight(const std::string& Text) const
{
    (void)Text;
    return QFontMetrics(ToQFont(FFont)).height();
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
