// The gradient button: its figures as drawn (bevel rings, the 256-step body,
// the caption), the hover and press looks, and painting with values outside
// the declared ranges.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Figures.h"
#include "HiperBoton.h"
#include "TestSupport.h"

namespace {

constexpr TColor Grey(int N) { return RGB(N, N, N); }

// Figure order of one paint with AnchoBorde B: B outer rings, B inner rings,
// then the 256 body steps.
constexpr std::size_t BodyStep(int B, int I) { return static_cast<std::size_t>(2 * B + I); }

using HiperBotonTest = TControlFixture<THiperBoton>;

std::vector<TFigure> BodyOf(THiperBoton& Boton) { return RoundRectsOf(Boton); }

// Light spot of the default button: released a quarter of the way in, pressed
// in the centre.
const TExpectedFigure ReleasedSpot{"released step 255", Rect(21, 11, 22, 12), 0, 0, clWhite};
const TExpectedFigure PressedSpot{"pressed step 255", Rect(39, 19, 40, 20), 0, 0, clWhite};

}  // namespace

// The defaults every decorated control starts with are checked with the
// panel's (DecoratedControlsTest.cpp); these are the button's own.
TEST_F(HiperBotonTest, ItsCaptionIsItsOwnAndADesignedButtonNamesItself)
{
    Control->SetCaption("Jugar");
    EXPECT_EQ(Control->Caption(), "Jugar");
    EXPECT_EQ(static_cast<const TControl&>(*Control).Caption(), "") << "the button's caption is its own";

    // Created on a form in a designer, the button names itself.
    TComponent Designer(nullptr);
    Designer.SetDesigning(true);
    const THiperBoton* Designed = new THiperBoton(&Designer);
    EXPECT_EQ(Designed->Caption(), "HiperBoton");
}

TEST_F(HiperBotonTest, DefaultButtonDrawsSunkenBevelAndReleasedBody)
{
    const std::vector<TFigure> Figures = Record(*Control, [&] { Control->Repaint(); });
    const std::vector<TFigure> Shapes = OfKind(Figures, TFigureKind::RoundRect);
    ASSERT_EQ(Shapes.size(), 4u + 4u + 256u);
    ASSERT_EQ(OfKind(Figures, TFigureKind::Text).size(), 1u);

    const std::vector<TExpectedFigure> Rings{
        {"outer ring 0", Rect(0, 0, 80, 40), 80, 40, Grey(128)},
        {"outer ring 1", Rect(1, 1, 79, 39), 79, 39, Grey(85)},
        {"outer ring 2", Rect(2, 2, 78, 38), 78, 38, Grey(43)},
        {"outer ring 3", Rect(3, 3, 77, 37), 77, 37, Grey(0)},
        {"inner ring 0", Rect(7, 7, 80, 40), 76, 36, Grey(255)},
        {"inner ring 1", Rect(6, 6, 79, 39), 75, 35, Grey(170)},
        {"inner ring 2", Rect(5, 5, 78, 38), 74, 34, Grey(85)},
        {"inner ring 3", Rect(4, 4, 77, 37), 73, 33, Grey(0)},
    };
    for (std::size_t K = 0; K < Rings.size(); ++K)
        ExpectFigure(Shapes[K], Rings[K]);

    ExpectFigure(Shapes[BodyStep(4, 0)], {"body step 0", Rect(4, 4, 76, 36), 72, 32, RGB(0, 0, 128)});
    ExpectFigure(Shapes[BodyStep(4, 1)], {"body step 1", Rect(4, 4, 75, 35), 71, 31, RGB(1, 1, 128)});
    ExpectFigure(Shapes[BodyStep(4, 128)], {"body step 128", Rect(13, 8, 49, 24), 36, 16, RGB(128, 128, 192)});
    ExpectFigure(Shapes[BodyStep(4, 255)], ReleasedSpot);
}

TEST_F(HiperBotonTest, PressMovesTheLightSpotToTheCentreForOnePaintOnly)
{
    const std::vector<TFigure> Pressed = OfKind(
        Record(*Control, [&] { Control->MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10); }), TFigureKind::RoundRect);
    ASSERT_EQ(Pressed.size(), 264u);
    ExpectFigure(Pressed[0], {"outer ring 0", Rect(0, 0, 80, 40), 80, 40, Grey(128)});
    ExpectFigure(Pressed[BodyStep(4, 0)], {"body step 0", Rect(4, 4, 76, 36), 72, 32, RGB(0, 0, 128)});
    ExpectFigure(Pressed[BodyStep(4, 128)], {"pressed step 128", Rect(22, 12, 58, 28), 36, 16, RGB(128, 128, 192)});
    ExpectFigure(Pressed[BodyStep(4, 255)], PressedSpot);

    // Still held: any further paint shows the released look.
    const std::vector<TFigure> Held = BodyOf(*Control);
    ASSERT_EQ(Held.size(), 264u);
    ExpectFigure(Held[BodyStep(4, 255)], ReleasedSpot);
}

TEST_F(HiperBotonTest, BorderOfZeroAndOneRing)
{
    Control->SetAnchoBorde(0);
    Control->SetBounds(0, 0, 288, 31);
    Control->SetRedondeoWidth(25);
    std::vector<TFigure> Shapes = BodyOf(*Control);
    ASSERT_EQ(Shapes.size(), 256u);
    ExpectFigure(Shapes[0], {"no border, step 0", Rect(0, 0, 288, 31), 72, 31, RGB(0, 0, 128)});

    Control->SetBounds(0, 0, 80, 40);
    Control->SetRedondeoWidth(100);
    Control->SetAnchoBorde(1);
    Shapes = BodyOf(*Control);
    ASSERT_EQ(Shapes.size(), 258u);
    ExpectFigure(Shapes[0], {"single outer ring", Rect(0, 0, 80, 40), 80, 40, ColorToRGB(clBtnShadow)});
    ExpectFigure(Shapes[1], {"single inner ring", Rect(1, 1, 80, 40), 79, 39, ColorToRGB(clBtnHighlight)});
    ExpectFigure(Shapes[BodyStep(1, 0)], {"body from (1,1)", Rect(1, 1, 79, 39), 78, 38, RGB(0, 0, 128)});
}

TEST_F(HiperBotonTest, CaptionIsCentredWithinTheBorder)
{
    const std::string Text = "Jugar";
    Control->Font().SetName("Verdana");
    Control->Font().SetHeight(-13);
    Control->Font().SetBold(true);
    Control->SetCaption(Text);
    TCanvas& C = *Control->Canvas();
    C.Font().Assign(Control->Font());
    const int TW = C.TextWidth(Text);
    const int TH = C.TextHeight(Text);
    ASSERT_GT(TW, 0);
    ASSERT_GT(TH, 0);

    struct TCase {
        const char* What;
        int Border;
        int ExtraW;  // control size minus the text's extent
        int ExtraH;
        TPoint Expected;
    };
    const TCase Cases[] = {
        // An 80 x 40 button with a 31 x 13 text.
        {"room 49 x 27, border 4", 4, 49, 27, {24, 13}},
        // 5 pixels narrower than the text inside the border: B + Trunc(-2.5).
        {"text overhangs by 5", 4, 3, 3, {2, 2}},
        {"no border, odd room", 0, 9, 7, {4, 3}},
        {"no border, overhang by 5", 0, -5, -5, {-2, -2}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Control->SetAnchoBorde(static_cast<THiperBoton::TBorde>(Case.Border));
        Control->SetBounds(0, 0, TW + Case.ExtraW, TH + Case.ExtraH);
        const std::vector<TFigure> Texts = OfKind(Record(*Control, [&] { Control->Repaint(); }), TFigureKind::Text);
        ASSERT_EQ(Texts.size(), 1u);
        EXPECT_EQ(Texts[0].Text, Text);
        EXPECT_EQ((TPoint{Texts[0].Rect.Left, Texts[0].Rect.Top}), Case.Expected);
    }

    // Pressing does not move the caption.
    const std::vector<TFigure> Pressed =
        OfKind(Record(*Control, [&] { Control->MouseDown(TMouseButton::mbLeft, ssLeft, 1, 1); }), TFigureKind::Text);
    ASSERT_EQ(Pressed.size(), 1u);
    EXPECT_EQ((TPoint{Pressed[0].Rect.Left, Pressed[0].Rect.Top}), (TPoint{-2, -2}));
}

TEST_F(HiperBotonTest, PaintsTheSunkenBevelOnTheSurface)
{
    Control->Repaint();
    const TCanvas& C = *Control->Canvas();
    EXPECT_EQ(THex{C.Pixels(21, 11)}, THex{clWhite}) << "the light spot";
    // Outside the rounded shape nothing is drawn: the parent shows there.
    EXPECT_EQ(THex{C.Pixels(0, 0)}, THex{clNone});

    // With square corners every band is straight. Middle row: shadow
    // darkening inwards on the left, highlight darkening inwards on the right.
    Control->SetRedondeoWidth(0);
    Control->SetRedondeoHeight(0);
    const TColor Left[] = {Grey(128), Grey(85), Grey(43), Grey(0)};
    for (int X = 0; X < 4; ++X)
        EXPECT_EQ(THex{C.Pixels(X, 20)}, THex{Left[X]}) << "x " << X;
    const TColor Right[] = {Grey(0), Grey(85), Grey(170), Grey(255)};
    for (int X = 76; X < 80; ++X)
        EXPECT_EQ(THex{C.Pixels(X, 20)}, THex{Right[X - 76]}) << "x " << X;
    EXPECT_EQ(THex{C.Pixels(0, 0)}, THex{Grey(128)});
}

// Pixels of the caption in exactly one colour: the text is drawn in
// ColorOver or ColorNotOver, which no blend of the body can produce here.
class HiperBotonCaptionColourTest : public HiperBotonTest {
protected:
    HiperBotonCaptionColourTest()
    {
        Control->Font().SetHeight(-13);
        Control->Font().SetBold(true);
        Control->SetCaption("HIH");
        Control->SetColorOver(clRed);
        Control->SetColorNotOver(clLime);
    }

    int Count(TColor Colour) const
    {
        int N = 0;
        for (int Y = 0; Y < Control->Height(); ++Y)
            for (int X = 0; X < Control->Width(); ++X)
                N += Control->Canvas()->Pixels(X, Y) == Colour;
        return N;
    }
};

TEST_F(HiperBotonCaptionColourTest, CaptionColourFollowsTheHoverState)
{
    Control->Repaint();
    EXPECT_GT(Count(clLime), 0);
    EXPECT_EQ(Count(clRed), 0);

    Control->CMMouseEnter();
    EXPECT_GT(Count(clRed), 0);
    EXPECT_EQ(Count(clLime), 0);

    // A new ColorDesde shows at once, but the hover state and its caption stay.
    Control->SetColorDesde(clMaroon);
    EXPECT_GT(Count(clRed), 0);
    EXPECT_EQ(Count(clLime), 0);

    Control->CMMouseLeave();
    EXPECT_GT(Count(clLime), 0);
    EXPECT_EQ(Count(clRed), 0);

    Control->SetCambioAlPasar(false);
    Control->CMMouseEnter();
    EXPECT_GT(Count(clLime), 0);
    EXPECT_EQ(Count(clRed), 0);
}

TEST_F(HiperBotonTest, HoverStartsTheBodyAtColorMouseEncima)
{
    const auto StartColour = [&](const std::vector<TFigure>& Shapes) {
        return Shapes.size() == 264u ? THex{Shapes[BodyStep(4, 0)].BrushColor} : THex{clNone};
    };
    const auto Enter = [&] {
        return OfKind(Record(*Control, [&] { Control->CMMouseEnter(); }), TFigureKind::RoundRect);
    };
    const auto Leave = [&] {
        return OfKind(Record(*Control, [&] { Control->CMMouseLeave(); }), TFigureKind::RoundRect);
    };

    EXPECT_EQ(StartColour(Enter()), THex{clTeal});
    EXPECT_TRUE(Enter().empty()) << "a second entry without a leave changes nothing";

    // Taken up at the next entry only.
    Control->SetColorMouseEncima(clPurple);
    EXPECT_EQ(StartColour(BodyOf(*Control)), THex{clTeal});
    EXPECT_EQ(StartColour(Leave()), THex{clNavy});
    EXPECT_TRUE(Leave().empty());
    EXPECT_EQ(StartColour(Enter()), THex{clPurple});

    // ColorDesde replaces the hover colour at once, and a leave keeps it.
    Control->SetColorDesde(clMaroon);
    EXPECT_EQ(StartColour(BodyOf(*Control)), THex{clMaroon});
    EXPECT_EQ(StartColour(Leave()), THex{clMaroon});
}

TEST_F(HiperBotonTest, CambioAlPasarOffFreezesTheHoverState)
{
    Control->SetCambioAlPasar(false);
    EXPECT_TRUE(Record(*Control, [&] { Control->CMMouseEnter(); }).empty());
    EXPECT_EQ(THex{BodyOf(*Control)[BodyStep(4, 0)].BrushColor}, THex{clNavy});

    // Switched off while hovered, the hover look stays until a leave with it on.
    Control->SetCambioAlPasar(true);
    Control->CMMouseEnter();
    Control->SetCambioAlPasar(false);
    EXPECT_TRUE(Record(*Control, [&] { Control->CMMouseLeave(); }).empty());
    EXPECT_EQ(THex{BodyOf(*Control)[BodyStep(4, 0)].BrushColor}, THex{clTeal});
    Control->SetCambioAlPasar(true);
    Control->CMMouseLeave();
    EXPECT_EQ(THex{BodyOf(*Control)[BodyStep(4, 0)].BrushColor}, THex{clNavy});
}

TEST_F(HiperBotonTest, PressAndReleaseRepaintBeforeTheirEvents)
{
    // What the canvas drew up to the moment each event is raised.
    std::vector<TFigure> AtDown;
    std::vector<TFigure> AtUp;
    std::vector<TMouseButton> Downs;
    Control->OnMouseDown = [&](TObject* Sender, TMouseButton Button, TShiftState, int, int) {
        EXPECT_EQ(Sender, Control);
        Downs.push_back(Button);
        AtDown = OfKind(TakeFigures(*Control->Canvas()), TFigureKind::RoundRect);
    };
    Control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
        AtUp = OfKind(TakeFigures(*Control->Canvas()), TFigureKind::RoundRect);
    };

    for (const TMouseButton Button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        SCOPED_TRACE(static_cast<int>(Button));
        AtDown.clear();
        AtUp.clear();
        StartRecording(*Control->Canvas());
        Control->MouseDown(Button, 0, 40, 20);
        ASSERT_EQ(AtDown.size(), 264u);
        ExpectFigure(AtDown[BodyStep(4, 255)], PressedSpot);

        StartRecording(*Control->Canvas());
        Control->MouseUp(Button, 0, 40, 20);
        ASSERT_EQ(AtUp.size(), 264u);
        ExpectFigure(AtUp[BodyStep(4, 255)], ReleasedSpot);
    }
    EXPECT_EQ(Downs.size(), 3u);
}

TEST_F(HiperBotonTest, CambioAlClickearOffRaisesEventsWithoutRepainting)
{
    Control->SetCambioAlClickear(false);
    int Downs = 0;
    int Ups = 0;
    Control->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        ++Downs;
        EXPECT_EQ(Button, TMouseButton::mbRight);
        EXPECT_EQ((TPoint{X, Y}), (TPoint{5, 6}));
    };
    Control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Ups; };

    EXPECT_TRUE(Record(*Control, [&] { Control->MouseDown(TMouseButton::mbRight, ssRight, 5, 6); }).empty());
    EXPECT_TRUE(Record(*Control, [&] { Control->MouseUp(TMouseButton::mbRight, 0, 5, 6); }).empty());
    EXPECT_EQ(Downs, 1);
    EXPECT_EQ(Ups, 1);
    // A press never shows while the pressed look is off.
    Control->MouseDown(TMouseButton::mbRight, ssRight, 5, 6);
    ExpectFigure(BodyOf(*Control)[BodyStep(4, 255)], ReleasedSpot);
}

TEST_F(HiperBotonTest, PointerThroughTheEventPath)
{
    std::vector<TFigure> AtDown;
    int Clicks = 0;
    Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        AtDown = OfKind(TakeFigures(*Control->Canvas()), TFigureKind::RoundRect);
    };
    Control->OnClick = [&](TObject*) { ++Clicks; };

    std::vector<TFigure> Shapes = OfKind(Record(*Control, [&] { SendMouseEnter(*Control); }), TFigureKind::RoundRect);
    ASSERT_EQ(Shapes.size(), 264u);
    EXPECT_EQ(THex{Shapes[BodyStep(4, 0)].BrushColor}, THex{clTeal});

    StartRecording(*Control->Canvas());
    SendMousePress(*Control, TMouseButton::mbLeft, 40, 20);
    ASSERT_EQ(AtDown.size(), 264u);
    ExpectFigure(AtDown[BodyStep(4, 255)], PressedSpot);
    EXPECT_EQ(THex{AtDown[BodyStep(4, 0)].BrushColor}, THex{clTeal});

    Shapes = OfKind(Record(*Control, [&] { SendMouseRelease(*Control, TMouseButton::mbLeft, 40, 20); }),
                    TFigureKind::RoundRect);
    ASSERT_EQ(Shapes.size(), 264u);
    ExpectFigure(Shapes[BodyStep(4, 255)], ReleasedSpot);
    EXPECT_EQ(Clicks, 1);

    Shapes = OfKind(Record(*Control, [&] { SendMouseLeave(*Control); }), TFigureKind::RoundRect);
    ASSERT_EQ(Shapes.size(), 264u);
    EXPECT_EQ(THex{Shapes[BodyStep(4, 0)].BrushColor}, THex{clNavy});
}

// A press that comes while loading shows in the first paint after it, and
// only there.
TEST_F(HiperBotonTest, APressWhileLoadingWaitsForTheFirstPaint)
{
    Control->BeginLoading();
    const std::vector<TFigure> WhileLoading = Record(*Control, [&] {
        Control->MouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
        Control->Paint();
    });
    EXPECT_TRUE(WhileLoading.empty());

    const std::vector<TFigure> Loaded =
        OfKind(Record(*Control, [&] { Control->EndLoading(); }), TFigureKind::RoundRect);
    ASSERT_EQ(Loaded.size(), 264u);
    ExpectFigure(Loaded[BodyStep(4, 255)], PressedSpot);
    ExpectFigure(BodyOf(*Control)[BodyStep(4, 255)], ReleasedSpot);
}
