// What the gradient button and the bevelled panel share, one typed test over
// both: the values they start with, writes stored as given and shown, values
// outside the declared ranges drawn as computed, and nothing drawn while
// loading but everything written meanwhile shown by the first paint after.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "HiperBoton.h"
#include "HiperPanel.h"

namespace {

// Four typed tests run the same steps on both controls, and one traits specialization per control
// supplies what differs: its properties, the writes to try, the expected geometry and where each
// figure sits in a paint. A test takes a shown control from the fixture, acts on it while its
// canvas is recorded, then counts the rounded rectangles and may pick one out by index. An index
// means something only in a recording of exactly one whole paint, so the count is compared with
// Shapes first. Defaults are compared as text, with colours put through Hex, so that a mismatch
// names the property.
std::string Hex(TColor C)
{
    char Text[16];
    // At least six digits, blue first: RGB(0, 0, 128) gives $800000. A larger value takes up to
    // eight digits, which still fit in Text with the dollar sign and the terminator.
    std::snprintf(Text, sizeof Text, "$%06X", static_cast<unsigned>(C));
    return Text;
}

// One property write and the check that it arrived. Stored looks at that property alone, since the
// writes before it stay in the control.
template <class TControlClass>
struct TWrite {
    const char* What;
    std::function<void(TControlClass&)> Write;
    std::function<bool(const TControlClass&)> Stored;
};

// A configuration and the one figure of its paint that is checked. Configure has to set every size
// the expected numbers depend on, because the cases run in turn on the same control.
template <class TControlClass>
struct TOutOfRange {
    const char* What;
    std::function<void(TControlClass&)> Configure;
    std::size_t Index;  // among the paint's rounded rectangles
    TRect Rect;
    int EllipseW, EllipseH;
    // Left empty, the colour is not compared, as in the panel's cases.
    std::optional<TColor> Brush;
};

// Declared without a body, so a control added to the type list without a specialization of its own
// fails to compile.
template <class TControlClass>
struct TTraits;

template <>
struct TTraits<THiperBoton> {
    using B = THiperBoton;
    // Figure order of one paint with AnchoBorde N: N outer rings, N inner
    // rings, then the 256 body steps.
    static std::size_t Step(int N, int I) { return static_cast<std::size_t>(2 * N + I); }
    // Follows the control's current border: 2 * 4 + 256 = 264 at the default, 2 * 1001 + 256 =
    // 2258 after the border write below. It has to be asked after the write under test, not
    // before.
    static std::size_t Shapes(const B& C) { return 2u * C.AnchoBorde() + 256u; }
    // One text is expected per paint even while Caption is empty, as it still is for the writes
    // made before "Jugar".
    static constexpr std::size_t Texts = 1;

    // Has to match Defaults in order and spelling, since the two lists are compared whole; a new
    // property goes into both.
    static std::vector<std::string> Described(const B& C)
    {
        return {"Width " + std::to_string(C.Width()),
                "Height " + std::to_string(C.Height()),
                "RedondeoWidth " + std::to_string(C.RedondeoWidth()),
                "RedondeoHeight " + std::to_string(C.RedondeoHeight()),
                "ColorDesde " + Hex(C.ColorDesde()),
                "ColorHasta " + Hex(C.ColorHasta()),
                "ColorMouseEncima " + Hex(C.ColorMouseEncima()),
                "AnchoBorde " + std::to_string(C.AnchoBorde()),
                "ColorOver " + Hex(C.ColorOver()),
                "ColorNotOver " + Hex(C.ColorNotOver()),
                std::string("CambioAlClickear ") + (C.CambioAlClickear() ? "true" : "false"),
                std::string("CambioAlPasar ") + (C.CambioAlPasar() ? "true" : "false"),
                "Caption \"" + C.Caption() + "\""};
    }
    static std::vector<std::string> Defaults()
    {
        return {"Width 80",
                "Height 40",
                "RedondeoWidth 100",
                "RedondeoHeight 100",
                "ColorDesde $800000",
                "ColorHasta $FFFFFF",
                "ColorMouseEncima $808000",
                "AnchoBorde 4",
                "ColorOver $FFFFFF",
                "ColorNotOver $000000",
                "CambioAlClickear true",
                "CambioAlPasar true",
                "Caption \"\""};
    }

    // Each value differs from the default, so a setter that ignored its argument would fail
    // Stored. The border stays at 1001 for the four writes after it, which therefore expect 2258
    // shapes each.
    static std::vector<TWrite<B>> Writes()
    {
        return {
            {"RedondeoWidth 150", [](B& C) { C.SetRedondeoWidth(150); },
             [](const B& C) { return C.RedondeoWidth() == 150; }},
            {"RedondeoHeight 255", [](B& C) { C.SetRedondeoHeight(255); },
             [](const B& C) { return C.RedondeoHeight() == 255; }},
            {"ColorDesde", [](B& C) { C.SetColorDesde(clOlive); },
             [](const B& C) { return C.ColorDesde() == clOlive; }},
            {"ColorHasta", [](B& C) { C.SetColorHasta(clYellow); },
             [](const B& C) { return C.ColorHasta() == clYellow; }},
            {"ColorMouseEncima", [](B& C) { C.SetColorMouseEncima(clGreen); },
             [](const B& C) { return C.ColorMouseEncima() == clGreen; }},
            {"Caption", [](B& C) { C.SetCaption("Jugar"); }, [](const B& C) { return C.Caption() == "Jugar"; }},
            {"AnchoBorde 1001", [](B& C) { C.SetAnchoBorde(1001); }, [](const B& C) { return C.AnchoBorde() == 1001; }},
            {"ColorOver", [](B& C) { C.SetColorOver(clBtnText); },
             [](const B& C) { return C.ColorOver() == clBtnText; }},
            {"ColorNotOver", [](B& C) { C.SetColorNotOver(clLime); },
             [](const B& C) { return C.ColorNotOver() == clLime; }},
            {"CambioAlClickear", [](B& C) { C.SetCambioAlClickear(false); },
             [](const B& C) { return !C.CambioAlClickear(); }},
            {"CambioAlPasar", [](B& C) { C.SetCambioAlPasar(false); }, [](const B& C) { return !C.CambioAlPasar(); }},
        };
    }

    // The numbers are captured by value because the returned function runs after this call has
    // ended.
    static std::function<void(B&)> Sized(int W, int H, int Border, int Round)
    {
        return [=](B& C) {
            C.SetBounds(0, 0, W, H);
            C.SetAnchoBorde(static_cast<B::TBorde>(Border));
            C.SetRedondeoWidth(static_cast<B::TPorciento>(Round));
            C.SetRedondeoHeight(static_cast<B::TPorciento>(Round));
        };
    }
    // At step 0 the rectangle is the control inset by the border, and the ellipse is the given
    // percentage of what remains. Width 80 with border 4 leaves 76 - 4 = 72, and 72 * 255 / 100 =
    // 183.6 is cut to 183; height 40 leaves 32, which gives 81. With border 1000 the right edge is
    // 80 - 1000 = -920 while the left is 1000, so the extent, and at 100 percent the ellipse too,
    // is -1920.
    static std::vector<TOutOfRange<B>> OutOfRange()
    {
        // Sized leaves the colours alone, so step 0 has the default ColorDesde and step 255 the
        // default ColorHasta, white.
        const TColor Navy = RGB(0, 0, 128);
        return {
            // Negative extents, and quotients cut toward zero rather than down.
            {"5 x 5, border 4, step 0", Sized(5, 5, 4, 100), Step(4, 0), Rect(4, 4, 1, 1), -3, -3, Navy},
            {"5 x 5, border 4, step 255", Sized(5, 5, 4, 100), Step(4, 255), Rect(4, 4, 4, 4), 0, 0, clWhite},
            {"0 x 0, border 4, step 255", Sized(0, 0, 4, 100), Step(4, 255), Rect(3, 3, 2, 2), 0, 0, clWhite},
            {"border 1000, step 0", Sized(80, 40, 1000, 100), Step(1000, 0), Rect(1000, 1000, -920, -960), -1920, -1960,
             Navy},
            {"border 1000, step 255", Sized(80, 40, 1000, 100), Step(1000, 255), Rect(522, 512, 515, 505), -7, -7,
             clWhite},
            // Corner ellipses larger than the figure are handed on unchanged.
            {"RedondeoWidth/Height 255", Sized(80, 40, 4, 255), Step(4, 0), Rect(4, 4, 76, 36), 183, 81, Navy},
            {"square corners", Sized(80, 40, 4, 0), Step(4, 0), Rect(4, 4, 76, 36), 0, 0, Navy},
        };
    }

    // Written while loading: the body's first colour.
    static void WhileLoading(B& C) { C.SetColorDesde(clMaroon); }
    static void ExpectLoaded(const std::vector<TFigure>& Shapes)
    {
        // Step(4, 0) is figure 8, after four outer and four inner rings. The 4 is the default
        // border, which WhileLoading leaves as it is; writing AnchoBorde there would move the
        // index.
        EXPECT_EQ(THex{Shapes[Step(4, 0)].BrushColor}, THex{clMaroon});
    }
};

// The positions are constants because the number of figures does not depend on the border: 2 + 256
// + 3 = 261, even with Borde 0.
template <>
struct TTraits<THiperPanel> {
    using P = THiperPanel;
    // Figure order of one paint: light band, outer shade, 256 gradient steps,
    // inner shade, inner light band, window.
    static constexpr std::size_t OuterLight = 0;
    // N runs from 0 to 255 and takes the indexes 2 to 257, just below InnerShade.
    static std::size_t Gradient(int N) { return static_cast<std::size_t>(2 + N); }
    static constexpr std::size_t InnerShade = 258;
    static constexpr std::size_t Window = 260;
    static std::size_t Shapes(const P&) { return 261; }
    static constexpr std::size_t Texts = 0;

    static std::vector<std::string> Described(const P& C)
    {
        return {"Width " + std::to_string(C.Width()),
                "Height " + std::to_string(C.Height()),
                "RedondeoWidth " + std::to_string(C.RedondeoWidth()),
                "RedondeoHeight " + std::to_string(C.RedondeoHeight()),
                "AnchoInteriorW " + std::to_string(C.AnchoInteriorW()),
                "AnchoInteriorH " + std::to_string(C.AnchoInteriorH()),
                "Borde " + std::to_string(C.Borde()),
                "ColorBorde " + Hex(C.ColorBorde()),
                "ColorFondo " + Hex(C.ColorFondo()),
                "ColorLuz " + Hex(C.ColorLuz())};
    }
    static std::vector<std::string> Defaults()
    {
        return {"Width 200",         "Height 300", "RedondeoWidth 10",   "RedondeoHeight 10",  "AnchoInteriorW 30",
                "AnchoInteriorH 30", "Borde 4",    "ColorBorde $800000", "ColorFondo $FFFFFF", "ColorLuz $FFFFFF"};
    }

    // The writes add up: the colours are written with the border at 0 and a gap of 5000 in a panel
    // 300 high, and all 261 figures are still expected.
    static std::vector<TWrite<P>> Writes()
    {
        return {
            {"RedondeoWidth 101", [](P& C) { C.SetRedondeoWidth(101); },
             [](const P& C) { return C.RedondeoWidth() == 101; }},
            {"RedondeoHeight 200", [](P& C) { C.SetRedondeoHeight(200); },
             [](const P& C) { return C.RedondeoHeight() == 200; }},
            {"AnchoInteriorW 0", [](P& C) { C.SetAnchoInteriorW(0); },
             [](const P& C) { return C.AnchoInteriorW() == 0; }},
            {"AnchoInteriorH 5000", [](P& C) { C.SetAnchoInteriorH(5000); },
             [](const P& C) { return C.AnchoInteriorH() == 5000; }},
            {"Borde 0", [](P& C) { C.SetBorde(0); }, [](const P& C) { return C.Borde() == 0; }},
            {"ColorBorde", [](P& C) { C.SetColorBorde(clPurple); },
             [](const P& C) { return C.ColorBorde() == clPurple; }},
            {"ColorFondo", [](P& C) { C.SetColorFondo(clWindow); },
             [](const P& C) { return C.ColorFondo() == clWindow; }},
            {"ColorLuz", [](P& C) { C.SetColorLuz(clYellow); }, [](const P& C) { return C.ColorLuz() == clYellow; }},
        };
    }

    static std::function<void(P&)> Sized(int W, int H, int B, int AW, int AH, int RW, int RH)
    {
        return [=](P& C) {
            C.SetBounds(0, 0, W, H);
            C.SetBorde(static_cast<P::TBorde>(B));
            C.SetAnchoInteriorW(static_cast<P::TBorde>(AW));
            C.SetAnchoInteriorH(static_cast<P::TBorde>(AH));
            C.SetRedondeoWidth(static_cast<P::TPorciento>(RW));
            C.SetRedondeoHeight(static_cast<P::TPorciento>(RH));
        };
    }
    // The inner shade is inset by border plus gap and the window by one border more, yet the
    // window's ellipse goes by the shade's extent. In the 10 x 10 panel the insets are 34 and 38;
    // the shade's extent is 10 - 2 * 34 = -58, and 10 percent of it, -5.8, is cut to -5 for both,
    // where the window's own -66 would give -6. With a gap of 65535 the window starts at 4 + 65535
    // + 4 = 65543.
    static std::vector<TOutOfRange<P>> OutOfRange()
    {
        return {
            // Smaller than its frame: negative extents, quotients cut toward zero.
            {"10 x 10, n = 255", Sized(10, 10, 4, 30, 30, 10, 10), Gradient(255), Rect(4, 4, 4, 4), 0, 0, {}},
            {"10 x 10, inner shade", Sized(10, 10, 4, 30, 30, 10, 10), InnerShade, Rect(34, 34, -24, -24), -5, -5, {}},
            {"10 x 10, window", Sized(10, 10, 4, 30, 30, 10, 10), Window, Rect(38, 38, -28, -28), -5, -5, {}},
            {"0 x 0, n = 255", Sized(0, 0, 4, 30, 30, 10, 10), Gradient(255), Rect(3, 3, 2, 2), 0, 0, {}},
            // Corner ellipses larger than the figure are handed on unchanged.
            {"rounding 255, outer",
             Sized(200, 300, 4, 30, 30, 255, 255),
             OuterLight,
             Rect(0, 0, 200, 300),
             510,
             765,
             {}},
            {"rounding 255, n = 0",
             Sized(200, 300, 4, 30, 30, 255, 255),
             Gradient(0),
             Rect(4, 4, 196, 296),
             489,
             744,
             {}},
            {"widest storable gap",
             Sized(200, 300, 4, 65535, 30, 10, 10),
             Window,
             Rect(65543, 38, -65343, 262),
             -13087,
             23,
             {}},
            {"widest storable border",
             Sized(200, 300, 65535, 30, 30, 10, 10),
             Gradient(255),
             Rect(32946, 32971, 32435, 32460),
             -51,
             -51,
             {}},
        };
    }

    // Written while loading: the border and the window's colour.
    static void WhileLoading(P& C)
    {
        // The border shows in the window's geometry and the colour in its brush, so one figure is
        // enough to check both writes.
        C.SetBorde(6);
        C.SetColorFondo(clBlack);
    }
    static void ExpectLoaded(const std::vector<TFigure>& Shapes)
    {
        // The inset is 6 + 30 + 6 = 42, which puts the right edge at 200 - 42 = 158. The ellipse
        // comes from the inner shade, inset by 36: 10 percent of 128 and 228, cut to 12 and 22.
        ExpectFigure(Shapes[Window], {"window", Rect(42, 42, 158, 258), 12, 22, clBlack});
    }
};

template <class TControlClass>
class DecoratedControl : public TControlFixture<TControlClass> {
protected:
    using Traits = TTraits<TControlClass>;
};

using TDecoratedControls = ::testing::Types<THiperBoton, THiperPanel>;

class TControlNames {
public:
    // GoogleTest calls this for each type in the list and uses the result in the test's name
    // instead of the type's index.
    template <class T>
    static std::string GetName(int)
    {
        // Whatever is not THiperBoton is called HiperPanel, so a third control needs a branch of
        // its own.
        return std::is_same_v<T, THiperBoton> ? "HiperBoton" : "HiperPanel";
    }
};

TYPED_TEST_SUITE(DecoratedControl, TDecoratedControls, TControlNames);

TYPED_TEST(DecoratedControl, StartsWithItsDefaults)
{
    using Traits = TTraits<TypeParam>;
    // The fixture is a base class that depends on the type parameter, so its members are found
    // only through this->. It has already parented and shown the control, and the default size has
    // to survive that.
    EXPECT_EQ(Traits::Described(*this->Control), Traits::Defaults());
}

TYPED_TEST(DecoratedControl, AWriteIsStoredUncheckedAndShown)
{
    using Traits = TTraits<TypeParam>;
    TypeParam& C = *this->Control;
    for (const TWrite<TypeParam>& W : Traits::Writes()) {
        SCOPED_TRACE(W.What);
        // Only what is drawn inside the setter call is recorded, so a repaint left for later would
        // count as none.
        const std::vector<TFigure> Figures = Record(C, [&] { W.Write(C); });
        EXPECT_TRUE(W.Stored(C));
        // Equality also rules out a second paint: at the default border the button would then give
        // 528 shapes instead of 264.
        EXPECT_EQ(OfKind(Figures, TFigureKind::RoundRect).size(), Traits::Shapes(C)) << "not shown at once";
        EXPECT_EQ(OfKind(Figures, TFigureKind::Text).size(), Traits::Texts);
    }
}

TYPED_TEST(DecoratedControl, OutOfRangeValuesAreDrawnAsComputed)
{
    using Traits = TTraits<TypeParam>;
    TypeParam& C = *this->Control;
    for (const TOutOfRange<TypeParam>& Case : Traits::OutOfRange()) {
        SCOPED_TRACE(Case.What);
        Case.Configure(C);
        const std::vector<TFigure> Shapes = RoundRectsOf(C);
        // Has to stop the test rather than just report, because the next line indexes Shapes
        // unchecked.
        ASSERT_EQ(Shapes.size(), Traits::Shapes(C));
        const TFigure& F = Shapes[Case.Index];
        EXPECT_EQ(F.Rect, Case.Rect);
        EXPECT_EQ(F.EllipseW, Case.EllipseW);
        EXPECT_EQ(F.EllipseH, Case.EllipseH);
        if (Case.Brush) {
            EXPECT_EQ(THex{F.BrushColor}, THex{*Case.Brush});
        }
    }
}

TYPED_TEST(DecoratedControl, NothingIsDrawnWhileLoadingAndTheFirstPaintAfterShowsTheWrites)
{
    using Traits = TTraits<TypeParam>;
    TypeParam& C = *this->Control;
    // Loading starts before the recording, so the writes, the requested repaint and the direct
    // call of Paint all meet a control that is loading.
    C.BeginLoading();
    const std::vector<TFigure> WhileLoading = Record(C, [&] {
        Traits::WhileLoading(C);
        C.Repaint();
        C.Paint();
    });
    EXPECT_TRUE(WhileLoading.empty()) << WhileLoading.size() << " figures drawn while loading";
    // EndLoading has to paint by itself, and just once: nothing else in the recording asks for a
    // paint, and a second one would double the count.
    const std::vector<TFigure> Loaded = OfKind(Record(C, [&] { C.EndLoading(); }), TFigureKind::RoundRect);
    ASSERT_EQ(Loaded.size(), Traits::Shapes(C));
    Traits::ExpectLoaded(Loaded);
}

}  // namespace
