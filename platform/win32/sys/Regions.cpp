// Regions, the system's own, in a window's device pixels.
#include "Win.h"

#include <vector>

namespace Sys {

// W and H are the width and height of the ellipse that rounds the corners. The caller owns the
// region and frees it with DeleteRegion, as with the other functions here that return one.
Handle RoundRectRegion(int X1, int Y1, int X2, int Y2, int W, int H)
{
    return CreateRoundRectRgn(X1, Y1, X2, Y2, W, H);
}

Handle RectRegion(int Left, int Top, int Right, int Bottom) { return CreateRectRgn(Left, Top, Right, Bottom); }

Handle CopyRegion(Handle Region)
{
    // CombineRgn writes only into a region that exists, hence the empty one first; a null Region
    // gives that empty region back.
    HRGN Copy = CreateRectRgn(0, 0, 0, 0);
    if (Region)
        ::CombineRgn(Copy, Rgn(Region), nullptr, RGN_COPY);
    return Copy;
}

Handle ScaledRegion(Handle Region, int Dpi)
{
    if (Dpi == 96)
        return CopyRegion(Region);
    // Called without a buffer, it returns the bytes needed, header and rectangles together.
    const DWORD Size = GetRegionData(Rgn(Region), 0, nullptr);
    std::vector<char> Buffer(Size);
    auto* Data = reinterpret_cast<RGNDATA*>(Buffer.data());
    if (!Size || !GetRegionData(Rgn(Region), Size, Data))
        return CopyRegion(Region);
    // The bands keep their order; below 96 dots per inch a row or a column
    // can vanish, and its rectangles with it.
    auto* Rects = reinterpret_cast<RECT*>(Data->Buffer);
    // Rectangles are packed in place: Kept never passes I, so none is overwritten before it is
    // read. If the second of three vanishes, the third moves to index 1 and Kept ends at 2.
    DWORD Kept = 0;
    for (DWORD I = 0; I < Data->rdh.nCount; ++I) {
        // Edges are scaled, not widths and heights, so rectangles that shared an edge still meet.
        const RECT R{Physical(Rects[I].left, Dpi), Physical(Rects[I].top, Dpi), Physical(Rects[I].right, Dpi),
                     Physical(Rects[I].bottom, Dpi)};
        if (R.left < R.right && R.top < R.bottom)
            Rects[Kept++] = R;
    }
    // The header must agree with the rectangles left, as ExtCreateRegion reads the count from it.
    Data->rdh.nCount = Kept;
    Data->rdh.nRgnSize = Kept * sizeof(RECT);
    RECT& Bound = Data->rdh.rcBound;
    Bound = {Physical(Bound.left, Dpi), Physical(Bound.top, Dpi), Physical(Bound.right, Dpi),
             Physical(Bound.bottom, Dpi)};
    return ExtCreateRegion(nullptr, static_cast<DWORD>(sizeof(RGNDATAHEADER) + Kept * sizeof(RECT)), Data);
}

void DeleteRegion(Handle Region)
{
    if (Region)
        DeleteObject(Rgn(Region));
}

// Dest must already be a region; its old contents are replaced.
int CombineRegions(Handle Dest, Handle A, Handle B, int Mode) { return ::CombineRgn(Rgn(Dest), Rgn(A), Rgn(B), Mode); }

bool RegionContains(Handle Region, int X, int Y) { return PtInRegion(Rgn(Region), X, Y) != FALSE; }

bool RegionEmpty(Handle Region)
{
    RECT Box;
    return GetRgnBox(Rgn(Region), &Box) == NULLREGION;
}

}  // namespace Sys
