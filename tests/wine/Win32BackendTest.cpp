// The Win32 backend's own behaviour, beyond what every backend's tests ask:
// the system's regions, the keys as the system's messages bring them, the
// composition of windowless controls, and the centred place on the monitor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlImpl.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Peer.h"
#include "Sys.h"
#include "TestSupport.h"
#include "TestSys.h"

// The pixels of a region against those the canvas fills for a RoundRect.
std::vector<std::string> DifferFromCanvas(const std::function<bool(int, int)>& Contains, int X2, int Y2)
{
    TBitmap Bmp(40, 30);
    Bmp.Canvas().Pen().Style = TPenStyle::psClear;
    Bmp.Canvas().Brush().Color = clRed;
    Bmp.Canvas().RoundRect(0, 0, X2, Y2, 10, 8);
    std::vector<std::string> Differ;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 40; ++X)
            if (Contains(X, Y) != (Bmp.Canvas().Pixels(X, Y) == clRed))
                Differ.push_back(std::to_string(X) + "," + std::to_string(Y));
    return Differ;
}

TEST(Win32Regions, RoundRectRegionIsTheCanvasFigureNotTheSystemsSmallerOne)
{
    // Windows' CreateRoundRectRgn(0, 0, 30, 20, ...) holds what the canvas
    // fills for RoundRect(0, 0, 29, 19, ...): one column and one row less,
    // the corners' curves moved with them. That is why the toolkit's regions
    // are built from the canvas's rows.
    Sys::Handle System = Sys::RoundRectRegion(0, 0, 30, 20, 10, 8);
    const auto SystemHas = [&](int X, int Y) { return Sys::RegionContains(System, X, Y); };
    EXPECT_EQ(DifferFromCanvas(SystemHas, 29, 19), std::vector<std::string>());
    Sys::DeleteRegion(System);

    const HRGN Ours = CreateRoundRectRgn(0, 0, 30, 20, 10, 8);
    EXPECT_EQ(DifferFromCanvas([&](int X, int Y) { return Ours->Contains(X, Y); }, 30, 20), std::vector<std::string>());

    // Two rounded rectangles that share a row on the canvas share it here,
    // and their exclusive-or leaves it out.
    const HRGN Below = CreateRoundRectRgn(0, 19, 30, 40, 0, 0);
    EXPECT_EQ(CombineRgn(Ours, Ours, Below, RGN_XOR), COMPLEXREGION);
    EXPECT_TRUE(Ours->Contains(15, 18));
    EXPECT_FALSE(Ours->Contains(15, 19));
    EXPECT_TRUE(Ours->Contains(15, 20));
    EXPECT_FALSE(Ours->Contains(15, 40));
}

namespace {

struct TKeyLog {
    std::vector<Word> Codes;
    std::string Chars;
};

class TKeyForm final : public TForm {
public:
    explicit TKeyForm(TKeyLog& Log) : TForm(nullptr)
    {
        SetBounds(10, 10, 50, 40);
        OnKeyDown = [&Log](TObject*, Word& Key, TShiftState) { Log.Codes.push_back(Key); };
        OnKeyPress = [&Log](TObject*, char& Key) { Log.Chars += Key; };
    }
};

}  // namespace

TEST(Win32Keys, DigitsKeypadAndCursorKeysArriveAsOnLinux)
{
    TKeyLog Log;
    TKeyForm Form(Log);
    Form.Show();
    struct TCase {
        const char* Name;
        std::function<void()> Send;
        std::vector<Word> Codes;
        std::string Chars;
    };
    const std::vector<TCase> Cases = {
        {"digit 4", [&] { SendKey(Form, '4'); }, {0x34}, "4"},
        {"keypad 4, Num Lock on", [&] { SendKeypadKey(Form, '4', true); }, {VK_NUMPAD0 + 4}, "4"},
        {"keypad 4, Num Lock off", [&] { SendKeypadKey(Form, '4', false); }, {VK_LEFT}, ""},
        {"keypad 5, Num Lock off", [&] { SendKeypadKey(Form, '5', false); }, {VK_CLEAR}, ""},
        {"keypad 8, Num Lock off", [&] { SendKeypadKey(Form, '8', false); }, {VK_UP}, ""},
        {"cursor right", [&] { SendCursorKey(Form, TCursorKey::Right); }, {VK_RIGHT}, ""},
        {"cursor down", [&] { SendCursorKey(Form, TCursorKey::Down); }, {VK_DOWN}, ""},
        {"escape", [&] { SendKey(Form, '\x1b'); }, {VK_ESCAPE}, "\x1b"},
    };
    for (const TCase& C : Cases) {
        Log = {};
        C.Send();
        EXPECT_EQ(Log.Codes, C.Codes) << C.Name;
        EXPECT_EQ(Log.Chars, C.Chars) << C.Name;
    }
    Form.Hide();
}

namespace {

// Draws one red pixel at (1, 1) and nothing else.
class TDot final : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override { Canvas()->SetPixel(1, 1, clRed); }
};

}  // namespace

TEST(Win32Composition, WindowlessControlsShowTheirParentWhereTheyDrawNothing)
{
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 40, 30);
    Form.SetColor(clBlue);
    auto* Dot = new TDot(&Form);
    Dot->SetParent(&Form);
    Dot->SetBounds(5, 5, 10, 10);
    // A windowed control lies above the windowless one where they overlap.
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetColor(clLime);
    Panel->SetBounds(20, 5, 10, 10);
    auto* Hidden = new TDot(&Form);
    Hidden->SetParent(&Form);
    Hidden->SetBounds(0, 20, 10, 10);
    Hidden->SetVisible(false);
    const auto Shot = GrabWindow(Form);
    TCanvas& C = Shot->Canvas();
    EXPECT_EQ(C.Pixels(6, 6), clRed);
    EXPECT_EQ(C.Pixels(5, 5), clBlue);
    EXPECT_EQ(C.Pixels(14, 14), clBlue);
    EXPECT_EQ(C.Pixels(25, 10), clLime);
    EXPECT_EQ(C.Pixels(1, 21), clBlue);
    Dot->SetBounds(19, 4, 10, 10);  // its dot at (20, 5): under the panel
    EXPECT_EQ(GrabWindow(Form)->Canvas().Pixels(20, 5), clLime);
}

TEST(Win32Placement, ACentredWindowOpensInTheMiddleOfItsMonitorsWorkArea)
{
    TForm Form(nullptr);
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(0, 0, 120, 80);
    Form.SetPosition(TPosition::poScreenCenter);
    Form.Show();
    auto* Peer = static_cast<TWin32Peer*>(Form.Impl().Peer.get());
    ASSERT_NE(Peer->Window(), nullptr);
    int L = 0;
    int T = 0;
    int W = 0;
    int H = 0;
    TestSys::WindowRect(Peer->Window(), L, T, W, H);
    int AL = 0;
    int AT = 0;
    int AR = 0;
    int AB = 0;
    Sys::WorkArea(Peer->Window(), AL, AT, AR, AB);
    EXPECT_EQ(W, 120);
    EXPECT_EQ(H, 80);
    EXPECT_LE(std::abs((L - AL) - (AR - L - W)), 1) << "left " << L << " in " << AL << ".." << AR;
    EXPECT_LE(std::abs((T - AT) - (AB - T - H)), 1) << "top " << T << " in " << AT << ".." << AB;
    EXPECT_EQ(Form.Left(), L);
    EXPECT_EQ(Form.Top(), T);
    Form.Hide();
}
