// What a canvas draws, and a control's paint collected as a frame: each
// figure recorded for the tests that ask, then kept for the frame while a
// paint runs or drawn at once outside one (Graphics.h says when a frame
// writes no pixel).
#include <type_traits>
#include <utility>
#include <variant>

#include "Graphics.h"
#include "Surface.h"

// One drawing operation with everything its pixels depend on.
struct TCanvas::TOp {
    struct TFill {
        TRect R;
        TBrushStyle Style;
        TColor Color;
        bool operator==(const TFill&) const = default;
    };
    struct TLine {
        TPoint From;
        TPoint To;
        TPenStyle Style;
        TColor Color;
        bool operator==(const TLine&) const = default;
    };
    struct TDot {
        int X;
        int Y;
        TColor Color;
        bool operator==(const TDot&) const = default;
    };
    struct TRound {
        TRect R;
        int W;
        int H;
        TBrush Brush;
        TPen Pen;
        bool operator==(const TRound&) const = default;
    };
    // Background takes part in the comparison even when Opaque is false, so a changed brush colour
    // alone makes two frames differ.
    struct TText {
        int X;
        int Y;
        TFont Font;
        std::string Text;
        bool Opaque;
        TColor Background;
        bool operator==(const TText&) const = default;
    };
    // Equality also covers which alternative is held, so a dot never equals a line. A batch of
    // round rectangles is one operation, compared figure by figure and in order.
    std::variant<TFill, TLine, TDot, TRound, std::vector<TRoundRectFigure>, TText> What;
    bool operator==(const TOp&) const = default;
};

// Open with Deferred set, figures are only collected. Open with it cleared, they are both
// collected and drawn, so that Ops still describes the whole frame for the next comparison.
struct TCanvas::TFrame {
    // The frame being painted: collected while Deferred, else drawn as they come.
    std::vector<TOp> Ops;
    TPixel Background = TransparentPixel;
    bool Open = false;
    bool Deferred = false;
    // What the last frame left on the surface, while the surface is at Generation.
    std::vector<TOp> LastOps;
    TPixel LastBackground = TransparentPixel;
    std::uint64_t Generation = 0;
    bool HasLast = false;
};

void TCanvas::BeginFrame(std::uint32_t Background)
{
    if (!FFrame)
        FFrame = std::make_unique<TFrame>();
    FFrame->Ops.clear();
    FFrame->Background = Background;
    FFrame->Open = true;
    FFrame->Deferred = true;
}

// Skips drawing when the surface already shows this very frame. With Complete false the collected
// part is still drawn, but HasLast becomes false, so the next frame is drawn whatever it holds.
void TCanvas::EndFrame(bool Complete)
{
    if (!FFrame || !FFrame->Open)
        return;
    TFrame& F = *FFrame;
    // Deferred must still be set: once a Flush has run, the surface has already been cleared and
    // redrawn. A differing generation means the surface is no longer as the last frame left it, so
    // equal operations prove nothing.
    const bool Unchanged = F.Deferred && Complete && F.HasLast && F.Generation == FSurface.Generation() &&
                           F.LastBackground == F.Background && F.LastOps == F.Ops;
    if (!Unchanged)
        Flush();
    F.Open = false;
    F.Deferred = false;
    F.HasLast = Complete;
    F.LastBackground = F.Background;
    // The swap hands this frame's list over without copying the operations; the older list lands
    // in Ops and is cleared.
    F.LastOps.swap(F.Ops);
    F.Ops.clear();
    // Read after Flush, so that the number stored is that of the surface with this frame on it.
    F.Generation = FSurface.Generation();
}

bool TCanvas::InFrame() const { return FFrame && FFrame->Open; }

// True means the figure is kept and the caller must not draw it; false means the frame was already
// flushed and the caller draws it now. Call it only while InFrame holds, as FFrame is not checked
// here.
bool TCanvas::Collect(TOp&& Op)
{
    FFrame->Ops.push_back(std::move(Op));
    return FFrame->Deferred;
}

void TCanvas::Flush() const
{
    if (!FFrame || !FFrame->Open || !FFrame->Deferred)
        return;
    // Cleared before any drawing, so a Flush reached again from below returns at once, and later
    // figures are drawn on top as they come.
    FFrame->Deferred = false;
    FSurface.Clear(FFrame->Background);
    for (const TOp& Op : FFrame->Ops)
        Draw(Op);
}

void TCanvas::Draw(const TOp& Op) const
{
    std::visit(
        [this](const auto& O) {
            using T = std::decay_t<decltype(O)>;
            // Each alternative has its own fields, so the choice is made at compile time; the last
            // branch takes the vector of round rectangles.
            if constexpr (std::is_same_v<T, TOp::TFill>)
                DrawFill(O.R, O.Style, O.Color);
            else if constexpr (std::is_same_v<T, TOp::TLine>)
                DrawLine(O.From, O.To, O.Style, O.Color);
            else if constexpr (std::is_same_v<T, TOp::TDot>)
                DrawPixel(O.X, O.Y, O.Color);
            else if constexpr (std::is_same_v<T, TOp::TRound>)
                DrawRoundRect(O.R, O.W, O.H, O.Brush, O.Pen);
            else if constexpr (std::is_same_v<T, TOp::TText>)
                DrawText(O.X, O.Y, O.Font, O.Text, O.Opaque, O.Background);
            else
                DrawRoundRects(O);
        },
        Op.What);
}

TCanvas::TCanvas(TSurface& Surface) : FSurface(Surface) {}

TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& R)
{
    FSurface.Use();
    Record(TFigureKind::FillRect, R, 0, 0, FBrush.Color);
    if (!InFrame() || !Collect(TOp{TOp::TFill{R, FBrush.Style, FBrush.Color}}))
        DrawFill(R, FBrush.Style, FBrush.Color);
}

void TCanvas::LineTo(int X, int Y)
{
    FSurface.Use();
    Record(TFigureKind::Line, Rect(FPenPos.X, FPenPos.Y, X, Y), 0, 0, FBrush.Color);
    const TPoint To{X, Y};
    if (!InFrame() || !Collect(TOp{TOp::TLine{FPenPos, To, FPen.Style, FPen.Color}}))
        DrawLine(FPenPos, To, FPen.Style, FPen.Color);
    // Moved only after the operation has taken its start: from (2, 3), LineTo(10, 3) then
    // LineTo(10, 8) gives a second line starting at (10, 3).
    FPenPos = To;
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    FSurface.Use();
    Record(TFigureKind::Pixel, Rect(X, Y, X + 1, Y + 1), 0, 0, Color);
    if (!InFrame() || !Collect(TOp{TOp::TDot{X, Y, Color}}))
        DrawPixel(X, Y, Color);
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int W, int H)
{
    FSurface.Use();
    const TRect R = Rect(X1, Y1, X2, Y2);
    Record(TFigureKind::RoundRect, R, W, H, FBrush.Color);
    if (!InFrame() || !Collect(TOp{TOp::TRound{R, W, H, FBrush, FPen}}))
        DrawRoundRect(R, W, H, FBrush, FPen);
}

void TCanvas::RoundRects(const std::vector<TRoundRectFigure>& Figures)
{
    // Also protects the call to back() below, which needs at least one figure.
    if (Figures.empty())
        return;
    FSurface.Use();
    for (const TRoundRectFigure& F : Figures)
        Record(TFigureKind::RoundRect, Rect(F.X1, F.Y1, F.X2, F.Y2), F.W, F.H, F.Color);
    // The batch leaves the brush in its last figure's colour, which later fills and text then use.
    FBrush.Color = Figures.back().Color;
    if (!InFrame() || !Collect(TOp{Figures}))
        DrawRoundRects(Figures);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    FSurface.Use();
    // Text is measured only when a recorder wants its rectangle.
    if (FRecorder)
        Record(TFigureKind::Text, Rect(X, Y, X + TextWidth(Text), Y + TextHeight(Text)), 0, 0, FBrush.Color, &Text);
    const bool Opaque = FBrush.Style == TBrushStyle::bsSolid;
    if (InFrame()) {
        TOp Op{TOp::TText{X, Y, TFont(), Text, Opaque, FBrush.Color}};
        std::get<TOp::TText>(Op.What).Font.Assign(FFont);
        if (Collect(std::move(Op)))
            return;
    }
    // Reached outside a frame or after a Flush. Op may have been moved from by then, so the
    // arguments and the canvas's own font are used.
    DrawText(X, Y, FFont, Text, Opaque, FBrush.Color);
}
