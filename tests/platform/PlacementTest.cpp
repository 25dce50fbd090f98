// Where a window stands among monitors, on rectangles alone: the numbers
// both backends apply, worked out by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Placement.h"

// Lets GoogleTest print a corner as (743, 336) when a comparison fails.
static std::ostream& operator<<(std::ostream& Out, const TPoint& P) { return Out << '(' << P.X << ", " << P.Y << ')'; }

// Each axis is worked out alone: the area's near edge plus half the free room, never less than
// that edge. On the plain monitor this gives (1920 - 434) / 2 = 743 and (1080 - 408) / 2 = 336.
TEST(Placement, CentreInCentresAndKeepsTheCaptionOfTooLargeAWindowInReach)
{
    struct Case {
        const char* Why;
        TRect Area;
        int Width, Height;
        TPoint Corner;
    };
    // Rect takes left, top, right and bottom, so the monitor from 1920 to 3200 is 1280 wide and
    // the corner is 1920 + 846 / 2 = 2343. In the too-wide case, plain centring would give 100 -
    // 67 = 33, off the area, so the left edge holds at 100.
    const Case Cases[] = {
        {"the game on a 1920 x 1080 monitor", Rect(0, 0, 1920, 1080), 434, 408, {743, 336}},
        {"a work area below a 32-pixel panel", Rect(0, 32, 1920, 1080), 434, 408, {743, 352}},
        {"a monitor right of another", Rect(1920, 0, 3200, 1024), 434, 408, {2343, 308}},
        {"an odd room rounds toward the top left", Rect(0, 0, 435, 409), 434, 408, {0, 0}},
        {"too wide: left edge on the area", Rect(100, 0, 400, 1080), 434, 408, {100, 336}},
        {"too tall: top edge on the area", Rect(0, 50, 1920, 350), 434, 408, {743, 50}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(CentreIn(C.Area, C.Width, C.Height), C.Corner) << C.Why;
}

// The right and bottom limits give way to the left and top ones when a window cannot fit, so the
// order of the two clamps matters.
TEST(Placement, MoveInsideMovesTheLeastAndKeepsTopAndLeftOfTooLargeAWindow)
{
    const TRect Area = Rect(0, 32, 1280, 1024);  // a work area below a panel
    struct Case {
        const char* Why;
        TPoint Corner;
        int Width, Height;
        TPoint Moved;
    };
    // A 434 x 408 window can stand no further than 1280 - 434 = 846 and 1024 - 408 = 616, and
    // touching those limits counts as inside. At 1000 tall the lower limit would be 24, above the
    // area's top, so the top wins with 32.
    const Case Cases[] = {
        {"already inside", {100, 100}, 434, 408, {100, 100}},
        {"touching the right and bottom edges", {846, 616}, 434, 408, {846, 616}},
        {"out past the right edge", {1000, 100}, 434, 408, {846, 100}},
        {"out past the bottom edge", {100, 900}, 434, 408, {100, 616}},
        {"out past the left and top edges", {-50, 0}, 434, 408, {0, 32}},
        {"wider than the area", {300, 100}, 1300, 408, {0, 100}},
        {"taller than the area", {100, 700}, 434, 1000, {100, 32}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MoveInside(C.Corner, C.Width, C.Height, Area), C.Moved) << C.Why;
}

// The result is an index into the list passed in, not a monitor, so it holds only for that list
// and order. An empty list gives -1, which must be ruled out before indexing.
TEST(Placement, NearestMonitorHoldsMostOfTheFrameElseIsTheClosest)
{
    // Two monitors side by side, the right one lower and smaller.
    const std::vector<TRect> Two = {Rect(0, 0, 1920, 1080), Rect(1920, 200, 3200, 1224)};
    struct Case {
        const char* Why;
        std::vector<TRect> Monitors;
        TRect Frame;
        int Nearest;
    };
    // Overlap decides first: the frame from 1700 to 2134 has 220 columns on the left monitor and
    // 214 on the right, so index 0 wins. Starting at 1800 the split is 120 to 314, and index 1
    // wins. Distance counts only when the frame touches neither, as with the one 20 pixels below
    // the left monitor.
    const Case Cases[] = {
        {"wholly on the right one", Two, Rect(2000, 300, 2434, 708), 1},
        {"more on the left one", Two, Rect(1700, 300, 2134, 708), 0},
        {"more on the right one", Two, Rect(1800, 300, 2234, 708), 1},
        {"on neither, below the left one's bottom edge", Two, Rect(100, 1100, 534, 1508), 0},
        {"on neither, below the right one's bottom edge", Two, Rect(2000, 1230, 2434, 1638), 1},
        {"on neither, above the right one and right of the left one", Two, Rect(3000, -500, 3434, -92), 1},
        // A frame filling the gap between two monitors is as near to either
        // (its edge columns next to theirs): the first listed wins the tie.
        {"in a gap it fills, the left monitor listed first",
         {Rect(0, 0, 1000, 1000), Rect(1434, 0, 2434, 1000)},
         Rect(1000, 0, 1434, 408),
         0},
        {"in a gap it fills, the right monitor listed first",
         {Rect(1434, 0, 2434, 1000), Rect(0, 0, 1000, 1000)},
         Rect(1000, 0, 1434, 408),
         0},
        {"in a gap it fills, the upper monitor listed first",
         {Rect(0, 0, 434, 500), Rect(0, 908, 434, 1500)},
         Rect(0, 500, 434, 908),
         0},
        {"in a gap it fills, the lower monitor listed first",
         {Rect(0, 908, 434, 1500), Rect(0, 0, 434, 500)},
         Rect(0, 500, 434, 908),
         0},
        {"no monitors", {}, Rect(0, 0, 434, 408), -1},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(NearestMonitor(C.Monitors, C.Frame), C.Nearest) << C.Why;
}
