// Window shapes on Win32: system regions, combined by the system, which are
// what SetWindowRgn takes. A rounded rectangle holds exactly the pixels the
// canvas fills for the same figure (its right column and bottom row
// excluded, as for drawing): the system's own CreateRoundRectRgn is one
// pixel smaller on the right and at the bottom, which would open see-through
// seams between the game's panels and close the ones where they meet.
#include "Regions.h"

#include <vector>

#include "Backend.h"
#include "Graphics.h"

TRegion::TRegion() : FData(std::make_unique<Data>()) {}
TRegion::~TRegion() = default;
bool TRegion::Contains(int X, int Y) const { return Sys::RegionContains(FData->Region, X, Y); }
bool TRegion::IsEmpty() const { return Sys::RegionEmpty(FData->Region); }

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H)
{
    auto Result = std::make_shared<TRegion>();
    const std::vector<TSpan> Spans = RoundRectSpans(X1, Y1, X2, Y2, W, H);
    // Rows with the same span make one rectangle: a rounded rectangle is a
    // few dozen of them, whatever its height.
    for (std::size_t I = 0; I < Spans.size();) {
        std::size_t J = I + 1;
        while (J < Spans.size() && Spans[J].Left == Spans[I].Left && Spans[J].Right == Spans[I].Right &&
               Spans[J].Y == Spans[J - 1].Y + 1)
            ++J;
        Sys::Handle Band = Sys::RectRegion(Spans[I].Left, Spans[I].Y, Spans[I].Right, Spans[J - 1].Y + 1);
        Sys::CombineRegions(Result->Get().Region, Result->Get().Region, Band, RGN_OR);
        Sys::DeleteRegion(Band);
        I = J;
    }
    return Result;
}

// The toolkit's modes and results are the system's own values.
int BackendCombineRegions(TRegion& Dest, const TRegion& A, const TRegion& B, int Mode)
{
    return Sys::CombineRegions(Dest.Get().Region, A.Get().Region, B.Get().Region, Mode);
}
