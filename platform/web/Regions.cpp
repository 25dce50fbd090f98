// Window shapes in the browser: masks combined pixel by pixel. A rounded
// rectangle holds exactly the pixels the canvas fills for the same figure,
// so the shape meets the drawing with no seam opened or closed.
#include "Regions.h"

#include <algorithm>
#include <iterator>

#include "Backend.h"
#include "Graphics.h"

// A region is a half-open rectangle with a mask of one byte a pixel, 0 or 1. It starts with zero
// bounds and no mask, so it holds nothing. CreateRoundRectRgn fills one from the spans of a
// figure; BackendCombineRegions builds a merged mask and replaces the target's data whole. The
// bitwise merging relies on held pixels being exactly 1.
TRegion::TRegion() : FData(std::make_unique<Data>()) {}
// Defined here, where Data is a complete type, as the unique_ptr needs to delete it.
TRegion::~TRegion() = default;
bool TRegion::Contains(int X, int Y) const { return FData->At(X, Y); }
bool TRegion::IsEmpty() const
{
    // A mask of no bytes counts as empty too.
    return std::none_of(FData->Mask.begin(), FData->Mask.end(), [](auto B) { return B; });
}

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H)
{
    auto Result = std::make_shared<TRegion>();
    TRegion::Data& D = Result->Get();
    // The corners may come in either order; Right and Bottom are exclusive.
    D.Left = std::min(X1, X2);
    D.Top = std::min(Y1, Y2);
    D.Right = std::max(X1, X2);
    D.Bottom = std::max(Y1, Y2);
    D.Mask.assign(static_cast<std::size_t>(D.Right - D.Left) * (D.Bottom - D.Top), 0);
    for (const TSpan& S : RoundRectSpans(X1, Y1, X2, Y2, W, H)) {
        // Spans are cut to the bounds, since the fill below writes straight into the mask.
        if (S.Y < D.Top || S.Y >= D.Bottom)
            continue;
        const int L = std::max(S.Left, D.Left);
        const int R = std::min(S.Right, D.Right);
        if (L < R) {
            // With bounds 10 to 20 across, a span 12 to 18 in the third row fills bytes 22 to 27.
            const auto Row = D.Mask.begin() + static_cast<std::ptrdiff_t>(S.Y - D.Top) * (D.Right - D.Left);
            std::fill(Row + (L - D.Left), Row + (R - D.Left), 1);
        }
    }
    return Result;
}

namespace {

// D's mask laid over the rectangle R: a byte a pixel, 0 outside D.
std::vector<std::uint8_t> Spread(const TRegion::Data& D, const TRegion::Data& R)
{
    const int W = R.Right - R.Left;
    std::vector<std::uint8_t> Result(static_cast<std::size_t>(W) * (R.Bottom - R.Top), 0);
    const int DW = D.Right - D.Left;
    for (int Y = std::max(D.Top, R.Top); Y < std::min(D.Bottom, R.Bottom); ++Y) {
        const int L = std::max(D.Left, R.Left);
        const int Rt = std::min(D.Right, R.Right);
        if (Rt <= L)
            continue;
        const std::uint8_t* From = D.Mask.data() + static_cast<std::size_t>(Y - D.Top) * DW + (L - D.Left);
        std::copy(From, From + (Rt - L), Result.data() + static_cast<std::size_t>(Y - R.Top) * W + (L - R.Left));
    }
    return Result;
}

}  // namespace

// Over the rectangle that bounds both: A's mask spread over it, and B's
// laid on where B is; outside B only an intersection changes anything.
int BackendCombineRegions(TRegion& Dest, const TRegion& A, const TRegion& B, int Mode)
{
    // An unknown mode leaves Dest as it was.
    if (Mode < RGN_AND || Mode > RGN_DIFF)
        return 0;
    const TRegion::Data& DA = A.Get();
    const TRegion::Data& DB = B.Get();
    const bool AEmpty = DA.Right <= DA.Left || DA.Bottom <= DA.Top;
    const bool BEmpty = DB.Right <= DB.Left || DB.Bottom <= DB.Top;
    TRegion::Data R;
    // An empty operand's bounds are ignored: a fresh region at (0, 0) would otherwise stretch the
    // result to the origin.
    R.Left = AEmpty ? DB.Left : BEmpty ? DA.Left : std::min(DA.Left, DB.Left);
    R.Top = AEmpty ? DB.Top : BEmpty ? DA.Top : std::min(DA.Top, DB.Top);
    // Never left of Left, so two empty operands give a width of 0, not a negative one.
    R.Right = std::max(R.Left, AEmpty ? DB.Right : BEmpty ? DA.Right : std::max(DA.Right, DB.Right));
    R.Bottom = std::max(R.Top, AEmpty ? DB.Bottom : BEmpty ? DA.Bottom : std::max(DA.Bottom, DB.Bottom));
    R.Mask = Spread(DA, R);
    const int W = R.Right - R.Left;
    const int BW = DB.Right - DB.Left;
    for (int Y = R.Top; Y < R.Bottom; ++Y) {
        std::uint8_t* Row = R.Mask.data() + static_cast<std::size_t>(Y - R.Top) * W;
        const bool InB = !BEmpty && Y >= DB.Top && Y < DB.Bottom;
        if (!InB) {
            if (Mode == RGN_AND)
                std::fill(Row, Row + W, 0);
            continue;
        }
        // R covers B whenever B is not empty, so M to M + BW stays inside the row.
        std::uint8_t* M = Row + (DB.Left - R.Left);
        const std::uint8_t* From = DB.Mask.data() + static_cast<std::size_t>(Y - DB.Top) * BW;
        switch (Mode) {
        case RGN_AND:
            std::fill(Row, M, 0);
            std::fill(M + BW, Row + W, 0);
            for (int X = 0; X < BW; ++X)
                M[X] &= From[X];
            break;
        case RGN_OR:
            for (int X = 0; X < BW; ++X)
                M[X] |= From[X];
            break;
        case RGN_XOR:
            for (int X = 0; X < BW; ++X)
                M[X] ^= From[X];
            break;
        default:
            // For RGN_DIFF, !From[X] is 1 where B is clear, which keeps A's pixel, and 0 where B
            // is set.
            for (int X = 0; X < BW; ++X)
                M[X] &= static_cast<std::uint8_t>(!From[X]);
            break;
        }
    }
    // One rectangle: every pixel within the bounds of what it holds.
    long long Held = 0;
    // The bounds start inside out, so the first row that holds a pixel sets them.
    int MinX = W, MinY = R.Bottom, MaxX = 0, MaxY = R.Top;
    for (int Y = R.Top; Y < R.Bottom; ++Y) {
        const std::uint8_t* Row = R.Mask.data() + static_cast<std::size_t>(Y - R.Top) * W;
        const std::uint8_t* First = std::find_if(Row, Row + W, [](std::uint8_t B) { return B != 0; });
        if (First == Row + W)
            continue;
        // The backward search ends at First at the latest, and base() makes Last one past the
        // final held pixel.
        const std::uint8_t* Last =
            std::find_if(std::make_reverse_iterator(Row + W), std::make_reverse_iterator(First), [](std::uint8_t B) {
                return B != 0;
            }).base();
        // Gaps between First and Last are not counted.
        Held += (Last - First) - std::count(First, Last, 0);
        MinX = std::min(MinX, static_cast<int>(First - Row));
        MaxX = std::max(MaxX, static_cast<int>(Last - Row));
        MinY = std::min(MinY, Y);
        MaxY = Y + 1;
    }
    // Dest is written only after the last read of A and B, so it may be either of them.
    Dest.Get() = std::move(R);
    if (Held == 0)
        return NULLREGION;
    // Two 2 x 2 squares side by side hold 8 of 4 x 2 pixels, a simple region; set corner to corner
    // they hold 8 of 16, a complex one.
    return Held == static_cast<long long>(MaxX - MinX) * (MaxY - MinY) ? SIMPLEREGION : COMPLEXREGION;
}
