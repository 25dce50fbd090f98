// Window shapes in the browser: masks combined pixel by pixel. A rounded
// rectangle holds exactly the pixels the canvas fills for the same figure,
// so the shape meets the drawing with no seam opened or closed.
#include "Regions.h"

#include <algorithm>

#include "Backend.h"
#include "Graphics.h"

TRegion::TRegion() : FData(std::make_unique<Data>()) {}
TRegion::~TRegion() = default;
bool TRegion::Contains(int X, int Y) const { return FData->At(X, Y); }
bool TRegion::IsEmpty() const
{
    return std::none_of(FData->Mask.begin(), FData->Mask.end(), [](auto B) { return B; });
}

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H)
{
    auto Result = std::make_shared<TRegion>();
    TRegion::Data& D = Result->Get();
    D.Left = std::min(X1, X2);
    D.Top = std::min(Y1, Y2);
    D.Right = std::max(X1, X2);
    D.Bottom = std::max(Y1, Y2);
    D.Mask.assign(static_cast<std::size_t>(D.Right - D.Left) * (D.Bottom - D.Top), 0);
    for (const TSpan& S : RoundRectSpans(X1, Y1, X2, Y2, W, H)) {
        if (S.Y < D.Top || S.Y >= D.Bottom)
            continue;
        const int L = std::max(S.Left, D.Left);
        const int R = std::min(S.Right, D.Right);
        for (int X = L; X < R; ++X)
            D.Mask[static_cast<std::size_t>(S.Y - D.Top) * (D.Right - D.Left) + (X - D.Left)] = 1;
    }
    return Result;
}

int BackendCombineRegions(TRegion& Dest, const TRegion& A, const TRegion& B, int Mode)
{
    const TRegion::Data& DA = A.Get();
    const TRegion::Data& DB = B.Get();
    TRegion::Data R;
    const bool AEmpty = DA.Right <= DA.Left || DA.Bottom <= DA.Top;
    const bool BEmpty = DB.Right <= DB.Left || DB.Bottom <= DB.Top;
    R.Left = AEmpty ? DB.Left : BEmpty ? DA.Left : std::min(DA.Left, DB.Left);
    R.Top = AEmpty ? DB.Top : BEmpty ? DA.Top : std::min(DA.Top, DB.Top);
    R.Right = AEmpty ? DB.Right : BEmpty ? DA.Right : std::max(DA.Right, DB.Right);
    R.Bottom = AEmpty ? DB.Bottom : BEmpty ? DA.Bottom : std::max(DA.Bottom, DB.Bottom);
    R.Right = std::max(R.Right, R.Left);
    R.Bottom = std::max(R.Bottom, R.Top);
    R.Mask.assign(static_cast<std::size_t>(R.Right - R.Left) * (R.Bottom - R.Top), 0);
    int Count = 0;
    int MinX = R.Right, MinY = R.Bottom, MaxX = R.Left, MaxY = R.Top;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            const bool InA = DA.At(X, Y);
            const bool InB = DB.At(X, Y);
            bool In = false;
            switch (Mode) {
            case RGN_AND: In = InA && InB; break;
            case RGN_OR: In = InA || InB; break;
            case RGN_XOR: In = InA != InB; break;
            case RGN_DIFF: In = InA && !InB; break;
            default: return 0;
            }
            R.Mask[static_cast<std::size_t>(Y - R.Top) * (R.Right - R.Left) + (X - R.Left)] = In;
            if (In) {
                ++Count;
                MinX = std::min(MinX, X);
                MinY = std::min(MinY, Y);
                MaxX = std::max(MaxX, X + 1);
                MaxY = std::max(MaxY, Y + 1);
            }
        }
    Dest.Get() = std::move(R);
    if (Count == 0)
        return NULLREGION;
    // One rectangle: every pixel within the bounds of what it holds.
    return Count == (MaxX - MinX) * (MaxY - MinY) ? SIMPLEREGION : COMPLEXREGION;
}
