#pragma once
// Drawing: the canvas that draws at once on a surface of logical pixels with
// a brush, a pen and a font (Pens.h), and a stand-alone bitmap. No antialiasing on figures: the
// game's pictures are pixel art and exact to the pixel. A canvas can record
// the figures it draws so their geometry can be checked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Colors.h"
#include "Pens.h"
#include "Types.h"

enum class TFigureKind { FillRect, RoundRect, Line, Pixel, Text };

// One drawn figure as recorded: EllipseW/H only for RoundRect, Text only for
// Text; BrushColor is the brush colour as it was set (unresolved).
struct TFigure {
    TFigureKind Kind = TFigureKind::FillRect;
    TRect Rect;
    int EllipseW = 0;
    int EllipseH = 0;
    TColor BrushColor = clNone;
    std::string Text;
};

class TSurface;  // the pixels a canvas draws on (platform-private)

// A RoundRect's corners and ellipse, and the brush colour it is filled with.
struct TRoundRectFigure {
    int X1;
    int Y1;
    int X2;
    int Y2;
    int W;
    int H;
    TColor Color;
    bool operator==(const TRoundRectFigure&) const = default;
};

class TCanvas {
public:
    explicit TCanvas(TSurface& Surface);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    TFont& Font() { return FFont; }

    // Fills Left <= x < Right, Top <= y < Bottom with the brush.
    void FillRect(const TRect& R);
    void MoveTo(int X, int Y);
    // A pen line from the current position to (X, Y), the end point not drawn.
    void LineTo(int X, int Y);
    // The RGB value of a pixel ($00BBGGRR); clNone where nothing was drawn
    // (transparent) or outside the surface.
    TColor Pixels(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Color);
    // As GDI's RoundRect: corners rounded by an ellipse W wide and H high, right
    // column and bottom row excluded; filled with the brush, outlined with the
    // pen unless it is clear. The filled pixels are exactly RoundRectRegion's.
    void RoundRect(int X1, int Y1, int X2, int Y2, int W, int H);
    // Fills each figure in turn as a RoundRect with a clear pen and the brush
    // in the figure's colour would, which the brush keeps afterwards; the pen
    // and the brush style play no part. Every pixel is written once, by the
    // figure that ends up on top.
    void RoundRects(const std::vector<TRoundRectFigure>& Figures);
    // The text's cell with its top-left at (X, Y), in the font's colour; with a
    // clear brush no background.
    void TextOut(int X, int Y, const std::string& Text);
    int TextWidth(const std::string& Text) const;
    int TextHeight(const std::string& Text) const;

    int Width() const;
    int Height() const;

    // A control's paint runs between these two. Its figures are collected
    // rather than drawn: when the surface still holds exactly what the same
    // figures on the same background left there at the last EndFrame, nothing
    // having changed it since, no pixel is written. Otherwise the surface is
    // cleared to Background (a surface pixel) and the figures are drawn in
    // order. A read in between draws what was collected and the rest at once.
    void BeginFrame(std::uint32_t Background);
    // Complete is false when the paint did not finish: what was collected is
    // drawn, and the next frame is not compared with it.
    void EndFrame(bool Complete = true);

    // Tests only (tests/support sets it, the game never does): while Sink is
    // set, every figure drawn is also appended to it. Unset, recording costs
    // one test per figure.
    void RecordInto(std::vector<TFigure>* Sink) { FRecorder = Sink; }

private:
    struct TOp;
    struct TFrame;
    // Inside a control's paint, every operation is kept for the frame.
    bool InFrame() const;
    // Keeps the operation for the frame; true when it is to be drawn later.
    bool Collect(TOp&& Op);
    void Draw(const TOp& Op) const;
    void Flush() const;
    void DrawFill(const TRect& R, TBrushStyle Style, TColor Color) const;
    void DrawLine(TPoint From, TPoint To, TPenStyle Style, TColor Color) const;
    void DrawPixel(int X, int Y, TColor Color) const;
    void DrawRoundRect(const TRect& R, int W, int H, const TBrush& Brush, const TPen& Pen) const;
    void DrawRoundRects(const std::vector<TRoundRectFigure>& Figures) const;
    void DrawText(int X, int Y, const TFont& Font, const std::string& Text, bool Opaque, TColor Background) const;
    void Record(TFigureKind Kind, const TRect& R, int EllipseW, int EllipseH, TColor Brush,
                const std::string* Text = nullptr);
    TSurface& FSurface;
    TBrush FBrush;
    TPen FPen;
    TFont FFont;
    TPoint FPenPos;
    std::vector<TFigure>* FRecorder = nullptr;
    std::unique_ptr<TFrame> FFrame;
};

// A stand-alone drawing surface of its own size, starting transparent.
class TBitmap : public TObject {
public:
    TBitmap(int Width, int Height);
    ~TBitmap() override;
    TCanvas& Canvas() { return *FCanvas; }
    int Width() const;
    int Height() const;
    TSurface& Surface() { return *FSurface; }

private:
    std::unique_ptr<TSurface> FSurface;
    std::unique_ptr<TCanvas> FCanvas;
};

// For each row Y1 <= y < Y2, the span [Left, Right) that RoundRect fills.
struct TSpan {
    int Y;
    int Left;
    int Right;
};
std::vector<TSpan> RoundRectSpans(int X1, int Y1, int X2, int Y2, int W, int H);
