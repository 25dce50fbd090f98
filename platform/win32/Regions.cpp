// Window shapes on Win32: the system's own rounded rectangles and their
// combinations, which are what SetWindowRgn takes.
#include "Regions.h"

TRegion::TRegion() : FData(std::make_unique<Data>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& Other) : FData(std::make_unique<Data>(*Other.FData)) {}
TRegion& TRegion::operator=(const TRegion& Other)
{
    *FData = *Other.FData;
    return *this;
}
bool TRegion::Contains(int X, int Y) const { return Sys::RegionContains(FData->Region, X, Y); }
bool TRegion::IsEmpty() const { return Sys::RegionEmpty(FData->Region); }

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H)
{
    auto Result = std::make_shared<TRegion>();
    Sys::Handle Round = Sys::RoundRectRegion(X1, Y1, X2, Y2, W, H);
    Sys::DeleteRegion(Result->Get().Region);
    Result->Get().Region = Round ? Round : Sys::CopyRegion(nullptr);
    return Result;
}

// The toolkit's modes and results are the system's own values.
int CombineRgn(const HRGN& Dest, const HRGN& Src1, const HRGN& Src2, int Mode)
{
    if (!Dest || !Src1 || !Src2 || Mode < RGN_AND || Mode > RGN_DIFF)
        return 0;
    return Sys::CombineRegions(Dest->Get().Region, Src1->Get().Region, Src2->Get().Region, Mode);
}
