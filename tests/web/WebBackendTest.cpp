// The browser backend's own behaviour, beyond what every backend's tests ask:
// the whole device scale a page's density is drawn at, and the page's timer
// ticks that reach the program as events of its queue.
#include <gtest/gtest.h>

#include <chrono>

#include "ExtCtrls.h"
#include "Fit.h"
#include "Forms.h"
#include "Web.h"

extern "C" {
// The page's test side (TestPage.js): events of Kind waiting, untaken.
int galdrix_test_queued(int Kind);
}

TEST(WebScale, APageIsDrawnAtItsDensityRoundedUp)
{
    const struct {
        double Ratio;
        int Scale;
    } Cases[] = {
        {1.0, 1},   {2.0, 2},   {3.0, 3},  // whole ratios as they are
        {1.005, 1}, {2.004, 2},  // a zoom step's rounding above a whole one
        {1.1, 2},   {1.25, 2},  {1.5, 2}, {1.75, 2}, {2.25, 3},  // up, never down
        {0.9, 1},   {0.5, 1},  // zoomed out: never below one
    };
    for (const auto& C : Cases) {
        const int Scale = Web::DeviceScaleFor(C.Ratio);
        EXPECT_EQ(Scale, C.Scale) << "a page at " << C.Ratio << " drawn at " << Scale
                                  << (Scale < C.Ratio ? ": stretched by the browser, blurred" : "");
    }
}

TEST(WebTimer, ATickQueuedBeforeStopIsNotDelivered)
{
    TTimer Timer(nullptr);
    int Ticks = 0;
    Timer.OnTimer = [&](TObject*) { ++Ticks; };
    Timer.SetInterval(5);
    // The page runs and the program takes nothing, until a tick waits.
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!galdrix_test_queued(Web::TimerTick) && std::chrono::steady_clock::now() < End)
        galdrix_wait(50);
    ASSERT_EQ(galdrix_test_queued(Web::TimerTick), 1) << "no tick was queued within 5 s";
    Timer.SetEnabled(false);
    Application->ProcessMessages(50);
    EXPECT_EQ(galdrix_test_queued(Web::TimerTick), 0);
    EXPECT_EQ(Ticks, 0) << "a tick the page queued before Stop was delivered after it";
}
