// The Win32 backend's own behaviour, beyond what every backend's tests ask:
// the system's regions, the keys as the system's messages bring them, the
// composition of windowless controls and the parts of a window drawn anew,
// the centred place on the monitor, the hit test counted from the client
// area, a window on monitors of other densities, pixels that cannot be had,
// and the faces the text is drawn in, its strokes and its measured width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ControlImpl.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Peer.h"
#include "Surface.h"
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
    std::vector<TShiftState> Shifts;
};

class TKeyForm final : public TForm {
public:
    explicit TKeyForm(TKeyLog& Log) : TForm(nullptr)
    {
        SetBounds(10, 10, 50, 40);
        OnKeyDown = [&Log](TObject*, Word& Key, TShiftState Shift) {
            Log.Codes.push_back(Key);
            Log.Shifts.push_back(Shift & (ssShift | ssAlt | ssCtrl));
        };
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

// A modifier counts while it is held, whatever its toggle says: a player who
// has pressed Alt once has it toggled on for good, and the number row's keys
// must not belong to the desktop from then on.
TEST(Win32Keys, AModifierCountsWhileHeldNotWhileToggled)
{
    TKeyLog Log;
    TKeyForm Form(Log);
    Form.Show();
    auto* Peer = static_cast<TWin32Peer*>(Form.Impl().Peer.get());
    ASSERT_NE(Peer->Window(), nullptr);
    struct TCase {
        const char* Name;
        TShiftState Bit;
    };
    for (const TCase& C : {TCase{"Shift", ssShift}, TCase{"Alt", ssAlt}, TCase{"Ctrl", ssCtrl}}) {
        for (const bool Held : {true, false}) {
            for (const unsigned Toggled : {0u, static_cast<unsigned>(C.Bit)}) {
                Log = {};
                // The number row's 4, by its scan code.
                TestSys::SendScanKey(Peer->Window(), 0x05, '4', {}, Held ? C.Bit : 0, false, Toggled);
                ASSERT_EQ(Log.Shifts.size(), 1u) << C.Name;
                EXPECT_EQ(Log.Shifts[0], Held ? C.Bit : 0u)
                    << C.Name << (Held ? " held" : " not held") << (Toggled ? ", toggled on" : ", toggled off")
                    << ": the key should arrive " << (Held ? "with " : "without ") << C.Name;
            }
        }
    }
    Form.Hide();
}

// Wine gives the number row's keys of a layout it cannot match (Czech, the
// French and Belgian keys that type letters) scan codes of its own, from
// 0x60 on, and the right virtual key: either one then says which key of the
// row it is, and no key hands its digit twice.
TEST(Win32Keys, TheNumberRowIsKnownByItsScanCodeOrElseItsVirtualKey)
{
    TKeyLog Log;
    TKeyForm Form(Log);
    Form.Show();
    auto* Peer = static_cast<TWin32Peer*>(Form.Impl().Peer.get());
    ASSERT_NE(Peer->Window(), nullptr);
    struct TCase {
        const char* Name;
        unsigned Scan;
        unsigned VirtualKey;
        std::vector<unsigned> Chars;
        unsigned Shift;
        std::string Handed;
    };
    const TCase Cases[] = {
        {"Czech 2 (e caron) under Wine", 0x60, 0x32, {0x11B}, 0, "?2"},
        {"Czech 4 (c caron) under Wine", 0x62, 0x34, {0x10D}, 0, "?4"},
        {"Czech 5 (r caron) under Wine", 0x63, 0x35, {0x159}, 0, "?5"},
        {"Czech 6 (z caron) under Wine", 0x64, 0x36, {0x17E}, 0, "?6"},
        {"Czech 8 (a acute) under Wine",
         0x66,
         0x38,
         {0xE1},
         0,
         "\xe1"
         "8"},
        {"French 2 (e acute) under Wine",
         0x60,
         0x32,
         {0xE9},
         0,
         "\xe9"
         "2"},
        {"Belgian 6 (section) under Wine",
         0x61,
         0x36,
         {0xA7},
         0,
         "\xa7"
         "6"},
        {"Czech 4 under Wine, shifted: the digit it types", 0x62, 0x34, {'4'}, ssShift, "4"},
        {"Czech 4 under Wine with Ctrl: the desktop's", 0x62, 0x34, {}, ssCtrl, ""},
        {"scan code and virtual key disagree: the scan code's place", 0x05, 0x36, {'\''}, 0, "'4"},
        {"a letter key", 0x10, 'A', {'a'}, 0, "a"},
    };
    for (const TCase& C : Cases) {
        Log = {};
        TestSys::SendScanKey(Peer->Window(), C.Scan, C.VirtualKey, C.Chars, C.Shift, false);
        EXPECT_EQ(Log.Chars, C.Handed) << C.Name;
    }
    Form.Hide();
}

// Once a modal window closes, the windows it held off take keys and clicks
// again at once, whether or not another modal window follows to re-enable
// them (as the game's end box used to, after the About window).
TEST(Win32Modal, TheOtherWindowsTakeAKeyAndAClickRightAfterAModalWindowCloses)
{
    TKeyLog Log;
    TKeyForm Main(Log);
    int Clicks = 0;
    Main.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Clicks; };
    Main.Show();
    TForm Modal(nullptr);
    Modal.SetBounds(80, 80, 60, 40);
    bool MainTookInputMeanwhile = true;
    TTimer Closer(nullptr);
    Closer.SetInterval(10);
    Closer.OnTimer = [&](TObject*) {
        Closer.SetEnabled(false);
        SendKey(Main, '4');
        SendClick(Main, 5, 5);
        MainTookInputMeanwhile = !Log.Codes.empty() || Clicks > 0;
        Modal.Close();
    };
    Modal.ShowModal();
    EXPECT_FALSE(MainTookInputMeanwhile) << "the other window took input while the modal window was open";
    Log = {};
    Clicks = 0;
    SendKey(Main, '4');
    SendClick(Main, 5, 5);
    EXPECT_EQ(Log.Codes, std::vector<Word>{0x34}) << "the other window was left disabled: it takes no key";
    EXPECT_EQ(Clicks, 1) << "the other window was left disabled: it takes no click";
    Main.Hide();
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

namespace {

// A pixel of a window's picture as the system keeps it, without its alpha.
std::uint32_t Rgb(const std::vector<std::uint32_t>& Pixels, int Width, int X, int Y)
{
    return Pixels[static_cast<std::size_t>(Y) * Width + X] & 0xFFFFFFu;
}

constexpr std::uint32_t Red = 0xFF0000u;
constexpr std::uint32_t Blue = 0x0000FFu;

// Dragged by its first 9 columns, the pointer read as the game's title strip
// reads it.
class TStripForm final : public TForm {
public:
    using TForm::TForm;
    int WMNCHitTest() override
    {
        TPoint P;
        GetCursorPos(P);
        return P.X - ClientOrigin().X < 9 ? HTCAPTION : TForm::WMNCHitTest();
    }
};

}  // namespace

// The strip is counted from the window's own pixels, not from its frame's
// corner: framed, they lie inside the frame's border; frameless, at its
// corner.
namespace {

TPanel* AddPanel(TWinControl& Parent, int L, int T, int W, int H, TColor Color)
{
    auto* P = new TPanel(&Parent);
    P->SetParent(&Parent);
    P->SetBounds(L, T, W, H);
    P->SetColor(Color);
    return P;
}

}  // namespace

// A flood of keys must not cost a flood of whole windows: a control that
// changes asks the system to draw its own place again, and only that place
// is composed and shown.
TEST(Win32Painting, AControlThatChangesIsDrawnAgainInItsOwnPlaceAlone)
{
    TForm Form(nullptr);
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(60, 50, 200, 150);
    Form.SetColor(clBlue);
    TPanel* Box = AddPanel(Form, 10, 10, 100, 80, clLime);
    TPanel* Inner = AddPanel(*Box, 20, 30, 40, 20, clYellow);
    Form.Show();
    const Sys::Handle Window = static_cast<TWin32Peer*>(Form.Impl().Peer.get())->Window();
    int W = 0;
    int H = 0;
    TestSys::WindowPixels(Window, W, H);
    int L = 0;
    int T = 0;
    int R = 0;
    int B = 0;
    ASSERT_FALSE(TestSys::UpdateBounds(Window, L, T, R, B));

    Inner->SetColor(clRed);
    ASSERT_TRUE(TestSys::UpdateBounds(Window, L, T, R, B));
    // (30, 40) to (70, 60), a pixel more at most all round.
    EXPECT_TRUE(L >= 29 && L <= 30 && T >= 39 && T <= 40 && R >= 70 && R <= 71 && B >= 60 && B <= 61)
        << L << "," << T << " to " << R << "," << B;
    const std::vector<std::uint32_t> Pixels = TestSys::WindowPixels(Window, W, H);
    EXPECT_EQ(Rgb(Pixels, W, 30, 40), Red);
    EXPECT_EQ(Rgb(Pixels, W, 69, 59), Red);
    EXPECT_EQ(Rgb(Pixels, W, 29, 40), 0x00FF00u);
    EXPECT_EQ(Rgb(Pixels, W, 70, 59), 0x00FF00u);
    EXPECT_EQ(Rgb(Pixels, W, 150, 100), Blue);
    Form.Hide();
}

// The window is drawn a band of rows at a time; what it shows is what one
// composition of the whole gives, at the surfaces' density and at another.
TEST(Win32Painting, AWindowDrawnInBandsShowsTheWholeComposition)
{
    TForm Form(nullptr);
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(60, 50, 300, 200);
    Form.SetColor(clBlue);
    // Panels across the bands' edges, one inside another.
    for (int I = 0; I < 6; ++I)
        AddPanel(Form, I * 45, I * 30 + 5, 40, 37, I % 2 ? clLime : clRed);
    AddPanel(*AddPanel(Form, 150, 20, 100, 150, clYellow), 10, 50, 30, 90, clNavy);
    Form.Show();
    auto* Peer = static_cast<TWin32Peer*>(Form.Impl().Peer.get());
    const Sys::Handle Window = Peer->Window();
    for (const int Dpi : {96, 144}) {
        if (Dpi != 96)
            TestSys::SendDpiChanged(Window, Dpi, 60, 50, 450, 300);
        int W = 0;
        int H = 0;
        const std::vector<std::uint32_t> Shown = TestSys::WindowPixels(Window, W, H);
        ASSERT_EQ(W, 300 * Dpi / 96);
        ASSERT_EQ(H, 200 * Dpi / 96);
        std::vector<std::uint32_t> Whole(Shown.size());
        Peer->Compose(Whole.data(), W, H, Dpi);
        int Differ = 0;
        std::string First;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (Rgb(Shown, W, X, Y) != Rgb(Whole, W, X, Y) && Differ++ == 0)
                    First = std::to_string(X) + "," + std::to_string(Y);
        EXPECT_EQ(Differ, 0) << "at " << Dpi << " dpi, first at " << First;
    }
    Form.Hide();
}

TEST(Win32HitTest, TheStripIsCountedFromTheClientAreaFramedOrNot)
{
    for (const bool Framed : {true, false}) {
        TStripForm Form(nullptr);
        Form.SetBorderStyle(Framed ? TFormBorderStyle::bsSingle : TFormBorderStyle::bsNone);
        Form.SetBounds(60, 50, 40, 30);
        Form.Show();
        auto* Peer = static_cast<TWin32Peer*>(Form.Impl().Peer.get());
        ASSERT_NE(Peer->Window(), nullptr);
        ASSERT_EQ(Peer->Dpi(), 96);
        const Sys::Handle Window = Peer->Window();
        int X = 0;
        int Y = 0;
        TestSys::ClientCorner(Window, X, Y);
        EXPECT_EQ(Form.ClientOrigin(), (TPoint{X, Y})) << (Framed ? "framed" : "frameless");
        if (Framed)
            EXPECT_GT(X, Form.Left()) << "a frame with no left border";
        else
            EXPECT_EQ(Form.ClientOrigin(), (TPoint{Form.Left(), Form.Top()}));
        EXPECT_TRUE(TestSys::DragsAt(Window, X, Y + 5)) << (Framed ? "framed" : "frameless");
        EXPECT_TRUE(TestSys::DragsAt(Window, X + 8, Y + 5)) << (Framed ? "framed" : "frameless");
        EXPECT_FALSE(TestSys::DragsAt(Window, X + 9, Y + 5)) << (Framed ? "framed" : "frameless");
        Form.Hide();
    }
}

// The system says a window went to a monitor of another density; Wine's
// own stays at 96 dots per inch, so the test says it as the system would.
// The numbers are worked out by hand from the logical layout: a logical
// pixel covers the device pixels from round(x * dpi / 96) to the next one's,
// halves rounded up: at 144 the edges at 11 and 21 fall on 17 and 32, at
// 120 on 14 and 26 (where x * 96 / 120 alone would take 26 for logical 20).
namespace {

struct TDensity {
    int Dpi;
    int Width, Height;  // the window's, and the shape's bounds
    int Left, Top;  // the form's place after the move to (100, 90)
    int HoleFrom, HoleTo;  // the hole's first pixel and the one past it
    int DotLeft, DotTop;  // the dot's first pixel
    int DotRight, DotBottom;
    int Seam, Row;  // the panels' shared edge, a row through them
    int Strip;  // the first pixel of the 10th column, past the strip
};
// In the order the window goes through them: back at 96 in the end.
const TDensity Densities[] = {
    {192, 80, 60, 50, 45, 22, 42, 8, 28, 10, 30, 42, 8, 18},
    {144, 60, 45, 66, 60, 17, 32, 6, 21, 8, 23, 32, 6, 14},
    {120, 50, 38, 80, 72, 14, 26, 5, 18, 6, 19, 26, 5, 11},
    {96, 40, 30, 100, 90, 11, 21, 4, 14, 5, 15, 21, 4, 9},
};

// A shaped frameless window at 96 dots per inch: two panels that meet at
// x = 21, a red dot at (4, 14), a hole in the shape from 11 to 21 both ways.
// Each test takes it through every density and checks one thing there, so
// that a failure names what broke.
class Win32Dpi : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.SetBorderStyle(TFormBorderStyle::bsNone);
        Form.SetBounds(60, 50, 40, 30);
        Form.SetColor(clBlue);
        auto* Left = new TPanel(&Form);
        Left->SetParent(&Form);
        Left->SetBounds(11, 1, 10, 8);
        Left->OnClick = [this](TObject*) { Clicked += "left"; };
        auto* Right = new TPanel(&Form);
        Right->SetParent(&Form);
        Right->SetBounds(21, 1, 10, 8);
        Right->OnClick = [this](TObject*) { Clicked += "right"; };
        auto* Dot = new TDot(&Form);
        Dot->SetParent(&Form);
        Dot->SetBounds(3, 13, 5, 5);
        const HRGN Shape = CreateRoundRectRgn(0, 0, 40, 30, 0, 0);
        CombineRgn(Shape, Shape, CreateRoundRectRgn(11, 11, 21, 21, 0, 0), RGN_XOR);
        SetWindowRgn(Form.Handle(), Shape, true);
        Form.Show();
        auto* Peer = static_cast<TWin32Peer*>(Form.Impl().Peer.get());
        ASSERT_NE(Peer->Window(), nullptr);
        Window = Peer->Window();
        ASSERT_EQ(Peer->Dpi(), 96);
        At96 = TestSys::WindowPixels(Window, Width96, Height96);
        ASSERT_EQ(Width96, 40);
        ASSERT_EQ(Height96, 30);
    }
    void TearDown() override { Form.Hide(); }

    // Windows' suggestion of another size is not taken, its place is.
    void MoveTo(const TDensity& D) { TestSys::SendDpiChanged(Window, D.Dpi, 100, 90, 123, 45); }

    TStripForm Form{nullptr};
    Sys::Handle Window = nullptr;
    std::string Clicked;
    std::vector<std::uint32_t> At96;
    int Width96 = 0;
    int Height96 = 0;
};

}  // namespace

TEST_F(Win32Dpi, TheWindowTakesItsSizeAtTheDensityAndTheSystemsPlace)
{
    for (const TDensity& D : Densities) {
        SCOPED_TRACE(D.Dpi);
        int AskedW = 0;
        int AskedH = 0;
        TestSys::AskScaledSize(Window, D.Dpi, AskedW, AskedH);
        EXPECT_EQ((std::vector<int>{AskedW, AskedH}), (std::vector<int>{D.Width, D.Height}))
            << "the size the window answers the system asking";
        MoveTo(D);
        int L = 0;
        int T = 0;
        int W = 0;
        int H = 0;
        TestSys::WindowRect(Window, L, T, W, H);
        EXPECT_EQ(std::vector<int>({L, T, W, H}), std::vector<int>({100, 90, D.Width, D.Height}))
            << "the frame after the move: the system's place, the window's own size";
        EXPECT_EQ((std::vector<int>{Form.Left(), Form.Top()}), (std::vector<int>{D.Left, D.Top}))
            << "the form's place in logical pixels";
    }
}

TEST_F(Win32Dpi, TheShapeIsScaledWithItsHole)
{
    for (const TDensity& D : Densities) {
        SCOPED_TRACE(D.Dpi);
        MoveTo(D);
        int SL = 0;
        int ST = 0;
        int SR = 0;
        int SB = 0;
        ASSERT_TRUE(TestSys::ShapeBounds(Window, SL, ST, SR, SB)) << "the window lost its shape";
        EXPECT_EQ(std::vector<int>({SL, ST, SR, SB}), std::vector<int>({0, 0, D.Width, D.Height}))
            << "the shape's bounds";
        EXPECT_TRUE(TestSys::ShapeHas(Window, D.HoleFrom - 1, D.HoleFrom - 1)) << "before the hole";
        EXPECT_FALSE(TestSys::ShapeHas(Window, D.HoleFrom, D.HoleFrom)) << "the hole's first pixel";
        EXPECT_FALSE(TestSys::ShapeHas(Window, D.HoleTo - 1, D.HoleTo - 1)) << "the hole's last pixel";
        EXPECT_TRUE(TestSys::ShapeHas(Window, D.HoleTo, D.HoleTo)) << "past the hole";
    }
}

TEST_F(Win32Dpi, ThePixelsAreScaledSharpAndComeBackAtNinetySix)
{
    for (const TDensity& D : Densities) {
        SCOPED_TRACE(D.Dpi);
        MoveTo(D);
        int PW = 0;
        int PH = 0;
        const std::vector<std::uint32_t> Pixels = TestSys::WindowPixels(Window, PW, PH);
        ASSERT_EQ((std::vector<int>{PW, PH}), (std::vector<int>{D.Width, D.Height})) << "the surface's size";
        // The dot fills its pixels and no more.
        EXPECT_EQ(Rgb(Pixels, PW, D.DotLeft, D.DotTop), Red) << "the dot's first pixel";
        EXPECT_EQ(Rgb(Pixels, PW, D.DotRight - 1, D.DotBottom - 1), Red) << "the dot's last pixel";
        EXPECT_EQ(Rgb(Pixels, PW, D.DotLeft - 1, D.DotTop), Blue) << "left of the dot";
        EXPECT_EQ(Rgb(Pixels, PW, D.DotRight, D.DotBottom - 1), Blue) << "right of the dot";
        EXPECT_EQ(Rgb(Pixels, PW, D.DotLeft, D.DotTop - 1), Blue) << "above the dot";
        EXPECT_EQ(Rgb(Pixels, PW, D.DotRight - 1, D.DotBottom), Blue) << "below the dot";
        if (D.Dpi == 192) {
            int Differ = 0;
            for (int Y = 0; Y < PH; ++Y)
                for (int X = 0; X < PW; ++X)
                    Differ += Rgb(Pixels, PW, X, Y) != Rgb(At96, Width96, X / 2, Y / 2);
            EXPECT_EQ(Differ, 0) << "pixels not simply doubled at twice the density";
        }
        if (D.Dpi != 96) {
            // The surfaces are at scale 1: each window pixel shows the logical
            // pixel that covers it, however unevenly rows and columns repeat.
            // The hole is not the window's: what reads there is whatever the
            // system's surface held before, as the window draws only where
            // it is asked to.
            const auto InHole = [&](int P) { return P >= D.HoleFrom && P < D.HoleTo; };
            int Differ = 0;
            for (int Y = 0; Y < PH; ++Y)
                for (int X = 0; X < PW; ++X)
                    Differ +=
                        !(InHole(X) && InHole(Y)) &&
                        Rgb(Pixels, PW, X, Y) != Rgb(At96, Width96, Sys::Logical(X, D.Dpi), Sys::Logical(Y, D.Dpi));
            EXPECT_EQ(Differ, 0) << "pixels other than the logical pixel that covers them";
        }
        if (D.Dpi == 96) {
            EXPECT_TRUE(Pixels == At96) << "back at 96 dots per inch, the window's first picture";
        }
    }
}

TEST_F(Win32Dpi, AClickFindsItsPanelAndTheStripDragsToItsScaledEdge)
{
    for (const TDensity& D : Densities) {
        SCOPED_TRACE(D.Dpi);
        MoveTo(D);
        // A click on the last pixel of one panel and the first of the next.
        for (const auto& [X, Expected] : {std::pair{D.Seam - 1, "left"}, std::pair{D.Seam, "right"}}) {
            Clicked.clear();
            TestSys::SendMouse(Window, TestSys::TMouse::Down, 0, X, D.Row);
            TestSys::SendMouse(Window, TestSys::TMouse::Up, 0, X, D.Row);
            EXPECT_EQ(Clicked, Expected) << "a click at x = " << X;
        }
        EXPECT_TRUE(TestSys::DragsAt(Window, 100 + D.Strip - 1, 91)) << "the strip's last pixel";
        EXPECT_FALSE(TestSys::DragsAt(Window, 100 + D.Strip, 91)) << "past the strip";
    }
}

// A window whose pixels cannot be had ends the program as a surface's would:
// one line, status 1. Here the pixels of a window just moved to a monitor
// twice as dense.
TEST(Win32DibDeathTest, PixelsThatCannotBeHadEndTheProgramWithOneLine)
{
    EXPECT_EXIT(
        {
            TForm Form(nullptr);
            Form.SetBorderStyle(TFormBorderStyle::bsNone);
            Form.SetBounds(60, 50, 40, 30);
            Form.Show();
            const Sys::Handle Window = static_cast<TWin32Peer*>(Form.Impl().Peer.get())->Window();
            int W = 0;
            int H = 0;
            TestSys::WindowPixels(Window, W, H);
            TestSys::FailDibSections();
            TestSys::SendDpiChanged(Window, 192, 60, 50, 80, 60);
            // Its paint asks for the new pixels.
            TestSys::WindowPixels(Window, W, H);
        },
        testing::ExitedWithCode(1), testing::Eq(std::string("galdrix: not enough memory for a 80 × 60 window\n")));
}

// The ink of Text in Face, the pixels it covers at least Least of 255: its
// rows, its right end, and the mean width of its strokes across the rows of
// the lowest quarter but one (an "H": the two stems).
struct TInk {
    int Top = -1;
    int Bottom = -1;
    int Right = -1;
    int Width = 0;
    double Strokes = 0;
};

TInk InkOf(const Sys::TFace& Face, const std::string& Text, int Least = 128)
{
    std::vector<std::uint8_t> Coverage;
    TInk Ink;
    int H = 0;
    Sys::TextCoverage(Face, Text, Coverage, Ink.Width, H);
    const auto At = [&](int X, int Y) { return Coverage[static_cast<std::size_t>(Y) * Ink.Width + X]; };
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < Ink.Width; ++X)
            if (At(X, Y) >= Least) {
                Ink.Top = Ink.Top < 0 ? Y : Ink.Top;
                Ink.Bottom = Y;
                Ink.Right = std::max(Ink.Right, X);
            }
    const int From = Ink.Bottom - (Ink.Bottom - Ink.Top + 1) / 4;
    long Sum = 0;
    for (int Y = From; Y < Ink.Bottom; ++Y)
        for (int X = 0; X < Ink.Width; ++X)
            Sum += At(X, Y);
    Ink.Strokes = Ink.Bottom > From ? Sum / 255.0 / (Ink.Bottom - From) : 0;
    return Ink;
}

// Every face and height of the stored layouts, all bold, at the device
// scales of 100 % and of 125 to 200 %: a capital is about seven tenths of
// the characters' height (the bitmap faces have a few heights of their own,
// and asked for another gave one of those or their letters unscaled over
// scaled advances), its stems are a bold face's (an eighth of the height
// and more: a regular face's are a tenth). Tahoma too, the last face to
// stand in for the bitmap faces: Wine's says bold and draws the regular
// strokes, and is overstruck.
TEST(Win32Text, EveryStoredFaceIsDrawnAtTheHeightAskedAndBold)
{
    const struct {
        const char* Name;
        int Height;
    } Faces[] = {{"System", -11},        {"System", -13},        {"Verdana", -13},
                 {"MS Sans Serif", -16}, {"MS Sans Serif", -19}, {"Tahoma", -13}};
    for (const auto& F : Faces) {
        for (const int Scale : {1, 2}) {
            const int Asked = -F.Height * Scale;
            SCOPED_TRACE(std::string(F.Name) + " at " + std::to_string(Asked) + " pixels");
            const TInk Capital = InkOf({F.Name, F.Height * Scale, true}, "H");
            const int CapHeight = Capital.Bottom - Capital.Top + 1;
            EXPECT_GE(CapHeight * 100, Asked * 60) << CapHeight;
            EXPECT_LE(CapHeight * 100, Asked * 85) << CapHeight;
            EXPECT_GE(Capital.Strokes / 2, Asked * 0.12) << "stems of " << Capital.Strokes / 2 << " pixels";
        }
    }
}

// Overstruck, a text's last glyph reaches a pixel past its advance, and the
// measured width holds that pixel too: drawn with a blank after it, so that
// nothing of it is cut, the text leaves no ink past its width. The texts end
// in glyphs whose ink reaches the end of their advance at some heights (the
// hook of an "f", a "C", an "L"): in Wine's Tahoma, which is overstruck, at
// every height from 11 to 20 pixels.
TEST(Win32Text, AnOverstruckTextsWidthHoldsItsLastGlyphsInk)
{
    int Reaching = 0;
    for (int Height = 11; Height <= 20; ++Height) {
        for (const char* Text : {"Half", "ABC", "HALL"}) {
            SCOPED_TRACE(testing::Message() << "\"" << Text << "\" in Tahoma at " << Height << " pixels");
            const Sys::TFace Face{"Tahoma", -Height, true};
            int Width = 0;
            int H = 0;
            Sys::TextSize(Face, Text, Width, H);
            const TInk Drawn = InkOf(Face, std::string(Text) + " ", 1);
            EXPECT_LT(Drawn.Right, Width) << "ink at column " << Drawn.Right << ", past the measured width " << Width
                                          << ": the overstrike's extra pixel is not measured";
            Reaching += Drawn.Right == Width - 1;
        }
    }
    // Some of them show the extra pixel, else the test would hold without it.
    EXPECT_GT(Reaching, 0);
}

// A window shows the surfaces' pixels nearest its own at any density from
// 96 dpi up to theirs: of any two rows of a scale-2 surface one stays on
// screen, and of any two columns, so a block of 2 x 2 always shows, a lone
// row may not (at 150 % one in four goes). So every pixel of the captions'
// strong ink lies in a block of 2 x 2 of it, the underscore's (a pixel thick
// in Liberation Sans Bold at 26 pixels) too; at scale 1, where nothing is
// dropped, the text is as GDI draws it.
TEST(Win32Text, EveryStrokeHoldsABlockOfTheSurfacesScale)
{
    TFont Font;
    Font.SetName("Verdana");
    Font.SetHeight(-13);
    Font.SetBold(true);
    for (const char* Caption : {"?", "_", "X"}) {
        SCOPED_TRACE(Caption);
        for (const int Scale : {1, 2}) {
            TSurface Surface(20, 20, Scale);
            Surface.DrawText(2, 0, Font, Caption, 0xFF00FF00U, nullptr);
            ASSERT_TRUE(Surface.HasPixels());
            const int W = Surface.DeviceWidth();
            const int H = Surface.DeviceHeight();
            const auto Alpha = [&](int X, int Y) {
                return X < 0 || Y < 0 || X >= W || Y >= H ? 0 : PixelAlpha(Surface.Bits()[Y * W + X]);
            };
            if (Scale == 1) {
                std::vector<std::uint8_t> Coverage;
                int CW = 0;
                int CH = 0;
                Sys::TextCoverage({"Verdana", -13, true}, Caption, Coverage, CW, CH);
                int Differ = 0;
                for (int Y = 0; Y < std::min(CH, H); ++Y)
                    for (int X = 0; X + 2 < W && X < CW; ++X)
                        Differ += Alpha(X + 2, Y) != Coverage[static_cast<std::size_t>(Y) * CW + X];
                EXPECT_EQ(Differ, 0) << "at scale 1";
                continue;
            }
            const auto Strong = [&](int X, int Y) { return Alpha(X, Y) >= 128; };
            int Inked = 0;
            std::vector<std::string> Alone;
            for (int Y = 0; Y < H; ++Y)
                for (int X = 0; X < W; ++X) {
                    if (!Strong(X, Y))
                        continue;
                    ++Inked;
                    bool Held = false;
                    for (const int BX : {X - 1, X})
                        for (const int BY : {Y - 1, Y})
                            Held = Held || (Strong(BX, BY) && Strong(BX + 1, BY) && Strong(BX, BY + 1) &&
                                            Strong(BX + 1, BY + 1));
                    if (!Held)
                        Alone.push_back(std::to_string(X) + "," + std::to_string(Y));
                }
            EXPECT_GT(Inked, 0);
            EXPECT_TRUE(Alone.empty()) << Alone.size() << " pixels in no block of 2 x 2, the first at "
                                       << Alone.front();
        }
    }
}
