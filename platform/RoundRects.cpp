// Rounded rectangles on a canvas: one alone, with its outline, and the
// stacks of filled ones the gradients are made of, painted from the topmost
// down so that every pixel is written once.
#include <algorithm>
#include <utility>
#include <vector>

#include "Graphics.h"
#include "RoundRectRows.h"
#include "Surface.h"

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
