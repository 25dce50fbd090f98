#include "Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "Backend.h"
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
        // Rows are symmetric about the middle, so both corners share one inset.
        const int FromEdge = std::min(j, FRectH - 1 - j);
        const int Inset = FromEdge < FCornerRows ? CornerInset(FromEdge) : 0;
        Left = FLeft + Inset;
        Right = FRight - Inset;
        return Left < Right;
    }
    // Rows at each end that the corners inset; the rows between run edge to
    // edge.
    int CornerRows() const { return FCornerRows; }
    // How far the corners inset the rows FromEdge rows from the top or the
    // bottom edge, FromEdge < CornerRows(): the pixel centres inside the
    // corner ellipse.
    int CornerInset(int FromEdge) const
    {
        const double Dy = (FRy - (FromEdge + 0.5)) / FRy;
        return std::max(0, static_cast<int>(std::ceil(FRx - FRx * std::sqrt(1.0 - Dy * Dy) - 0.5)));
    }
    int Left() const { return FLeft; }
    int Right() const { return FRight; }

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

// One drawing operation with everything its pixels depend on.
struct TCanvas::TOp {
    struct TFill {
        TRect R;
        TBrushStyle Style;
        TColor Color;
        bool operator==(const TFill&) const = default;
    };
    struct TLine {
        TPoint From;
        TPoint To;
        TPenStyle Style;
        TColor Color;
        bool operator==(const TLine&) const = default;
    };
    struct TDot {
        int X;
        int Y;
        TColor Color;
        bool operator==(const TDot&) const = default;
    };
    struct TRound {
        TRect R;
        int W;
        int H;
        TBrush Brush;
        TPen Pen;
        bool operator==(const TRound&) const = default;
    };
    struct TText {
        int X;
        int Y;
        TFont Font;
        std::string Text;
        bool Opaque;
        TColor Background;
        bool operator==(const TText&) const = default;
    };
    std::variant<TFill, TLine, TDot, TRound, std::vector<TRoundRectFigure>, TText> What;
    bool operator==(const TOp&) const = default;
};

struct TCanvas::TFrame {
    // The frame being painted: collected while Deferred, else drawn as they come.
    std::vector<TOp> Ops;
    TPixel Background = TransparentPixel;
    bool Open = false;
    bool Deferred = false;
    // What the last frame left on the surface, while the surface is at Generation.
    std::vector<TOp> LastOps;
    TPixel LastBackground = TransparentPixel;
    std::uint64_t Generation = 0;
    bool HasLast = false;
};

void TCanvas::BeginFrame(std::uint32_t Background)
{
    if (!FFrame)
        FFrame = std::make_unique<TFrame>();
    FFrame->Ops.clear();
    FFrame->Background = Background;
    FFrame->Open = true;
    FFrame->Deferred = true;
}

void TCanvas::EndFrame(bool Complete)
{
    if (!FFrame || !FFrame->Open)
        return;
    TFrame& F = *FFrame;
    const bool Unchanged = F.Deferred && Complete && F.HasLast && F.Generation == FSurface.Generation() &&
                           F.LastBackground == F.Background && F.LastOps == F.Ops;
    if (!Unchanged)
        Flush();
    F.Open = false;
    F.Deferred = false;
    F.HasLast = Complete;
    F.LastBackground = F.Background;
    F.LastOps.swap(F.Ops);
    F.Ops.clear();
    F.Generation = FSurface.Generation();
}

bool TCanvas::InFrame() const { return FFrame && FFrame->Open; }

bool TCanvas::Collect(TOp&& Op)
{
    FFrame->Ops.push_back(std::move(Op));
    return FFrame->Deferred;
}

void TCanvas::Flush() const
{
    if (!FFrame || !FFrame->Open || !FFrame->Deferred)
        return;
    FFrame->Deferred = false;
    FSurface.Clear(FFrame->Background);
    for (const TOp& Op : FFrame->Ops)
        Draw(Op);
}

void TCanvas::Draw(const TOp& Op) const
{
    std::visit(
        [this](const auto& O) {
            using T = std::decay_t<decltype(O)>;
            if constexpr (std::is_same_v<T, TOp::TFill>)
                DrawFill(O.R, O.Style, O.Color);
            else if constexpr (std::is_same_v<T, TOp::TLine>)
                DrawLine(O.From, O.To, O.Style, O.Color);
            else if constexpr (std::is_same_v<T, TOp::TDot>)
                DrawPixel(O.X, O.Y, O.Color);
            else if constexpr (std::is_same_v<T, TOp::TRound>)
                DrawRoundRect(O.R, O.W, O.H, O.Brush, O.Pen);
            else if constexpr (std::is_same_v<T, TOp::TText>)
                DrawText(O.X, O.Y, O.Font, O.Text, O.Opaque, O.Background);
            else
                DrawRoundRects(O);
        },
        Op.What);
}

void TCanvas::FillRect(const TRect& R)
{
    FSurface.Use();
    Record(TFigureKind::FillRect, R, 0, 0, FBrush.Color);
    if (!InFrame() || !Collect(TOp{TOp::TFill{R, FBrush.Style, FBrush.Color}}))
        DrawFill(R, FBrush.Style, FBrush.Color);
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

void TCanvas::LineTo(int X, int Y)
{
    FSurface.Use();
    Record(TFigureKind::Line, Rect(FPenPos.X, FPenPos.Y, X, Y), 0, 0, FBrush.Color);
    const TPoint To{X, Y};
    if (!InFrame() || !Collect(TOp{TOp::TLine{FPenPos, To, FPen.Style, FPen.Color}}))
        DrawLine(FPenPos, To, FPen.Style, FPen.Color);
    FPenPos = To;
}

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

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    FSurface.Use();
    Record(TFigureKind::Pixel, Rect(X, Y, X + 1, Y + 1), 0, 0, Color);
    if (!InFrame() || !Collect(TOp{TOp::TDot{X, Y, Color}}))
        DrawPixel(X, Y, Color);
}

void TCanvas::DrawPixel(int X, int Y, TColor Color) const
{
    FSurface.SetPixel(X, Y, ToPixel(Color));
    FSurface.NotifyChanged();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int W, int H)
{
    FSurface.Use();
    const TRect R = Rect(X1, Y1, X2, Y2);
    Record(TFigureKind::RoundRect, R, W, H, FBrush.Color);
    if (!InFrame() || !Collect(TOp{TOp::TRound{R, W, H, FBrush, FPen}}))
        DrawRoundRect(R, W, H, FBrush, FPen);
}

void TCanvas::DrawRoundRect(const TRect& R, int W, int H, const TBrush& Brush, const TPen& Pen) const
{
    const std::vector<TSpan> Spans = RoundRectSpans(R.Left, R.Top, R.Right, R.Bottom, W, H);
    if (Brush.Style != TBrushStyle::bsClear) {
        const TPixel Fill = ToPixel(Brush.Color);
        for (const TSpan& S : Spans)
            FSurface.FillSpan(S.Y, S.Left, S.Right, Fill);
    }
    if (Pen.Style != TPenStyle::psClear && !Spans.empty()) {
        // The outline is the figure's own border pixels: whatever the rows
        // above and below do not cover, and each row's two ends.
        const TPixel Line = ToPixel(Pen.Color);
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
    for (const TRoundRectFigure& F : Figures)
        Record(TFigureKind::RoundRect, Rect(F.X1, F.Y1, F.X2, F.Y2), F.W, F.H, F.Color);
    FBrush.Color = Figures.back().Color;
    if (!InFrame() || !Collect(TOp{Figures}))
        DrawRoundRects(Figures);
}

void TCanvas::DrawRoundRects(const std::vector<TRoundRectFigure>& Figures) const
{
    std::vector<TRoundRectRows> Shapes;
    std::vector<TPixel> Fills;
    Shapes.reserve(Figures.size());
    Fills.reserve(Figures.size());
    int Top = Height();
    int Bottom = 0;
    for (const TRoundRectFigure& F : Figures) {
        const TRoundRectRows& Rows = Shapes.emplace_back(F.X1, F.Y1, F.X2, F.Y2, F.W, F.H);
        Fills.push_back(ToPixel(F.Color));
        if (Rows.Top() < Rows.Bottom()) {
            Top = std::min(Top, std::max(Rows.Top(), 0));
            Bottom = std::max(Bottom, std::min(Rows.Bottom(), Height()));
        }
    }
    // Nested gradients put hundreds of figures over the same pixels; painting
    // from the topmost figure down, into what is still uncovered, gives the
    // same pixels with every one written once.
    const int Right = Width();
    if (Top >= Bottom) {
        FSurface.NotifyChanged();
        return;
    }
    // A surface of one colour gets its image from the first span of another
    // colour, as from FillSpan; without one it stays as it was.
    bool HasImage = FSurface.HasPixels();
    bool NoImage = false;
    const auto Put = [&](int Y, int L, int R, TPixel Value) {
        if (!HasImage) {
            if (NoImage || Value == FSurface.UniformColor())
                return;
            HasImage = FSurface.Realize();
            NoImage = !HasImage;
            if (NoImage)
                return;
        }
        FSurface.FillSpanChecked(Y, L, R, Value);
    };
    // A figure at a time, down through its rows: going down the stack, a
    // figure mostly holds the ones above it, so what is covered of a row
    // stays one piece [From, To) that grows at its ends. A row where a figure
    // lands apart from that piece is left for the general case below.
    const auto Rows = static_cast<std::size_t>(Bottom - Top);
    std::vector<int> From(Rows, 0);
    std::vector<int> To(Rows, 0);
    enum TRowState : char { Uncovered, OnePiece, Whole, Pieces };
    std::vector<TRowState> State(Rows, Uncovered);
    std::vector<int> Insets;
    for (std::size_t K = Shapes.size(); K-- > 0;) {
        const TRoundRectRows& Shape = Shapes[K];
        const int First = std::max(Shape.Top(), Top);
        const int Last = std::min(Shape.Bottom(), Bottom);
        if (First >= Last)
            continue;
        Insets.resize(static_cast<std::size_t>(Shape.CornerRows()));
        for (int E = 0; E < Shape.CornerRows(); ++E)
            Insets[static_cast<std::size_t>(E)] = Shape.CornerInset(E);
        const int RectH = Shape.Bottom() - Shape.Top();
        const TPixel Fill = Fills[K];
        for (int Y = First; Y < Last; ++Y) {
            const auto I = static_cast<std::size_t>(Y - Top);
            if (State[I] == Whole || State[I] == Pieces)
                continue;
            const int J = Y - Shape.Top();
            const int FromEdge = std::min(J, RectH - 1 - J);
            const int Inset = FromEdge < Shape.CornerRows() ? Insets[static_cast<std::size_t>(FromEdge)] : 0;
            const int L = std::max(Shape.Left() + Inset, 0);
            const int R = std::min(Shape.Right() - Inset, Right);
            if (L >= R)
                continue;
            if (State[I] == Uncovered) {
                Put(Y, L, R, Fill);
                From[I] = L;
                To[I] = R;
                State[I] = OnePiece;
            } else if (L > To[I] || R < From[I]) {
                State[I] = Pieces;
                continue;
            } else {
                if (L < From[I]) {
                    Put(Y, L, From[I], Fill);
                    From[I] = L;
                }
                if (R > To[I]) {
                    Put(Y, To[I], R, Fill);
                    To[I] = R;
                }
            }
            if (From[I] <= 0 && To[I] >= Right)
                State[I] = Whole;
        }
    }
    // The rows covered in pieces, each again from the topmost figure down:
    // what is written twice is written with the same colour.
    std::vector<std::pair<int, int>> Covered;  // sorted, disjoint [from, to)
    std::vector<TSurface::TRowFill> Row;
    for (int Y = Top; Y < Bottom; ++Y) {
        if (State[static_cast<std::size_t>(Y - Top)] != Pieces)
            continue;
        Covered.clear();
        Row.clear();
        for (std::size_t K = Shapes.size(); K-- > 0;) {
            int L = 0;
            int R = 0;
            if (Y < Shapes[K].Top() || Y >= Shapes[K].Bottom() || !Shapes[K].Row(Y, L, R))
                continue;
            L = std::max(L, 0);
            R = std::min(R, Right);
            if (L >= R)
                continue;
            auto It = Covered.begin();
            while (It != Covered.end() && It->second < L)
                ++It;
            int Start = L;
            int Merged[2] = {L, R};
            auto Past = It;
            for (; Past != Covered.end() && Past->first <= R; ++Past) {
                if (Past->first > Start)
                    Row.push_back({Start, Past->first, Fills[K]});
                Start = std::max(Start, Past->second);
                Merged[0] = std::min(Merged[0], Past->first);
                Merged[1] = std::max(Merged[1], Past->second);
            }
            if (Start < R)
                Row.push_back({Start, R, Fills[K]});
            It = Covered.erase(It, Past);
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
    if (FRecorder)
        Record(TFigureKind::Text, Rect(X, Y, X + TextWidth(Text), Y + TextHeight(Text)), 0, 0, FBrush.Color, &Text);
    const bool Opaque = FBrush.Style == TBrushStyle::bsSolid;
    if (InFrame()) {
        TOp Op{TOp::TText{X, Y, TFont(), Text, Opaque, FBrush.Color}};
        std::get<TOp::TText>(Op.What).Font.Assign(FFont);
        if (Collect(std::move(Op)))
            return;
    }
    DrawText(X, Y, FFont, Text, Opaque, FBrush.Color);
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
