// Window shapes on Qt: our own rounded rectangles, row by row as the canvas
// fills them, combined as Qt regions, which are what a widget's mask takes.
#include <QRegion>
#include <vector>

#include "Forms.h"
#include "Graphics.h"
#include "Regions.h"

TRegion::TRegion() : FData(std::make_unique<Data>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& Other) : FData(std::make_unique<Data>(*Other.FData)) {}
TRegion& TRegion::operator=(const TRegion& Other)
{
    *FData = *Other.FData;
    return *this;
}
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
    Result->Get().Region.setRects(Rects.data(), static_cast<int>(Rects.size()));
    return Result;
}

int CombineRgn(const HRGN& Dest, const HRGN& Src1, const HRGN& Src2, int Mode)
{
    if (!Dest || !Src1 || !Src2)
        return 0;
    const QRegion& A = Src1->Get().Region;
    const QRegion& B = Src2->Get().Region;
    QRegion R;
    switch (Mode) {
    case RGN_AND: R = A.intersected(B); break;
    case RGN_OR: R = A.united(B); break;
    case RGN_XOR: R = A.xored(B); break;
    case RGN_DIFF: R = A.subtracted(B); break;
    default: return 0;
    }
    Dest->Get().Region = R;
    if (R.isEmpty())
        return NULLREGION;
    return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
