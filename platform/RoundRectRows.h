#pragma once
// A RoundRect's rows as GDI fills them, each worked out on its own: what
// RoundRectSpans and the canvas's stacked fills (RoundRects.cpp) share.
// Platform-private.
#include <algorithm>
#include <cmath>
#include <utility>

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
