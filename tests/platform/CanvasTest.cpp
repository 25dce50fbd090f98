#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "Forms.h"
#include "Graphics.h"
#include "Surface.h"
#include "TestSupport.h"

TEST(Canvas, FillRectExcludesRightColumnAndBottomRow)
{
    TBitmap Bmp(10, 10);
    TCanvas& C = Bmp.Canvas();
    C.Brush().Color = clRed;
    C.FillRect(Rect(2, 3, 5, 7));
    for (int Y = 0; Y < 10; ++Y)
        for (int X = 0; X < 10; ++X)
            EXPECT_EQ(C.Pixels(X, Y), (X >= 2 && X < 5 && Y >= 3 && Y < 7) ? clRed : clNone) << X << "," << Y;
}

TEST(Canvas, FillRectOverTheWholeSurfaceIsAClearing)
{
    // A rectangle that covers everything leaves a surface of one colour
    // without an image (an idle window's empty well holds none); one that
    // misses a row gives it one; on an image it is written like any other.
    TSurface S(6, 4, 2);
    TCanvas C(S);
    C.Brush().Color = clBlack;
    C.FillRect(Rect(-3, 0, 9, 4));
    EXPECT_FALSE(S.HasPixels());
    EXPECT_EQ(C.Pixels(5, 3), clBlack);
    EXPECT_TRUE(S.IsOpaque());
    C.FillRect(Rect(0, 0, 6, 3));
    EXPECT_FALSE(S.HasPixels()) << "its own colour changes nothing";
    C.Brush().Color = clRed;
    C.FillRect(Rect(0, 1, 6, 4));
    ASSERT_TRUE(S.HasPixels());
    EXPECT_EQ(C.Pixels(2, 0), clBlack);
    EXPECT_EQ(C.Pixels(2, 1), clRed);
    C.Brush().Color = clLime;
    C.FillRect(Rect(0, 0, 6, 4));
    for (int Y = 0; Y < S.DeviceHeight(); ++Y)
        for (int X = 0; X < S.DeviceWidth(); ++X)
            ASSERT_EQ(S.Bits()[static_cast<std::size_t>(Y) * S.DeviceWidth() + X], PixelRGB(0, 255, 0))
                << X << "," << Y;
}

TEST(Canvas, LinesLeaveOutTheEndPointAndClip)
{
    TBitmap Bmp(8, 8);
    TCanvas& C = Bmp.Canvas();
    C.Pen().Color = clLime;
    C.MoveTo(0, 2);
    C.LineTo(5, 2);
    EXPECT_EQ(C.Pixels(0, 2), clLime);
    EXPECT_EQ(C.Pixels(4, 2), clLime);
    EXPECT_EQ(C.Pixels(5, 2), clNone);
    C.MoveTo(6, -5);
    C.LineTo(6, 20);  // runs off both edges
    EXPECT_EQ(C.Pixels(6, 0), clLime);
    EXPECT_EQ(C.Pixels(6, 7), clLime);
    C.SetPixel(100, 100, clRed);  // outside: ignored
    EXPECT_EQ(C.Pixels(100, 100), clNone);
    EXPECT_EQ(C.Pixels(-1, 0), clNone);
}

TEST(Canvas, RoundRectIsSymmetricAndKeepsInsideItsBounds)
{
    TBitmap Bmp(40, 30);
    TCanvas& C = Bmp.Canvas();
    C.Pen().Style = TPenStyle::psClear;
    C.Brush().Color = clBlue;
    C.RoundRect(2, 3, 32, 23, 12, 10);
    int Filled = 0;
    for (int Y = 0; Y < 30; ++Y) {
        for (int X = 0; X < 40; ++X) {
            const bool In = C.Pixels(X, Y) == clBlue;
            Filled += In;
            if (In) {
                EXPECT_TRUE(X >= 2 && X < 32 && Y >= 3 && Y < 23) << X << "," << Y;
                // Mirror images across both centre lines are filled too.
                EXPECT_EQ(C.Pixels(2 + 31 - X, Y), clBlue) << X << "," << Y;
                EXPECT_EQ(C.Pixels(X, 3 + 22 - Y), clBlue) << X << "," << Y;
            }
        }
    }
    // Corners are cut, the middle rows and columns run edge to edge.
    EXPECT_EQ(C.Pixels(2, 3), clNone);
    EXPECT_EQ(C.Pixels(31, 22), clNone);
    EXPECT_EQ(C.Pixels(2, 13), clBlue);
    EXPECT_EQ(C.Pixels(17, 3), clBlue);
    EXPECT_LT(Filled, 30 * 20);
    EXPECT_GT(Filled, 30 * 20 - 4 * 36);
}

TEST(Canvas, RoundRectDegenerateCases)
{
    // Zero ellipse: square corners. Ellipse larger than the box: cut to it.
    // Inverted or empty boxes draw nothing odd and never leave the surface.
    const auto Count = [](int X1, int Y1, int X2, int Y2, int W, int H) {
        TBitmap Bmp(20, 20);
        Bmp.Canvas().Pen().Style = TPenStyle::psClear;
        Bmp.Canvas().Brush().Color = clRed;
        Bmp.Canvas().RoundRect(X1, Y1, X2, Y2, W, H);
        int N = 0;
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 20; ++X)
                N += Bmp.Canvas().Pixels(X, Y) == clRed;
        return N;
    };
    EXPECT_EQ(Count(0, 0, 10, 5, 0, 0), 50);
    EXPECT_EQ(Count(0, 0, 10, 10, 1000, 1000), Count(0, 0, 10, 10, 10, 10));
    EXPECT_EQ(Count(3, 3, 3, 9, 2, 2), 0);
    EXPECT_EQ(Count(5, 5, 6, 6, 0, 0), 1);
    EXPECT_EQ(Count(-100, -100, 300, 300, 50, 50), 400);
}

TEST(Canvas, RecordsFiguresWithTheirBrushColour)
{
    TBitmap Bmp(20, 20);
    TCanvas& C = Bmp.Canvas();
    C.Brush().Color = clBtnFace;
    C.FillRect(Rect(0, 0, 1, 1));  // before recording: not kept
    StartRecording(C);
    C.RoundRect(1, 2, 18, 19, 5, 6);
    C.Brush().Color = clAqua;
    C.FillRect(Rect(3, 4, 5, 6));
    const auto Figures = TakeFigures(C);
    ASSERT_EQ(Figures.size(), 2u);
    EXPECT_EQ(Figures[0].Kind, TFigureKind::RoundRect);
    EXPECT_EQ(Figures[0].Rect, Rect(1, 2, 18, 19));
    EXPECT_EQ(Figures[0].EllipseW, 5);
    EXPECT_EQ(Figures[0].EllipseH, 6);
    EXPECT_EQ(Figures[0].BrushColor, clBtnFace);
    EXPECT_EQ(Figures[1].Kind, TFigureKind::FillRect);
    EXPECT_EQ(Figures[1].BrushColor, clAqua);
    C.FillRect(Rect(0, 0, 2, 2));
    EXPECT_TRUE(TakeFigures(C).empty());
    // System colours are resolved when drawn.
    EXPECT_EQ(C.Pixels(2, 10), RGB(192, 192, 192));
}

// Figures drawn together must leave exactly what drawing them one by one
// leaves: pixels (transparency included), recorded figures and brush colour.
TEST(Canvas, RoundRectsDrawLikeOneRoundRectAfterAnother)
{
    struct TCase {
        const char* Name;
        std::vector<TRoundRectFigure> Figures;
    };
    std::vector<TCase> Cases;
    // A gradient closing in on a point, the decorated controls' body.
    std::vector<TRoundRectFigure> Gradient;
    for (int N = 0; N < 256; ++N)
        Gradient.push_back({2 + N * 36 / 1024, 3 + N * 26 / 1024, 2 + 36 * (1024 - 3 * N) / 1024,
                            3 + 26 * (1024 - 3 * N) / 1024, 36 * (256 - N) * 30 / 25600, 26 * (256 - N) * 30 / 25600,
                            RGB(N, 255 - N, N / 2)});
    Cases.push_back({"gradient", Gradient});
    // Side by side with a gap between, so a row is covered in two pieces that
    // a later, wider figure must fill between and around.
    Cases.push_back({"gap",
                     {{0, 0, 40, 30, 0, 0, clNavy},
                      {2, 2, 10, 20, 4, 4, clRed},
                      {20, 2, 30, 20, 4, 4, clLime},
                      {5, 5, 25, 9, 0, 0, clYellow},
                      {1, 1, 9, 9, 2, 2, clAqua}}});
    Cases.push_back({"inverted, off the surface, empty",
                     {{30, 25, 5, 2, 12, 8, clRed},
                      {-50, -40, 100, 90, 60, 60, clBlue},
                      {7, 7, 7, 20, 3, 3, clLime},
                      {-5, 10, 8, 40, 30, 30, clYellow},
                      {39, 29, 45, 35, 0, 0, clFuchsia}}});
    std::mt19937 Random(20261216);
    for (int Run = 0; Run < 150; ++Run) {
        std::uniform_int_distribution<int> Coord(-10, 50);
        std::uniform_int_distribution<int> Ellipse(-2, 45);
        std::uniform_int_distribution<int> Count(1, 40);
        std::vector<TRoundRectFigure> Figures(static_cast<std::size_t>(Count(Random)));
        for (TRoundRectFigure& F : Figures)
            F = {Coord(Random),
                 Coord(Random),
                 Coord(Random),
                 Coord(Random),
                 Ellipse(Random),
                 Ellipse(Random),
                 static_cast<TColor>(Random() & 0xFFFFFF)};
        Cases.push_back({"random", Figures});
    }

    for (const int Scale : {1, 2}) {
        for (const TCase& Case : Cases) {
            TSurface OneByOne(40, 30, Scale);
            TSurface Together(40, 30, Scale);
            TCanvas A(OneByOne);
            TCanvas B(Together);
            for (TCanvas* C : {&A, &B}) {
                C->Pen().Style = TPenStyle::psClear;
                C->Brush().Color = clGray;
                C->FillRect(Rect(0, 0, 13, 30));  // half drawn on, half transparent
                StartRecording(*C);
            }
            for (const TRoundRectFigure& F : Case.Figures) {
                A.Brush().Color = F.Color;
                A.RoundRect(F.X1, F.Y1, F.X2, F.Y2, F.W, F.H);
            }
            B.RoundRects(Case.Figures);
            const auto Pixels = [](const TSurface& S) {
                return S.HasPixels() ? std::vector<TPixel>(S.Bits(), S.Bits() + S.DeviceWidth() * S.DeviceHeight())
                                     : std::vector<TPixel>();
            };
            ASSERT_TRUE(Pixels(OneByOne) == Pixels(Together)) << Case.Name << " at scale " << Scale;
            EXPECT_EQ(A.Brush().Color, B.Brush().Color) << Case.Name;
            const std::vector<TFigure> FA = TakeFigures(A);
            const std::vector<TFigure> FB = TakeFigures(B);
            ASSERT_EQ(FA.size(), FB.size()) << Case.Name;
            for (std::size_t I = 0; I < FA.size(); ++I) {
                EXPECT_EQ(FA[I].Rect, FB[I].Rect) << Case.Name << " figure " << I;
                EXPECT_EQ(FA[I].EllipseW, FB[I].EllipseW) << Case.Name << " figure " << I;
                EXPECT_EQ(FA[I].BrushColor, FB[I].BrushColor) << Case.Name << " figure " << I;
            }
        }
    }
}

TEST(Canvas, RoundRectsFillWhateverThePenAndBrushStyle)
{
    // Only the figures' fills: a pen or a clear brush left over from other
    // drawing neither outlines them nor keeps them from being filled.
    const std::vector<TRoundRectFigure> Figures{{1, 1, 18, 14, 6, 6, clRed}, {4, 3, 12, 10, 3, 3, clLime}};
    TBitmap Plain(20, 16);
    TBitmap Styled(20, 16);
    Plain.Canvas().Pen().Style = TPenStyle::psClear;
    Styled.Canvas().Pen().Style = TPenStyle::psSolid;
    Styled.Canvas().Pen().Color = clBlue;
    Styled.Canvas().Brush().Style = TBrushStyle::bsClear;
    Plain.Canvas().RoundRects(Figures);
    Styled.Canvas().RoundRects(Figures);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 20; ++X)
            EXPECT_EQ(Styled.Canvas().Pixels(X, Y), Plain.Canvas().Pixels(X, Y)) << X << "," << Y;
    EXPECT_EQ(Plain.Canvas().Pixels(1, 7), clRed);
    EXPECT_EQ(Plain.Canvas().Pixels(8, 6), clLime);
}

TEST(Canvas, TextHasExtentAndDrawsInTheFontColour)
{
    TBitmap Bmp(120, 30);
    TCanvas& C = Bmp.Canvas();
    C.Font().SetName("Verdana");
    C.Font().SetHeight(-13);
    C.Font().SetBold(true);
    C.Font().SetColor(clYellow);
    C.Brush().Style = TBrushStyle::bsClear;
    EXPECT_GT(C.TextWidth("Jugar"), C.TextWidth("J"));
    EXPECT_GE(C.TextHeight("Jugar"), 13);
    EXPECT_EQ(C.TextWidth(""), 0);
    C.TextOut(2, 2, "Jugar");
    int Yellow = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 120; ++X)
            Yellow += C.Pixels(X, Y) == clYellow;
    EXPECT_GT(Yellow, 10);
}

TEST(Surface, CallsItselfOpaqueOnlyWhileEveryPixelIs)
{
    // The screen copies an opaque surface instead of blending it, and lets
    // it hide what lies beneath: a surface that says so with one see-through
    // pixel left would show garbage there.
    const TPixel Red = PixelRGB(255, 0, 0);
    const TPixel HalfRed = 0x80800000u;
    TSurface S(30, 20, 2);
    TCanvas C(S);
    C.Font().SetColor(clYellow);
    C.Brush().Style = TBrushStyle::bsClear;
    const auto EveryPixelOpaque = [&] {
        if (S.IsUniform())
            return PixelAlpha(S.UniformColor()) == 255;
        const TPixel* Bits = S.Bits();
        return std::all_of(Bits, Bits + S.DeviceWidth() * S.DeviceHeight(),
                           [](TPixel P) { return PixelAlpha(P) == 255; });
    };
    struct TStep {
        const char* Name;
        std::function<void()> Do;
        bool Opaque;
    };
    const std::vector<TStep> Steps{
        {"new", [] {}, false},
        {"cleared opaque, no image", [&] { S.Clear(Red); }, true},
        {"an opaque span", [&] { S.FillSpan(1, 0, 3, PixelRGB(0, 0, 255)); }, true},
        {"text over it", [&] { C.TextOut(1, 1, "Ab"); }, true},
        {"a translucent span", [&] { S.FillSpan(2, 1, 2, HalfRed); }, false},
        // Covered again, it may stay see-through until cleared: the
        // surface does not look for the last translucent pixel.
        {"an opaque span over it", [&] { S.FillSpan(2, 0, 30, Red); }, false},
        {"cleared opaque again", [&] { S.Clear(Red); }, true},
        {"a row with one translucent fill",
         [&] {
             S.FillRow(3, {{0, 2, Red}, {4, 5, HalfRed}});
         },
         false},
        {"cleared transparent", [&] { S.Clear(TransparentPixel); }, false},
        {"cleared opaque, then resized",
         [&] {
             S.Clear(Red);
             S.Resize(25, 20);
         },
         false},
    };
    for (const TStep& Step : Steps) {
        Step.Do();
        EXPECT_EQ(S.IsOpaque(), Step.Opaque) << Step.Name;
        EXPECT_TRUE(!S.IsOpaque() || EveryPixelOpaque()) << Step.Name;
    }
}

TEST(Regions, RoundRectRegionHasTheCanvasPixelsAndXorCutsOverlaps)
{
    const HRGN A = CreateRoundRectRgn(0, 0, 30, 20, 10, 8);
    TBitmap Bmp(30, 20);
    Bmp.Canvas().Pen().Style = TPenStyle::psClear;
    Bmp.Canvas().Brush().Color = clRed;
    Bmp.Canvas().RoundRect(0, 0, 30, 20, 10, 8);
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 30; ++X)
            EXPECT_EQ(A->Contains(X, Y), Bmp.Canvas().Pixels(X, Y) == clRed) << X << "," << Y;

    const HRGN B = CreateRoundRectRgn(0, 19, 30, 40, 0, 0);
    EXPECT_EQ(CombineRgn(A, A, B, RGN_XOR), COMPLEXREGION);
    EXPECT_TRUE(A->Contains(15, 18));
    EXPECT_FALSE(A->Contains(15, 19));  // shared row: outside
    EXPECT_TRUE(A->Contains(15, 20));
    EXPECT_FALSE(A->Contains(15, 40));
}

// A copy holds the same pixels and goes its own way afterwards (a form keeps
// its own copy of the shape it is given); a mode outside the four or a
// missing region combines nothing.
TEST(Regions, CopiesAreIndependentAndOnlyTheFourModesCombine)
{
    const HRGN A = CreateRoundRectRgn(0, 0, 30, 20, 10, 8);
    TRegion Copy(*A);
    TRegion Assigned;
    Assigned = *A;
    const HRGN Cut = CreateRoundRectRgn(0, 0, 15, 20, 0, 0);
    EXPECT_EQ(CombineRgn(A, A, Cut, RGN_DIFF), COMPLEXREGION);
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 30; ++X) {
            const bool Rounded = Copy.Contains(X, Y);
            EXPECT_EQ(Assigned.Contains(X, Y), Rounded) << X << "," << Y;
            EXPECT_EQ(A->Contains(X, Y), Rounded && X >= 15) << X << "," << Y;
        }
    EXPECT_TRUE(Copy.Contains(5, 10));
    EXPECT_FALSE(Copy.Contains(0, 0));

    for (const int Mode : {0, 5, -1})
        EXPECT_EQ(CombineRgn(A, Cut, Cut, Mode), 0) << Mode;
    EXPECT_EQ(CombineRgn(A, nullptr, Cut, RGN_OR), 0);
    EXPECT_EQ(CombineRgn(nullptr, A, Cut, RGN_OR), 0);
    EXPECT_TRUE(A->Contains(20, 10));
    EXPECT_FALSE(A->Contains(5, 10));
}
