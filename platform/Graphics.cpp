#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "Surface.h"

void TFont::Assign(const TFont& Source)
{
    FName = Source.FName;
    FHeight = Source.FHeight;
    FBold = Source.FBold;
    FColor = Source.FColor;
}

bool TFont::operator==(const TFont& Other) const
{
    return FName == Other.FName && FHeight == Other.FHeight && FBold == Other.FBold && FColor == Other.FColor;
}

namespace {

// The faces of the stored layouts, and what stands in for them here: the
// wide faces by DejaVu Sans, the narrow "MS Sans Serif" by Liberation Sans,
// whose widths are close enough for the stored label positions.
struct TFaceMap {
    std::string_view Stored;
    const char* Installed;
};
constexpr std::array<TFaceMap, 4> Faces{{
    {"System", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
}};

// The Debian package that installs each face above.
const char* PackageOf(std::string_view Installed)
{
    return Installed == "Liberation Sans" ? "fonts-liberation2" : "fonts-dejavu-core";
}

QFont ToQFont(const TFont& Font)
{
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

// A RoundRect's rows, each worked out on its own.
class TRoundRectRows {
public:
    TRoundRectRows(int X1, int Y1, int X2, int Y2, int W, int H)
    {
        if (X1 > X2)
            std::swap(X1, X2);
        if (Y1 > Y2)
            std::swap(Y1, Y2);
        FLeft = X1;
        FRight = X2;
        FTop = Y1;
        const int RectW = X2 - X1;
        FRectH = RectW <= 0 ? 0 : std::max(Y2 - Y1, 0);
        // An ellipse larger than the rectangle is cut to it, as GDI does.
        FRx = std::min(std::max(W, 0), RectW) / 2.0;
        FRy = std::min(std::max(H, 0), FRectH) / 2.0;
        // Rows whose pixel centres lie within Ry of the top or bottom edge are
        // inset; the rest run edge to edge.
        FCornerRows = FRx > 0 ? std::max(0, static_cast<int>(std::ceil(FRy - 0.5))) : 0;
    }
    int Top() const { return FTop; }
    // One past the last row; Top when nothing is filled.
    int Bottom() const { return FTop + FRectH; }
    // The span [Left, Right) of row Y, Top <= Y < Bottom; false where the
    // corners leave nothing of it.
    bool Row(int Y, int& Left, int& Right) const
    {
        const int j = Y - FTop;
        // Rows are symmetric about the middle, so both corners share one inset:
        // the pixel centres inside the corner ellipse.
        const int FromEdge = std::min(j, FRectH - 1 - j);
        int Inset = 0;
        if (FromEdge < FCornerRows) {
            const double Dy = (FRy - (FromEdge + 0.5)) / FRy;
            Inset = std::max(0, static_cast<int>(std::ceil(FRx - FRx * std::sqrt(1.0 - Dy * Dy) - 0.5)));
        }
        Left = FLeft + Inset;
        Right = FRight - Inset;
        return Left < Right;
    }

private:
    int FLeft;
    int FRight;
    int FTop;
    int FRectH;
    int FCornerRows;
    double FRx;
    double FRy;
};

}  // namespace

std::vector<TSpan> RoundRectSpans(int X1, int Y1, int X2, int Y2, int W, int H)
{
    const TRoundRectRows Rows(X1, Y1, X2, Y2, W, H);
    std::vector<TSpan> Spans;
    Spans.reserve(static_cast<std::size_t>(Rows.Bottom() - Rows.Top()));
    for (int Y = Rows.Top(); Y < Rows.Bottom(); ++Y) {
        TSpan S{Y, 0, 0};
        if (Rows.Row(Y, S.Left, S.Right))
            Spans.push_back(S);
    }
    return Spans;
}

TCanvas::TCanvas(TSurface& Surface) : FSurface(Surface) {}

TCanvas::~TCanvas() = default;

int TCanvas::Width() const { return FSurface.Width(); }
int TCanvas::Height() const { return FSurface.Height(); }

void TCanvas::Record(TFigureKind Kind, const TRect& R, int EllipseW, int EllipseH, TColor Brush,
                     const std::string* Text)
{
    if (FRecorder)
        FRecorder->push_back(TFigure{Kind, R, EllipseW, EllipseH, Brush, Text ? *Text : std::string()});
}

void TCanvas::FillRect(const TRect& R)
{
    FSurface.Use();
    Record(TFigureKind::FillRect, R, 0, 0, FBrush.Color);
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
    Record(TFigureKind::Line, Rect(FPenPos.X, FPenPos.Y, X, Y), 0, 0, FBrush.Color);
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
    Record(TFigureKind::Pixel, Rect(X, Y, X + 1, Y + 1), 0, 0, Color);
    FSurface.SetPixel(X, Y, ToQRgb(Color));
    FSurface.NotifyChanged();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int W, int H)
{
    FSurface.Use();
    Record(TFigureKind::RoundRect, Rect(X1, Y1, X2, Y2), W, H, FBrush.Color);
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

void TCanvas::RoundRects(const std::vector<TRoundRectFigure>& Figures)
{
    if (Figures.empty())
        return;
    FSurface.Use();
    std::vector<TRoundRectRows> Shapes;
    std::vector<QRgb> Fills;
    Shapes.reserve(Figures.size());
    Fills.reserve(Figures.size());
    int Top = Height();
    int Bottom = 0;
    for (const TRoundRectFigure& F : Figures) {
        Record(TFigureKind::RoundRect, Rect(F.X1, F.Y1, F.X2, F.Y2), F.W, F.H, F.Color);
        const TRoundRectRows& Rows = Shapes.emplace_back(F.X1, F.Y1, F.X2, F.Y2, F.W, F.H);
        Fills.push_back(ToQRgb(F.Color));
        if (Rows.Top() < Rows.Bottom()) {
            Top = std::min(Top, std::max(Rows.Top(), 0));
            Bottom = std::max(Bottom, std::min(Rows.Bottom(), Height()));
        }
    }
    FBrush.Color = Figures.back().Color;
    // Nested gradients put hundreds of figures over the same pixels; painting
    // each row from the topmost figure down, into what is still uncovered,
    // gives the same pixels with every one written once.
    const int Right = Width();
    std::vector<std::pair<int, int>> Covered;  // sorted, disjoint [from, to)
    std::vector<TSurface::TRowFill> Row;
    Row.reserve(2 * Shapes.size());
    for (int Y = Top; Y < Bottom; ++Y) {
        Covered.clear();
        Row.clear();
        for (std::size_t K = Shapes.size(); K-- > 0;) {
            const TRoundRectRows& Rows = Shapes[K];
            int L = 0;
            int R = 0;
            if (Y < Rows.Top() || Y >= Rows.Bottom() || !Rows.Row(Y, L, R))
                continue;
            L = std::max(L, 0);
            R = std::min(R, Right);
            if (L >= R)
                continue;
            // Going down, a figure mostly holds the ones above it: the covered
            // part stays one piece and grows at its ends.
            if (Covered.size() == 1 && L <= Covered.front().second && R >= Covered.front().first) {
                auto& [From, To] = Covered.front();
                if (L < From)
                    Row.push_back({L, From, Fills[K]});
                if (R > To)
                    Row.push_back({To, R, Fills[K]});
                From = std::min(From, L);
                To = std::max(To, R);
                if (From <= 0 && To >= Right)
                    break;
                continue;
            }
            auto It = Covered.begin();
            while (It != Covered.end() && It->second < L)
                ++It;
            int From = L;
            int Merged[2] = {L, R};
            auto Last = It;
            for (; Last != Covered.end() && Last->first <= R; ++Last) {
                if (Last->first > From)
                    Row.push_back({From, Last->first, Fills[K]});
                From = std::max(From, Last->second);
                Merged[0] = std::min(Merged[0], Last->first);
                Merged[1] = std::max(Merged[1], Last->second);
            }
            if (From < R)
                Row.push_back({From, R, Fills[K]});
            It = Covered.erase(It, Last);
            Covered.insert(It, {Merged[0], Merged[1]});
            if (Covered.size() == 1 && Covered.front().first <= 0 && Covered.front().second >= Right)
                break;
        }
        FSurface.FillRow(Y, Row);
    }
    FSurface.NotifyChanged();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    FSurface.Use();
    const QFont Font = ToQFont(FFont);
    const QString S = QString::fromStdString(Text);
    if (FRecorder) {
        const QFontMetrics Metrics(Font);
        Record(TFigureKind::Text, Rect(X, Y, X + Metrics.horizontalAdvance(S), Y + Metrics.height()), 0, 0,
               FBrush.Color, &Text);
    }
    const QRgb Background = ToQRgb(FBrush.Color);
    FSurface.DrawText(X, Y, Font, S, ToQRgb(FFont.Color()),
                      FBrush.Style == TBrushStyle::bsSolid ? &Background : nullptr);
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

std::vector<TInstalledFace> InstalledFaces()
{
    std::vector<TInstalledFace> Result;
    for (const auto& Face : Faces)
        if (std::none_of(Result.begin(), Result.end(),
                         [&](const TInstalledFace& F) { return std::string_view(F.Family) == Face.Installed; }))
            Result.push_back({Face.Installed, PackageOf(Face.Installed)});
    return Result;
}
