// Window shapes on Qt: our own rounded rectangles, row by row as the canvas
// fills them, combined as Qt regions, which are what a widget's mask takes.
#include <QRegion>
#include <vector>

#include "Backend.h"
#include "Forms.h"
#include "Graphics.h"
#include "Regions.h"

// Builds window shapes from one-pixel-high rectangles and combines them with QRegion's set
// operations. Creation and combination both work on the QRegion inside TRegion's Data, which the
// queries read.
TRegion::TRegion() : FData(std::make_unique<Data>()) {}
TRegion::~TRegion() = default;
bool TRegion::Contains(int X, int Y) const { return FData->Region.contains(QPoint(X, Y)); }
bool TRegion::IsEmpty() const { return FData->Region.isEmpty(); }

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H)
{
    auto Result = std::make_shared<TRegion>();
    const std::vector<TSpan> Spans = RoundRectSpans(X1, Y1, X2, Y2, W, H);
    std::vector<QRect> Rects;
    Rects.reserve(Spans.size());
    for (const TSpan& S : Spans)
        Rects.emplace_back(S.Left, S.Y, S.Right - S.Left, 1);
    // setRects takes the rectangles as they are: they must not overlap and must run top to bottom.
    Result->Get().Region.setRects(Rects.data(), static_cast<int>(Rects.size()));
    return Result;
}

int BackendCombineRegions(TRegion& Dest, const TRegion& A, const TRegion& B, int Mode)
{
    const QRegion& First = A.Get().Region;
    const QRegion& Second = B.Get().Region;
    QRegion R;
    switch (Mode) {
    case RGN_AND: R = First.intersected(Second); break;
    case RGN_OR: R = First.united(Second); break;
    case RGN_XOR: R = First.xored(Second); break;
    // Any other mode takes B away from A, so the order of the operands matters here.
    default: R = First.subtracted(Second); break;
    }
    // Written only once R is complete, so Dest may also be A or B.
    Dest.Get().Region = R;
    if (R.isEmpty())
        return NULLREGION;
    return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
