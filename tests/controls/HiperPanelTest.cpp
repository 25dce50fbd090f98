// The rounded bevelled panel: its 261 figures (raised frame, gradient, sunken
// window) for the panel as created and for the main window's panels, the
// derived colours, and painting with values outside the declared ranges.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Figures.h"
#include "HiperPanel.h"

namespace {

// Figure order of one paint: light band, outer shade, 256 gradient steps,
// inner shade, inner light band, window.
constexpr std::size_t OuterLight = 0;
// Later figures cover earlier ones, so a band is the part the next figure leaves free: with a
// border of 4 the outer shade starts at (4,4), and the light band stays visible for 4 pixels on
// the left and top.
constexpr std::size_t OuterShade = 1;
// N runs from 0 to 255 and takes up indices 2 to 257, which is why the inner shade follows at 258.
constexpr std::size_t Gradient(int N) { return static_cast<std::size_t>(2 + N); }
constexpr std::size_t InnerShade = 258;
constexpr std::size_t InnerLight = 259;
constexpr std::size_t Window = 260;
// 2 + 256 + 3 figures. Tests assert this count before they index, since a shorter paint would be
// read past its end.
constexpr std::size_t FiguresPerPaint = 261;

using HiperPanelTest = TControlFixture<THiperPanel>;

// Sets every size property, so a case in a loop inherits no measure from the one before it. B is
// the width of a bevel, AW and AH the frame between the two bevels, and RW and RH size the corner
// ellipse in percent: 10 of a width of 288 gives 28, the fraction dropped.
void Configure(THiperPanel& P, int W, int H, int B, int AW, int AH, int RW, int RH)
{
    P.SetBounds(0, 0, W, H);
    P.SetBorde(static_cast<THiperPanel::TBorde>(B));
    P.SetAnchoInteriorW(static_cast<THiperPanel::TBorde>(AW));
    P.SetAnchoInteriorH(static_cast<THiperPanel::TBorde>(AH));
    P.SetRedondeoWidth(static_cast<THiperPanel::TPorciento>(RW));
    P.SetRedondeoHeight(static_cast<THiperPanel::TPorciento>(RH));
}

}  // namespace

TEST_F(HiperPanelTest, PanelAsCreatedDrawsTheFrameTable)
{
    const std::vector<TFigure> Figures = Record(*Control, [&] { Control->Repaint(); });
    ASSERT_EQ(Figures.size(), FiguresPerPaint) << "filled rounded rectangles only, no caption";
    const std::vector<TFigure> Shapes = OfKind(Figures, TFigureKind::RoundRect);
    ASSERT_EQ(Shapes.size(), FiguresPerPaint);

    const TColor Light = RGB(127, 127, 191);
    const TColor Shade = RGB(0, 0, 64);
    ExpectFigure(Shapes[OuterLight], {"outer light band", Rect(0, 0, 200, 300), 20, 30, Light});
    // The ellipse follows this figure's own size, not the panel's: 10 percent of 196 x 296 is cut
    // to 19 x 29.
    ExpectFigure(Shapes[OuterShade], {"outer shade", Rect(4, 4, 200, 300), 19, 29, Shade});
    ExpectFigure(Shapes[Gradient(0)], {"n = 0", Rect(4, 4, 196, 296), 19, 29, RGB(0, 0, 128)});
    ExpectFigure(Shapes[Gradient(1)], {"n = 1", Rect(4, 4, 195, 295), 19, 29, RGB(1, 1, 128)});
    // The right and bottom edges close in three times as fast as the left and top. Halfway, the
    // left edge has moved 24 of 48 pixels and the right edge 72 of 144, from 4 and 196 to 28 and
    // 124, so the light spot ends a quarter of the way in.
    ExpectFigure(Shapes[Gradient(128)], {"n = 128", Rect(28, 40, 124, 186), 9, 14, RGB(128, 128, 192)});
    ExpectFigure(Shapes[Gradient(254)], {"n = 254", Rect(51, 76, 53, 78), 0, 0, RGB(254, 254, 255)});
    ExpectFigure(Shapes[Gradient(255)], {"n = 255", Rect(51, 76, 52, 77), 0, 0, clWhite});
    // Inset by border plus frame, 4 + 30 = 34. Its 132 x 232 size sets the ellipse of 13 x 23,
    // which the two smaller figures after it keep: the window, 124 wide, would give 12 by itself.
    ExpectFigure(Shapes[InnerShade], {"inner shade", Rect(34, 34, 166, 266), 13, 23, Shade});
    ExpectFigure(Shapes[InnerLight], {"inner light band", Rect(38, 38, 166, 266), 13, 23, Light});
    ExpectFigure(Shapes[Window], {"window", Rect(38, 38, 162, 262), 13, 23, clWhite});
}

TEST_F(HiperPanelTest, TheMainWindowsPanels)
{
    struct TCase {
        const char* What;
        int W, H, B, AW, AH;
        int OuterW, OuterH;
        TRect Window;
        int WindowW, WindowH;
    };
    // The window is inset by the frame and both bevels: 4 + 30 + 4 = 38 and 4 + 40 + 4 = 48 in the
    // first case. Its ellipse again comes from the inner shade, 220 x 286 there, hence 22 x 28.
    const TCase Cases[] = {
        {"frame around the well", 288, 374, 4, 30, 40, 28, 37, Rect(38, 48, 250, 326), 22, 28},
        {"side box", 104, 99, 4, 10, 10, 10, 9, Rect(18, 18, 86, 81), 7, 7},
        {"score box", 145, 99, 4, 10, 10, 14, 9, Rect(18, 18, 127, 81), 11, 7},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Configure(*Control, Case.W, Case.H, Case.B, Case.AW, Case.AH, 10, 10);
        Control->SetColorFondo(clBlack);
        const std::vector<TFigure> Shapes = RoundRectsOf(*Control);
        ASSERT_EQ(Shapes.size(), FiguresPerPaint);
        EXPECT_EQ(Shapes[OuterLight].Rect, Rect(0, 0, Case.W, Case.H));
        EXPECT_EQ(Shapes[OuterLight].EllipseW, Case.OuterW);
        EXPECT_EQ(Shapes[OuterLight].EllipseH, Case.OuterH);
        ExpectFigure(Shapes[Window], {"window", Case.Window, Case.WindowW, Case.WindowH, clBlack});
    }
}

TEST_F(HiperPanelTest, DerivedColours)
{
    struct TCase {
        const char* What;
        TColor Borde, Luz;
        TColor Light, Outer, Inner;
        TColor Step0, Step128, Step255;
    };
    // The light band lies halfway between the base and white, whatever ColorLuz is: purple to aqua
    // expects red (64 + 255) / 2 = 159, where mixing with aqua would give 32. Only the gradient
    // runs to ColorLuz, by n / 255 and rounded, so step 255 reaches it exactly.
    const TCase Cases[] = {
        {"navy to white", 0x800000, 0xFFFFFF, RGB(127, 127, 191), RGB(0, 0, 64), RGB(0, 0, 64), RGB(0, 0, 128),
         RGB(128, 128, 192), RGB(255, 255, 255)},
        {"purple to aqua", 0x400040, clAqua, RGB(159, 127, 159), RGB(32, 0, 32), RGB(32, 0, 32), RGB(64, 0, 64),
         RGB(32, 128, 160), RGB(0, 255, 255)},
        // Odd channels: the two shades differ by one.
        {"red", clRed, clWhite, RGB(255, 127, 127), RGB(128, 0, 0), RGB(127, 0, 0), RGB(255, 0, 0), RGB(255, 128, 128),
         clWhite},
        // System colours are resolved before they are split.
        {"button shadow to highlight", clBtnShadow, clBtnHighlight, RGB(191, 191, 191), RGB(64, 64, 64),
         RGB(64, 64, 64), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Control->SetColorBorde(Case.Borde);
        Control->SetColorLuz(Case.Luz);
        const std::vector<TFigure> Shapes = RoundRectsOf(*Control);
        ASSERT_EQ(Shapes.size(), FiguresPerPaint);
        EXPECT_EQ(THex{Shapes[OuterLight].BrushColor}, THex{Case.Light});
        EXPECT_EQ(THex{Shapes[InnerLight].BrushColor}, THex{Case.Light});
        // The outer shade takes the larger half of an odd channel and the inner shade the smaller,
        // 128 and 127 for 255.
        EXPECT_EQ(THex{Shapes[OuterShade].BrushColor}, THex{Case.Outer});
        EXPECT_EQ(THex{Shapes[InnerShade].BrushColor}, THex{Case.Inner});
        EXPECT_EQ(THex{Shapes[Gradient(0)].BrushColor}, THex{Case.Step0});
        EXPECT_EQ(THex{Shapes[Gradient(128)].BrushColor}, THex{Case.Step128});
        EXPECT_EQ(THex{Shapes[Gradient(255)].BrushColor}, THex{Case.Step255});
    }
}

TEST_F(HiperPanelTest, EqualBaseAndLightGiveAFlatGradient)
{
    Control->SetColorBorde(clTeal);
    Control->SetColorLuz(clTeal);
    const std::vector<TFigure> Shapes = RoundRectsOf(*Control);
    ASSERT_EQ(Shapes.size(), FiguresPerPaint);
    // With equal ends, each mix has to give back the very same colour; rounding that drifted by
    // one at some step would show here.
    for (int N = 0; N < 256; ++N)
        ASSERT_EQ(THex{Shapes[Gradient(N)].BrushColor}, THex{clTeal}) << "n = " << N;
}

TEST_F(HiperPanelTest, WindowColourGoesToTheBrushUnresolved)
{
    Control->SetColorFondo(clBtnFace);
    const std::vector<TFigure> Shapes = RoundRectsOf(*Control);
    ASSERT_EQ(Shapes.size(), FiguresPerPaint);
    // The recorded brush keeps the system colour as it was set, while the pixel below, inside the
    // window, holds the colour it resolves to.
    EXPECT_EQ(THex{Shapes[Window].BrushColor}, THex{clBtnFace});
    EXPECT_EQ(THex{Control->Canvas()->Pixels(100, 150)}, THex{ColorToRGB(clBtnFace)});
}

TEST_F(HiperPanelTest, PaintsRaisedFrameAndSunkenWindowOnTheSurface)
{
    Control->SetColorBorde(0x400040);
    Control->SetColorFondo(clBlack);
    // The pixels are read without a Repaint, so the surface has to be up to date once the setters
    // return.
    const TCanvas& C = *Control->Canvas();
    struct TProbe {
        const char* What;
        int X, Y;
        TColor Expected;
    };
    // Row 150 is half the height, clear of the rounded corners. Column 195 belongs to gradient
    // step 0 alone, because step 1 already ends there, so it shows the pure base colour.
    const TProbe Probes[] = {
        {"corner outside the frame: the panel's own fill", 0, 0, ColorToRGB(clBtnFace)},
        {"light band on the left", 1, 150, RGB(159, 127, 159)},
        {"outer shade on the right", 198, 150, RGB(32, 0, 32)},
        {"rim of the gradient on the right", 195, 150, RGB(64, 0, 64)},
        {"inner shade on the left of the window", 35, 150, RGB(32, 0, 32)},
        {"inner light band on the right of the window", 163, 150, RGB(159, 127, 159)},
        {"window", 100, 150, clBlack},
    };
    for (const TProbe& P : Probes)
        EXPECT_EQ(THex{C.Pixels(P.X, P.Y)}, THex{P.Expected}) << P.What;
}

TEST_F(HiperPanelTest, BorderZeroLeavesNoBevelBand)
{
    Control->SetBorde(0);
    const std::vector<TFigure> Shapes = RoundRectsOf(*Control);
    ASSERT_EQ(Shapes.size(), FiguresPerPaint);
    // Without a border the insets that make the bands are zero, so each of these figures covers
    // the one before it exactly. They are still drawn, which keeps the count and the indices
    // unchanged.
    ExpectSameShape(Shapes[OuterShade], Shapes[OuterLight]);
    ExpectSameShape(Shapes[Gradient(0)], Shapes[OuterLight]);
    EXPECT_EQ(Shapes[Gradient(0)].Rect, Rect(0, 0, 200, 300));
    ExpectSameShape(Shapes[InnerLight], Shapes[InnerShade]);
    ExpectSameShape(Shapes[Window], Shapes[InnerShade]);
    EXPECT_EQ(Shapes[Window].Rect, Rect(30, 30, 170, 270));
}

TEST_F(HiperPanelTest, ZeroRoundingGivesSquareCorners)
{
    Control->SetRedondeoWidth(0);
    Control->SetRedondeoHeight(0);
    for (const TFigure& F : RoundRectsOf(*Control)) {
        ASSERT_EQ(F.EllipseW, 0);
        ASSERT_EQ(F.EllipseH, 0);
    }
    // The light band now reaches the corner pixel, where a rounded frame leaves the panel's own
    // fill.
    EXPECT_EQ(THex{Control->Canvas()->Pixels(0, 0)}, THex{RGB(127, 127, 191)});
}

TEST_F(HiperPanelTest, ACaptionIsNeverDrawn)
{
    Control->SetCaption("Galdrix");
    const std::vector<TFigure> Figures = Record(*Control, [&] { Control->Repaint(); });
    // Figures of all kinds are counted here, so an extra one fails even if it is not text.
    EXPECT_EQ(Figures.size(), FiguresPerPaint);
    EXPECT_TRUE(OfKind(Figures, TFigureKind::Text).empty());
}
