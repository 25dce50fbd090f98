// Drawing on a dense screen (run with QT_SCALE_FACTOR=2): every figure fills
// whole blocks of device pixels, so the pixel art is scaled crisp, while text
// is drawn at the device's resolution; the canvas still reads logical pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

#include "ControlWidget.h"
#include "Layout.h"
#include "QtSurface.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// Whether the Scale x Scale block of device pixels behind logical (X, Y) is one colour.
bool BlockIsUniform(const QImage& Image, int Scale, int X, int Y)
{
    // The block's top left pixel stands for the whole. The block must lie inside the image: at a
    // scale of 2, logical (31, 23) reads up to device pixel (63, 47).
    const QRgb First = Image.pixel(X * Scale, Y * Scale);
    for (int Dy = 0; Dy < Scale; ++Dy) {
        for (int Dx = 0; Dx < Scale; ++Dx) {
            if (Image.pixel(X * Scale + Dx, Y * Scale + Dy) != First)
                return false;
        }
    }
    return true;
}

void Grow(TRect& R, const TRect& By)
{
    // Widens R to the smallest rectangle that holds both. An inside-out R, with its left and top
    // at the far edges and the others at 0, simply becomes By.
    R.Left = std::min(R.Left, By.Left);
    R.Top = std::min(R.Top, By.Top);
    R.Right = std::max(R.Right, By.Right);
    R.Bottom = std::max(R.Bottom, By.Bottom);
}

}  // namespace

// The tests below use a literal 2 for the scale, so a run at another density is explained here.
TEST(HiDpi, ScreenIsTwiceAsDense) { ASSERT_EQ(TSurface::DeviceScale(), 2) << "run with QT_SCALE_FACTOR=2"; }

TEST(HiDpi, FiguresFillWholeBlocksAndReadBackLogically)
{
    using TDraw = std::function<void(TCanvas&)>;
    struct TCase {
        const char* Name;
        TDraw Draw;
    };
    // The shapes include curves and a slope, where smoothing would show first, and the opposite
    // corner pixels of the 32 x 24 bitmap.
    const TCase Cases[] = {
        {"FillRect",
         [](TCanvas& C) {
             C.Brush().Color = clRed;
             C.FillRect(Rect(3, 4, 17, 9));
         }},
        {"RoundRect with outline",
         [](TCanvas& C) {
             C.Brush().Color = clAqua;
             C.Pen().Color = clNavy;
             C.RoundRect(1, 2, 30, 21, 12, 9);
         }},
        {"diagonal line",
         [](TCanvas& C) {
             C.Pen().Color = clLime;
             C.MoveTo(0, 0);
             C.LineTo(31, 13);
         }},
        {"single pixels",
         [](TCanvas& C) {
             C.SetPixel(0, 0, clYellow);
             C.SetPixel(31, 23, clFuchsia);
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A new bitmap for each case, so that pixels no figure touched still read as clNone.
        TBitmap Bitmap(32, 24);
        ASSERT_EQ(Bitmap.Surface().Scale(), 2);
        ASSERT_EQ(ImageOf(Bitmap.Surface()).size(), QSize(64, 48));
        Case.Draw(Bitmap.Canvas());
        const QImage Image = ImageOf(Bitmap.Surface());
        int Drawn = 0;
        for (int Y = 0; Y < 24; ++Y) {
            for (int X = 0; X < 32; ++X) {
                ASSERT_TRUE(BlockIsUniform(Image, 2, X, Y)) << "at " << X << "," << Y;
                const TColor Logical = Bitmap.Canvas().Pixels(X, Y);
                // One sample is enough once the block is known to be uniform; this takes its
                // bottom right pixel, (63, 47) for logical (31, 23).
                const QRgb Device = Image.pixel(2 * X + 1, 2 * Y + 1);
                if (Logical == clNone) {
                    EXPECT_EQ(qAlpha(Device), 0);
                } else {
                    ++Drawn;
                    EXPECT_EQ(Device, ToPixel(Logical));
                }
            }
        }
        // An empty bitmap is uniform too and would pass all the checks above.
        EXPECT_GT(Drawn, 0);
    }
}

TEST(HiDpi, TextIsDrawnAtDeviceResolution)
{
    TBitmap Bitmap(80, 20);
    TCanvas& C = Bitmap.Canvas();
    C.Font().SetName("Verdana");
    C.Font().SetHeight(-13);
    C.Font().SetBold(true);
    C.Font().SetColor(clBlack);
    // With a clear brush only the glyphs are drawn, so blocks that are not uniform come from their
    // edges.
    C.Brush().Style = TBrushStyle::bsClear;
    C.TextOut(2, 2, "Jugar");
    // Text merely enlarged from logical pixels would leave every block uniform.
    int Finer = 0;
    for (int Y = 0; Y < 20; ++Y) {
        for (int X = 0; X < 80; ++X)
            Finer += !BlockIsUniform(ImageOf(Bitmap.Surface()), 2, X, Y);
    }
    EXPECT_GT(Finer, 20);
    // Measurements stay logical, as the stored layouts expect.
    EXPECT_LT(C.TextWidth("Jugar"), 60);
    // A height in device pixels would go over this limit, as the 13 pixel font is 26 device pixels
    // high.
    EXPECT_LT(C.TextHeight("Jugar"), 20);
}

TEST(HiDpi, MainWindowIsTwiceAsLargeAndCrispOutsideItsTexts)
{
    // The forms are global and outlive a test, so they are created only if they do not exist yet.
    if (!Form1) {
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
    }
    TForm1& F = *Form1;
    QWidget* Widget = WidgetOf(F);
    const int W = Layout::WindowWidth;
    const int H = Layout::WindowHeight;
    EXPECT_EQ(F.Width(), W) << "the window's width in logical pixels";
    EXPECT_EQ(F.Height(), H) << "the window's height in logical pixels";

    // Repaint everything while recording where text goes, in window coordinates.
    struct TRecorded {
        TControl* Control;
        int Left, Top;
    };
    std::vector<TRecorded> Recorded;
    // Figures are recorded relative to their own control, so the offsets of all parents are added
    // up on the way down. Only a TWinControl has children to descend into. It is a std::function
    // because the lambda calls itself by name.
    std::function<void(TControl&, int, int)> Collect = [&](TControl& C, int L, int T) {
        StartRecording(*C.Canvas());
        Recorded.push_back({&C, L, T});
        if (auto* W = dynamic_cast<TWinControl*>(&C)) {
            for (TControl* Child : W->Controls())
                Collect(*Child, L + Child->Left(), T + Child->Top());
        }
    };
    Collect(F, 0, 0);
    // Recording has to be running on every canvas before this paint, or a text drawn early would
    // be missing from the list and its blocks taken for blur.
    F.Repaint();
    std::vector<TRect> Texts;
    for (const TRecorded& R : Recorded) {
        for (const TFigure& Figure : TakeFigures(*R.Control->Canvas())) {
            if (Figure.Kind != TFigureKind::Text || Figure.Text.empty())
                continue;
            // Glyphs may overhang their advance by a pixel.
            TRect Box = Rect(R.Left + Figure.Rect.Left - 1, R.Top + Figure.Rect.Top - 1, R.Left + Figure.Rect.Right + 1,
                             R.Top + Figure.Rect.Bottom + 1);
            Texts.push_back(Box);
        }
    }
    // Stops here if texts were missed, rather than failing later with a misleading report of blur.
    ASSERT_GE(Texts.size(), 12u);  // every caption and label of the window

    const QImage Image = Widget->grab().toImage();
    ASSERT_EQ(Image.width(), 2 * W) << "the picture's width at twice the density";
    ASSERT_EQ(Image.height(), 2 * H) << "the picture's height at twice the density";
    int Finer = 0;
    // Starts inside out, so the first block found sets all four edges. If none is found, Top stays
    // at H and the checks at the end fail.
    TRect Bounds = Rect(W, H, 0, 0);
    for (int Y = 0; Y < H; ++Y) {
        for (int X = 0; X < W; ++X) {
            bool InText = false;
            for (const TRect& T : Texts)
                InText = InText || (X >= T.Left && X < T.Right && Y >= T.Top && Y < T.Bottom);
            // Uniform blocks are fine anywhere, even within a text's box, where the background and
            // the inside of thick strokes are flat.
            if (BlockIsUniform(Image, 2, X, Y))
                continue;
            // The match is one way: finer pixels must lie in a text's box, but a box need not hold
            // any. The first stray block ends the test.
            ASSERT_TRUE(InText) << "blurred block outside any text at " << X << "," << Y;
            ++Finer;
            Grow(Bounds, Rect(X, Y, X + 1, Y + 1));
        }
    }
    EXPECT_GT(Finer, 100) << "texts should be finer than logical pixels";
    // The finer pixels reach from the title strip to the score box.
    EXPECT_LT(Bounds.Top, 31);
    EXPECT_GT(Bounds.Bottom, 306);
}

TEST(HiDpi, DragAreaAndShapeStayInLogicalPixels)
{
    // The form comes from the main window test above, which therefore has to run first.
    ASSERT_NE(Form1, nullptr);
    TForm1& F = *Form1;
    F.Show();
    // The cursor is reported in logical pixels: the caption area's edges are
    // where they are at the ordinary density.
    struct TProbe {
        int X, Y, Hit;
    };
    // Each pair straddles an edge: the caption area starts at x = 1, ends before x = 288 and ends
    // before y = 31. Device coordinates would put the right edge near 576, and x = 288 would still
    // hit the caption.
    for (const TProbe& P : {TProbe{0, 15, HTCLIENT}, TProbe{1, 15, HTCAPTION}, TProbe{287, 30, HTCAPTION},
                            TProbe{288, 15, HTCLIENT}, TProbe{100, 31, HTCLIENT}}) {
        SCOPED_TRACE(testing::Message() << P.X << "," << P.Y);
        // The hit test takes no position and reads the cursor, which is set in screen coordinates,
        // hence the form's own offset.
        SetCursorPos(F.Left() + P.X, F.Top() + P.Y);
        EXPECT_EQ(F.WMNCHitTest(), P.Hit);
    }
    const TRegion* Shape = F.WindowRegion();
    ASSERT_NE(Shape, nullptr);
    QWidget* Widget = WidgetOf(F);
    // The first point is in the middle of the title strip; the second is inside the bounding
    // rectangle but outside the shape, so a plain rectangular mask would fail.
    EXPECT_TRUE(Widget->mask().contains(QPoint(144, 15)));
    EXPECT_FALSE(Widget->mask().contains(QPoint(340, 49)));
    // A mask built in device pixels would measure 866 x 810.
    EXPECT_EQ(Widget->mask().boundingRect(), QRect(0, 0, 433, 405));
}
