// The pointer's way to a control in the composing backends (Win32, the
// browser), given peers of the test's own: which control a point lies in,
// its right and bottom edge outside it as a rectangle's are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PointerRouting.h"

namespace {

// What the hit test asks of a backend's peer; Bounds in its parent's
// logical pixels.
struct TTestPeer {
    explicit TTestPeer(TRect Box, bool Visible = true) : Box(Box), Visible(Visible) {}
    TRect Box;
    bool Visible;
    std::vector<TTestPeer*> Kids;

    const std::vector<TTestPeer*>& Children() const { return Kids; }
    bool Shown() const { return Visible; }
    TRect Bounds() const { return Box; }
};

}  // namespace

// A window of 40 x 30 with two panels side by side, [10, 20) and [20, 30)
// across and [5, 15) down, the second holding a child at its top-left
// corner, and a hidden panel over all of them.
TEST(PointerRouting, APointGoesToTheControlItLiesInAndAnEdgeEndsOne)
{
    TTestPeer Window(Rect(0, 0, 40, 30));
    TTestPeer First(Rect(10, 5, 20, 15));
    TTestPeer Second(Rect(20, 5, 30, 15));
    TTestPeer Inner(Rect(0, 0, 4, 3));
    TTestPeer Hidden(Rect(0, 0, 40, 30), false);
    Second.Kids = {&Inner};
    Window.Kids = {&First, &Second, &Hidden};
    const struct {
        int X;
        int Y;
        const char* Name;
        int LocalX;
        int LocalY;
    } Cases[] = {
        {10, 5, "the first panel", 0, 0},
        {19, 14, "the first panel", 9, 9},
        {20, 10, "the second panel", 0, 5},
        {20, 5, "the second panel's child", 0, 0},
        {23, 7, "the second panel's child", 3, 2},
        {24, 7, "the second panel", 4, 2},
        {23, 8, "the second panel", 3, 3},
        {30, 10, "the window", 30, 10},
        {15, 15, "the window", 15, 15},
        {9, 4, "the window", 9, 4},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << "(" << C.X << ", " << C.Y << ")");
        int LocalX = -1;
        int LocalY = -1;
        const TTestPeer* Found = PointerRouting::ControlAt(Window, C.X, C.Y, LocalX, LocalY);
        const char* Name = Found == &Window   ? "the window"
                           : Found == &First  ? "the first panel"
                           : Found == &Second ? "the second panel"
                           : Found == &Inner  ? "the second panel's child"
                                              : "the hidden panel";
        EXPECT_EQ(std::string(Name), C.Name) << "a control's right and bottom edge lie outside it";
        EXPECT_EQ(LocalX, C.LocalX);
        EXPECT_EQ(LocalY, C.LocalY);
    }
}
