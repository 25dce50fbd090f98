// The browser backend's own behaviour, beyond what every backend's tests ask:
// the whole device scale a page's density is drawn at, the page's timer
// ticks that reach the program as events of its queue, and a button of the
// page's accessibility tree pressed by a key as the pointer clicks.
#include <gtest/gtest.h>

#include <chrono>

#include <string>

#include "ControlImpl.h"
#include "ExtCtrls.h"
#include "Fit.h"
#include "Forms.h"
#include "Peer.h"
#include "Web.h"

extern "C" {
// The page's test side (TestPage.js): events of Kind waiting, untaken; the
// number of the node named Name.
int galdrix_test_queued(int Kind);
int galdrix_test_node(const char* Name);
void galdrix_test_push(const int* Event);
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

namespace {

class TPressable final : public TControl {
public:
    using TControl::TControl;
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Button; }
};

}  // namespace

// A key on the node presses what a click at its centre would: not a hidden
// or disabled button, not one another control covers, not one in a window
// another shown modally disables.
TEST(WebNodes, AKeyPressesAButtonAsAClickAtItsCentre)
{
    const struct {
        const char* Name;
        void (*Change)(TForm& Form, TControl& Button);
        int Clicks;
    } Cases[] = {
        {"shown", [](TForm&, TControl&) {}, 1},
        {"hidden", [](TForm&, TControl& B) { B.SetVisible(false); }, 0},
        {"disabled", [](TForm&, TControl& B) { B.SetEnabled(false); }, 0},
        {"covered",
         [](TForm& F, TControl&) {
             auto* Cover = new TPaintBox(&F);
             Cover->SetParent(&F);
             Cover->SetBounds(10, 10, 30, 20);
         },
         0},
        {"behind a modal window",
         [](TForm& F, TControl&) { static_cast<TWebPeer*>(F.Impl().Peer.get())->Disabled = true; }, 0},
    };
    for (const auto& C : Cases) {
        TForm Form(nullptr);
        Form.SetBounds(0, 0, 60, 40);
        auto* Button = new TPressable(&Form);
        Button->SetParent(&Form);
        Button->SetBounds(10, 10, 30, 20);
        const std::string Name = std::string("Pulsar ") + C.Name;
        Button->SetCaption(Name);
        int Clicks = 0;
        Button->OnClick = [&](TObject*) { ++Clicks; };
        Form.Show();
        Application->ProcessMessages(0);
        const int Node = galdrix_test_node(Name.c_str());
        ASSERT_NE(Node, 0) << "no node named \"" << Name << "\"";
        C.Change(Form, *Button);
        const int Event[8] = {
            Web::NodePress, static_cast<TWebPeer*>(Form.Impl().Peer.get())->Id(), Node, 0, 0, 0, 0, 0};
        galdrix_test_push(Event);
        Application->ProcessMessages(0);
        EXPECT_EQ(Clicks, C.Clicks) << "a key on the node of a button " << C.Name;
    }
}
