/*
 * Does plain arithmetic on half-open rectangles, each axis on its own, to centre a window, clamp
 * it into an area or choose a monitor by overlap and then distance.
 */
#include "Placement.h"

#include <algorithm>
#include <climits>

TPoint CentreIn(const TRect& Area, int Width, int Height)
{
    // An odd spare pixel goes right or below: 101 wide less 50 leaves 51, so 25 before and 26
    // after.
    return {Area.Left + std::max((Area.Width() - Width) / 2, 0), Area.Top + std::max((Area.Height() - Height) / 2, 0)};
}

TPoint MoveInside(const TPoint& Corner, int Width, int Height, const TRect& Area)
{
    const auto Along = [](int At, int Length, int First, int Room) {
        // The size test must come first, as std::clamp is undefined when its upper bound is below
        // its lower.
        return Length >= Room ? First : std::clamp(At, First, First + Room - Length);
    };
    return {Along(Corner.X, Width, Area.Left, Area.Width()), Along(Corner.Y, Height, Area.Top, Area.Height())};
}

int NearestMonitor(const std::vector<TRect>& Monitors, const TRect& Frame)
{
    // A cover of -1 lets the first monitor win even with no overlap.
    int Best = -1;
    long long BestCover = -1;
    long long BestDistance = LLONG_MAX;
    for (int I = 0; I < static_cast<int>(Monitors.size()); ++I) {
        const TRect& G = Monitors[static_cast<std::size_t>(I)];
        const long long CoverW = std::min(G.Right, Frame.Right) - std::max(G.Left, Frame.Left);
        const long long CoverH = std::min(G.Bottom, Frame.Bottom) - std::max(G.Top, Frame.Top);
        // Both extents are tested because two negative ones would multiply to a positive area.
        const long long Cover = CoverW > 0 && CoverH > 0 ? CoverW * CoverH : 0;
        // Gaps between the edges, counted in whole pixels as the rectangles
        // exclude their right column and bottom row.
        const long long Dx = std::max({G.Left - (Frame.Right - 1), Frame.Left - (G.Right - 1), 0});
        const long long Dy = std::max({G.Top - (Frame.Bottom - 1), Frame.Top - (G.Bottom - 1), 0});
        const long long Distance = Dx * Dx + Dy * Dy;
        // On a full tie the earlier monitor stays.
        if (Cover > BestCover || (Cover == BestCover && Distance < BestDistance)) {
            Best = I;
            BestCover = Cover;
            BestDistance = Distance;
        }
    }
    return Best;
}
