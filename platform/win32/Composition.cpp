// A form's pixels on Win32: its controls' surfaces composed into the
// window's in stacking order, copied as they are at the surfaces' own
// density and resampled nearest-pixel at any other.
#include <algorithm>
#include <vector>

#include "Composed.h"
#include "ControlImpl.h"
#include "Peer.h"
#include "Surface.h"

// How the window's pixels fall on the surfaces' (of Scale device pixels a
// logical one). At Dpi = 96 x Scale they are the same pixels; at any other
// density each window column (row) has the column of a surface laid at the
// window's origin that lies nearest its centre, within the logical pixel
// that covers it.
struct TWin32Peer::TGrid {
    TGrid(int Width, int Height, int Dpi) : Dpi(Dpi), Scale(TSurface::DeviceScale()), Direct(Dpi == 96 * Scale)
    {
        if (Direct)
            return;
        Columns = Line(Width);
        Rows = Line(Height);
    }
    int Device(int Logical) const { return Sys::Physical(Logical, Dpi); }
    std::vector<int> Line(int Length) const
    {
        std::vector<int> Result(static_cast<std::size_t>(std::max(Length, 0)));
        for (int P = 0; P < Length; ++P) {
            const int L = Sys::Logical(P, Dpi);
            const int Start = Device(L);
            const int Span = Device(L + 1) - Start;
            Result[static_cast<std::size_t>(P)] = L * Scale + (2 * (P - Start) + 1) * Scale / (2 * Span);
        }
        return Result;
    }
    int Dpi;
    int Scale;
    bool Direct;
    std::vector<int> Columns;
    std::vector<int> Rows;
};

void TWin32Peer::Compose(std::uint32_t* Bits, int Width, int Height, int Dpi)
{
    ComposeArea(Bits, Width, Sys::TArea{0, 0, Width, Height}, Width, Height, Dpi);
}

void TWin32Peer::ComposeArea(std::uint32_t* Bits, int Stride, const Sys::TArea& Area, int Width, int Height, int Dpi)
{
    for (int Row = 0; Row < Area.Bottom - Area.Top; ++Row)
        std::fill_n(Bits + static_cast<std::size_t>(Row) * Stride, Area.Right - Area.Left, 0xFF000000u);
    ComposeInto(Composed::TTarget{Bits, Stride, Area.Left, Area.Top}, Area, 0, 0, Width, Height,
                TGrid(Width, Height, Dpi));
}

// (X, Y): the control's place in the window, logical pixels; the clip in the
// window's own; Area: the part of the window that Target keeps.
void TWin32Peer::ComposeInto(const Composed::TTarget& Target, const Sys::TArea& Area, int X, int Y, int ClipRight,
                             int ClipBottom, const TGrid& Grid)
{
    const std::shared_ptr<bool> Alive = FAlive;
    if (!Composed::PaintPending(FControl, Alive))
        return;
    const TSurface* Surface = FControl.Impl().Surface;
    const int DX = Grid.Device(X);
    const int DY = Grid.Device(Y);
    const int Right = std::min({ClipRight, Area.Right, Grid.Device(X + FWidth)});
    const int Bottom = std::min({ClipBottom, Area.Bottom, Grid.Device(Y + FHeight)});
    const int Left = std::max(DX, Area.Left);
    const int TopRow = std::max(DY, Area.Top);
    if (Surface && Right > Left && Bottom > TopRow) {
        if (Surface->IsUniform() || Grid.Direct) {
            Composed::Lay(*Surface, Target, DX, DY, Left, TopRow, Right, Bottom);
        } else if (Surface->HasPixels()) {
            const int SW = Surface->DeviceWidth();
            const int SH = Surface->DeviceHeight();
            const std::uint32_t* Src = Surface->Bits();
            const int OX = X * Grid.Scale;
            const int OY = Y * Grid.Scale;
            for (int Row = TopRow; Row < Bottom; ++Row) {
                const int SR = Grid.Rows[static_cast<std::size_t>(Row)] - OY;
                if (SR < 0 || SR >= SH)
                    continue;
                std::uint32_t* D = Target.At(Row, Left);
                // A row that shows the same surface row as the one above is
                // that row again: both lie in one logical pixel, so every
                // control below covered them alike and left them equal.
                if (Row > TopRow &&
                    Grid.Rows[static_cast<std::size_t>(Row) - 1] == Grid.Rows[static_cast<std::size_t>(Row)]) {
                    std::copy(Target.At(Row - 1, Left), Target.At(Row - 1, Right), D);
                    continue;
                }
                const std::uint32_t* S = Src + static_cast<std::size_t>(SR) * SW;
                for (int Col = Left; Col < Right; ++Col, ++D) {
                    const int SC = Grid.Columns[static_cast<std::size_t>(Col)] - OX;
                    if (SC >= 0 && SC < SW)
                        *D = PixelOver(S[SC], *D);
                }
            }
        }
    }
    // Children are cut to their parent, as child windows are.
    Composed::EachChild(FChildren, Alive, [&](TWin32Peer& Child) {
        Child.ComposeInto(Target, Area, X + Child.FLeft, Y + Child.FTop, Right, Bottom, Grid);
    });
}

void TWin32Peer::NoMemory(int Width, int Height) { NotEnoughMemory(Width, Height); }
