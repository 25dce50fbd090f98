/*
 * Checks the control layer from the bottom up: string lists, component ownership, painting,
 * labels, timers, input and the modal message box. The painting tests use two small controls whose
 * pictures are known in advance and read the results back pixel by pixel through their canvases.
 * Input is sent to forms that have been shown, and handlers write into local logs that are
 * compared afterwards. Tests that install the exception hook or wait on timers depend on the event
 * loop, and they clear the hook before the locals it refers to go away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "Keyboard.h"
#include "TestSupport.h"

namespace {

// Paints only a 2 x 2 corner, so a test can tell a painted pixel from an untouched one: after a
// paint at 10 x 10, (0, 0) is red and (5, 5) is still clNone. Paints counts the calls, which shows
// a repaint even when the picture stays the same.
class TCountingControl final : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas()->Brush().Color = clRed;
        Canvas()->FillRect(Rect(0, 0, 2, 2));
    }
};

// Rounded figures with transparent corners and a line over them; the paint
// can read its own pixels halfway, or fail at its very end.
class TFigureControl final : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // A plain field: changing it paints nothing by itself, so the new colour appears only with the
    // next paint.
    TColor Fill = clRed;
    bool ReadHalfway = false;
    bool Fail = false;
    // Written only by a paint that runs with ReadHalfway set; otherwise it keeps its former value.
    TColor ReadBack = clNone;

protected:
    void Paint() override
    {
        TCanvas& C = *Canvas();
        // The outer figure's cut corners leave pixel (0, 0) transparent, which the tests rely on.
        // The yellow one is inset by 2: at 12 x 10 it spans columns 2 to 9 and rows 2 to 7, so it
        // covers the centre (6, 5).
        C.RoundRects({{0, 0, Width(), Height(), 6, 6, Fill}, {2, 2, Width() - 2, Height() - 2, 4, 4, clYellow}});
        // The read comes after the figures and before the line, so it must already see the yellow
        // figure although the paint is not finished.
        if (ReadHalfway)
            ReadBack = C.Pixels(Width() / 2, Height() / 2);
        C.Pen().Style = TPenStyle::psSolid;
        C.Pen().Color = clGreen;
        // Runs from the bottom left towards the top right, away from the transparent corner at (0,
        // 0).
        C.MoveTo(0, Height() - 1);
        C.LineTo(Width(), 0);
        // Thrown after the last figure, so a failing paint has by then drawn the same picture as a
        // successful one.
        if (Fail)
            throw std::runtime_error("the paint failed");
    }
};

// Collects the pixels row by row, with clNone for transparent ones, so comparing two pictures
// compares transparency as well. The size is not part of the result: compare controls of equal
// size.
std::vector<TColor> PictureOf(TControl& Control)
{
    std::vector<TColor> Picture;
    for (int Y = 0; Y < Control.Height(); ++Y)
        for (int X = 0; X < Control.Width(); ++X)
            Picture.push_back(Control.Canvas()->Pixels(X, Y));
    return Picture;
}

}  // namespace

TEST(StringList, AddAssignAndIndexErrors)
{
    TStringList A;
    EXPECT_EQ(A.Add("one"), 0);
    EXPECT_EQ(A.Add("two"), 1);
    TStringList B;
    B.Add("x");
    B.Assign(A);
    // Stops the test here if the count is wrong, since the index below would then throw.
    ASSERT_EQ(B.Count(), 2);
    EXPECT_EQ(B[1], "two");
    A.Clear();
    EXPECT_EQ(B.Count(), 2);  // a copy, not shared
    // With two strings the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(B[2], EListError);
    EXPECT_THROW(B[-1], EListError);
}

TEST(Component, OwnerDestroysWhatItOwnsLastFirst)
{
    // Declared outside the owner's block because the destructors still write to it when the owner
    // goes.
    std::vector<std::string> Destroyed;
    struct TTracked final : TComponent {
        TTracked(TComponent* Owner, std::vector<std::string>& Log, std::string N)
            : TComponent(Owner), FLog(Log), FN(std::move(N))
        {
        }
        ~TTracked() override { FLog.push_back(FN); }
        std::vector<std::string>& FLog;
        std::string FN;
    };
    {
        TComponent Owner(nullptr);
        new TTracked(&Owner, Destroyed, "a");
        auto* B = new TTracked(&Owner, Destroyed, "b");
        new TTracked(&Owner, Destroyed, "c");
        // If the owner kept its pointer to B, it would destroy it a second time at the end of the
        // block.
        delete B;  // takes itself out of its owner's list
        EXPECT_EQ(Owner.Components().size(), 2u);
    }
    // "b" comes first through the explicit delete; the owner then destroys the remaining two in
    // reverse order of creation, "c" before "a".
    EXPECT_EQ(Destroyed, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(Controls, GraphicControlStartsTransparentAndPaintsOnResizeButNotWhileLoading)
{
    TCountingControl C(nullptr);
    C.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(C.Paints, 1);
    EXPECT_EQ(C.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(C.Canvas()->Pixels(5, 5), clNone);
    C.BeginLoading();
    C.SetBounds(0, 0, 20, 20);
    C.Repaint();
    // Neither the new size nor the explicit Repaint painted while loading; EndLoading then makes
    // up for both with a single paint.
    EXPECT_EQ(C.Paints, 1);
    C.EndLoading();
    EXPECT_EQ(C.Paints, 2);
}

TEST(Controls, RepaintingTheSamePictureUndoesWhateverChangedTheSurfaceSince)
{
    // Turns a drawing on a canvas into a step on a control, with a solid blue brush set first.
    // Blue occurs nowhere in the control's own picture, so any of it left behind shows.
    const auto Draw = [](std::function<void(TCanvas&)> Figure) {
        return [Figure](TFigureControl& C) {
            C.Canvas()->Brush().Style = TBrushStyle::bsSolid;
            C.Canvas()->Brush().Color = clBlue;
            Figure(*C.Canvas());
        };
    };
    // Each step either draws on the surface behind the control's back or changes what its next
    // paint depends on. The repaint that follows must give the right picture in both situations.
    const struct {
        const char* Name;
        std::function<void(TFigureControl&)> Between;
    } Cases[] = {{"nothing", [](TFigureControl&) {}},
                 {"a rectangle", Draw([](TCanvas& C) { C.FillRect(Rect(0, 0, 12, 10)); })},
                 {"a corner pixel", Draw([](TCanvas& C) { C.SetPixel(0, 0, clBlue); })},
                 {"a line", Draw([](TCanvas& C) {
                      C.Pen().Color = clBlue;
                      C.MoveTo(0, 0);
                      C.LineTo(12, 10);
                  })},
                 {"a rounded rectangle", Draw([](TCanvas& C) { C.RoundRect(0, 0, 12, 10, 2, 2); })},
                 {"rounded figures", Draw([](TCanvas& C) {
                      C.RoundRects({{0, 0, 12, 10, 0, 0, clBlue}});
                  })},
                 {"text", Draw([](TCanvas& C) { C.TextOut(0, 0, "W"); })},
                 {"another fill", [](TFigureControl& C) { C.Fill = clFuchsia; }},
                 {"a size and back",
                  [](TFigureControl& C) {
                      // Each SetBounds paints, so the surface has held a larger picture before it
                      // returns to 12 x 10.
                      C.SetBounds(0, 0, 20, 20);
                      C.SetBounds(0, 0, 12, 10);
                  }},
                 {"a paint that read its pixels", [](TFigureControl& C) {
                      // ReadHalfway stays set, so the repaint after this step reads its pixels
                      // too.
                      C.ReadHalfway = true;
                      C.Repaint();
                      C.Canvas()->SetPixel(0, 0, clBlue);
                  }}};
    for (const auto& Case : Cases) {
        TFigureControl C(nullptr);
        C.SetBounds(0, 0, 12, 10);
        // A second paint of an unchanged picture, so the step in between meets a control that has
        // already repeated itself.
        C.Repaint();
        Case.Between(C);
        C.Repaint();
        TFigureControl Fresh(nullptr);
        // Copied before SetBounds, which paints: after "another fill" the reference must be
        // fuchsia, not the default red.
        Fresh.Fill = C.Fill;
        Fresh.SetBounds(0, 0, 12, 10);
        EXPECT_EQ(PictureOf(C), PictureOf(Fresh)) << Case.Name;
        // Checked apart from the comparison, which would also pass if both controls had the same
        // wrong corner.
        EXPECT_EQ(C.Canvas()->Pixels(0, 0), clNone) << Case.Name;
    }
}

TEST(Controls, APaintReadsWhatItDrewAndAFailedOneLeavesItsFigures)
{
    TFigureControl C(nullptr);
    // Set before SetBounds, because the resize is what triggers the paint that reads.
    C.ReadHalfway = true;
    C.SetBounds(0, 0, 12, 10);
    EXPECT_EQ(C.ReadBack, clYellow);
    const std::vector<TColor> Picture = PictureOf(C);
    C.ReadHalfway = false;
    C.Canvas()->Brush().Color = clBlue;
    // Covers the whole picture in blue, so the match at the end can only come from what the
    // failing paint drew.
    C.Canvas()->FillRect(Rect(0, 0, 12, 10));
    C.Fail = true;
    // The exception reaches the caller of Repaint; it is not swallowed on the way.
    EXPECT_THROW(C.Repaint(), std::runtime_error);
    EXPECT_EQ(PictureOf(C), Picture);
}

TEST(Controls, WindowedControlFillsWithItsColourAndRepaintsChildren)
{
    TPanel Panel(nullptr);
    Panel.SetBounds(0, 0, 30, 30);
    TCountingControl Child(nullptr);
    Child.SetParent(&Panel);
    Child.SetBounds(5, 5, 10, 10);
    // Parenting and placing the child may already have painted it, so only the difference counts.
    const int Before = Child.Paints;
    Panel.SetColor(clNavy);
    EXPECT_EQ(Panel.Canvas()->Pixels(29, 29), clNavy);
    EXPECT_EQ(Child.Paints, Before + 1);
}

TEST(Controls, LabelSizesToItsTextAndFollowsItsParentsFont)
{
    TPanel Panel(nullptr);
    Panel.Font().SetName("Verdana");
    Panel.Font().SetHeight(-13);
    TLabel Label(nullptr);
    Label.SetParent(&Panel);
    Label.SetCaption("Nivel 1");
    EXPECT_TRUE(Label.ParentFont());
    EXPECT_EQ(Label.Font().Height(), -13);
    const int Wide = Label.Width();
    EXPECT_GT(Wide, 20);
    EXPECT_GE(Label.Height(), 13);
    Label.SetCaption("Nivel 12");
    EXPECT_GT(Label.Width(), Wide);
    // Writing to the label's own font detaches it from the parent, so the panel's later change to
    // -9 must leave it at -19.
    Label.Font().SetHeight(-19);
    EXPECT_FALSE(Label.ParentFont());
    Panel.Font().SetHeight(-9);
    EXPECT_EQ(Label.Font().Height(), -19);
}

// Where a caption's ink lands at 1x, pixel for pixel: the score labels' face
// on black. '#' is the font colour, '+' a blend of it with the background,
// '.' the background. A text one pixel off shows as a shifted picture. The
// glyphs are those of the Linux build's faces: only a desktop with them
// draws this picture.
TEST(Controls, LabelTextLandsOnItsExactPixels)
{
    if (const std::string Why = GlyphsDifferBecause(); !Why.empty())
        GTEST_SKIP() << "the glyphs are not the Linux build's: " << Why;
    TPanel Panel(nullptr);
    TLabel Label(nullptr);
    Label.SetParent(&Panel);
    Label.Font().SetName("Verdana");
    Label.Font().SetHeight(-13);
    Label.Font().SetBold(true);
    Label.Font().SetColor(clYellow);
    Label.SetColor(clBlack);
    Label.SetCaption("T1");
    const std::vector<std::string> Expected = {
        "..................", "..................", "..................", "+#######+.+++#+...", "++++#++++.+++#+...",
        "...+#+......+#+...", "...+#+......+#+...", "...+#+......+#+...", "...+#+......+#+...", "...+#+......+#+...",
        "...+#+....+++#+++.", "...+#+....+#####+.", "..................", "..................", "..................",
    };
    std::vector<std::string> Seen;
    for (int Y = 0; Y < Label.Height(); ++Y) {
        // Any colour other than the two exact ones becomes '+', so the comparison does not depend
        // on the strength of a blend.
        std::string Row;
        for (int X = 0; X < Label.Width(); ++X) {
            const TColor C = Label.Canvas()->Pixels(X, Y);
            Row += C == clYellow ? '#' : C == clBlack ? '.' : '+';
        }
        Seen.push_back(Row);
    }
    // Lists the rows in the form of the table above, so a failure shows the whole picture.
    std::string Picture;
    for (const std::string& Row : Seen)
        Picture += "\n        \"" + Row + "\",";
    // Compares the number and length of the rows too, so a label of another size fails even if its
    // ink is right.
    EXPECT_EQ(Seen, Expected) << "drawn:" << Picture;
}

TEST(Timer, FiresOnTheEventLoopAndSurvivesAThrowingHandler)
{
    std::vector<std::string> Errors;
    SetExceptionHook([&](const std::string& Message) { Errors.push_back(Message); });
    TTimer Timer(nullptr);
    int Ticks = 0;
    Timer.OnTimer = [&](TObject* Sender) {
        // The count goes up before the throw, so only the first tick fails; reaching three proves
        // the timer kept running afterwards.
        EXPECT_EQ(Sender, &Timer);
        if (++Ticks == 1)
            throw Exception("tick failed");
    };
    Timer.SetInterval(10);
    EXPECT_TRUE(WaitUntil([&] { return Ticks >= 3; }, 5000));
    EXPECT_EQ(Errors, std::vector<std::string>{"tick failed"});
    Timer.SetEnabled(false);
    EXPECT_FALSE(Timer.Active());
    // The hook refers to the local Errors and must not outlive it.
    SetExceptionHook(nullptr);
}

TEST(Timer, ZeroAndHugeIntervalsNeverRunAndEqualWritesChangeNothing)
{
    TTimer Timer(nullptr);
    EXPECT_EQ(Timer.Interval(), 1000u);
    EXPECT_TRUE(Timer.Active());
    Timer.SetInterval(0);
    EXPECT_FALSE(Timer.Active());
    // This is 2^32 - 200, which would be -200 if taken as a signed 32-bit number.
    Timer.SetInterval(4294967096u);
    EXPECT_FALSE(Timer.Active());
    // A usable interval starts the timer again without touching Enabled: the earlier values
    // stopped it but did not disable it.
    Timer.SetInterval(500);
    EXPECT_TRUE(Timer.Active());
    Timer.SetEnabled(false);
    // A valid interval alone must not start a timer that is disabled.
    Timer.SetInterval(200);
    EXPECT_FALSE(Timer.Active());
}

TEST(Dispatch, AnEscapingExceptionIsHandledAndReported)
{
    std::string Seen;
    SetExceptionHook([&](const std::string& Message) { Seen = Message; });
    // A click reaches only what the player can see.
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 40, 40);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 20, 20);
    Panel->OnClick = [](TObject*) { throw std::runtime_error("boom"); };
    Form.Show();
    // The handler's exception must not come out of this call; its text arrives at the hook
    // instead, and for a plain std::runtime_error as well.
    SendClick(*Panel, 5, 5);
    EXPECT_EQ(Seen, "boom");
    SetExceptionHook(nullptr);
}

TEST(Forms, ClicksMouseCaptureAndTypedKeysReachTheirHandlers)
{
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 100, 100);
    auto* Box = new TPaintBox(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 20, 20);
    std::vector<std::string> Log;
    // Records the button's number and the position relative to the box: the click at 3,4 is logged
    // as such although the box stands at 10,10 in the form.
    Box->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState, int X, int Y) {
        Log.push_back("down " + std::to_string(static_cast<int>(B)) + " " + std::to_string(X) + "," +
                      std::to_string(Y));
    };
    Box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("up"); };
    Box->OnClick = [&](TObject*) { Log.push_back("click"); };
    // Input reaches a window the player can see.
    Form.Show();
    SendClick(*Box, 3, 4);
    SendMousePress(*Box, TMouseButton::mbLeft, 1, 1);
    // The box still gets its "up" far outside its bounds, because the press captured the mouse.
    SendMouseRelease(*Box, TMouseButton::mbLeft, 50, 50);  // released outside: no click
    SendMousePress(*Box, TMouseButton::mbLeft, 5, 6);
    SendMouseRelease(*Box, TMouseButton::mbLeft, 19, 19);  // dragged off and back inside: a click
    SendMousePress(*Box, TMouseButton::mbRight, 2, 2);
    SendMouseRelease(*Box, TMouseButton::mbRight, 2, 2);  // only the left button clicks
    // Its right column and bottom row are its last: the edges beyond are not.
    SendMousePress(*Box, TMouseButton::mbLeft, 4, 4);
    // The box is 20 wide, so its columns are 0 to 19 and 20 is the first one outside.
    SendMouseRelease(*Box, TMouseButton::mbLeft, 20, 4);
    SendMousePress(*Box, TMouseButton::mbLeft, 4, 4);
    SendMouseRelease(*Box, TMouseButton::mbLeft, 4, 20);
    EXPECT_EQ(Log, (std::vector<std::string>{"down 0 3,4", "up", "click", "down 0 1,1", "up", "down 0 5,6", "up",
                                             "click", "down 1 2,2", "up", "down 0 4,4", "up", "down 0 4,4", "up"}))
        << "a release on the right or bottom edge, outside the control, is no click";

    std::string Typed;
    // With the preview on, the form's own OnKeyPress sees the typed keys.
    Form.SetKeyPreview(true);
    Form.OnKeyPress = [&](TObject*, char& Key) { Typed += Key; };
    for (char K : std::string("4658"))
        SendKey(Form, K);
    EXPECT_EQ(Typed, "4658");
}

// A press hands KeyPress what it types, and a number-row key that types no
// digit its place's digit as well, once; with Ctrl or Alt held a number-row
// key hands no digit at all, not even one it types.
TEST(Keys, NumberRowKeysTypeTheirPlacesDigitUnlessTheyTypeADigit)
{
    // Typed is what the key produces, possibly empty or several characters. Place is 1 to 10 along
    // the number row, with 10 standing for the "0" key; other values are not on the row. Handed is
    // what KeyPress should receive, in order.
    struct Case {
        std::string Typed;
        int Place;
        TShiftState Shift;
        std::string Handed;
    };
    // The a-grave row joins its '0' separately because a hex escape takes in every hex digit that
    // follows it.
    const Case Cases[] = {
        {"4", 4, 0, "4"},  // US and German: the digit itself, once
        {"'", 4, 0, "'4"},  // French, unshifted
        {"4", 4, ssShift, "4"},  // French, shifted
        {"$", 4, ssShift, "$4"},  // US, shifted
        {"\xe0", 10, 0, std::string("\xe0") + '0'},  // the French "0" key: a-grave
        {"&", 1, 0, "&1"},  // the row's ends
        {"5", 3, ssShift, "5"},  // another digit than its place's stays that digit
        {"^'", 4, 0, "^'4"},  // a dead key's accent comes first: still one digit
        {"", 6, 0, "6"},  // types nothing (a dead key)
        {"", 6, ssCtrl, ""},  // the desktop's
        {"4", 4, ssAlt, ""},  // US, German: Alt+4 types "4", which is the desktop's too
        {"6", 6, ssCtrl, ""},
        {"'", 4, ssAlt, "'"},
        {"'", 4, ssCtrl | ssShift, "'"},
        {"{", 4, ssCtrl | ssAlt, "{"},  // AltGr, as Windows and the Qt backend report it
        {"'", 0, 0, "'"},  // not on the row (a keypad or letter key)
        {"'", 11, 0, "'"},
        {"", 0, 0, ""},  // a cursor key
    };
    for (const Case& C : Cases)
        EXPECT_EQ(PressedCharacters(C.Typed, C.Place, C.Shift), C.Handed)
            << "typed \"" << C.Typed << "\" at place " << C.Place << ", shift " << C.Shift;
}

TEST(ShowMessage, IsAModalBoxWithTheTitleAndOneButtonWhileTimersGoOn)
{
    TTimer Ticker(nullptr);
    int Ticks = 0;
    Ticker.SetInterval(10);
    Ticker.OnTimer = [&](TObject*) { ++Ticks; };
    TModalInfo Seen;
    int TicksWhileOpen = 0;
    // Must be running before ShowMessage, which returns only once the box is closed.
    TTimer Closer(nullptr);
    Closer.SetInterval(200);
    Closer.OnTimer = [&](TObject*) {
        // Switched off first, so it fires once and does not try to close a box again.
        Closer.SetEnabled(false);
        Seen = ActiveModal();
        // Taken while the box is still open; ticks that come after it closes would prove nothing.
        TicksWhileOpen = Ticks;
        CloseActiveModal();
    };
    ShowMessage("El juego ha terminado");
    EXPECT_TRUE(Seen.Open);
    EXPECT_EQ(Seen.Caption, Application->Title());
    EXPECT_EQ(Seen.Text, "El juego ha terminado");
    EXPECT_EQ(Seen.Buttons, 1);
    EXPECT_FALSE(Seen.HasIcon);
    EXPECT_GT(TicksWhileOpen, 0);
    EXPECT_FALSE(ActiveModal().Open);
}
