#pragma once
// THiperPanel: a windowed container painted as a raised rounded frame, shaded
// from ColorBorde into a spot of ColorLuz near its upper left, with a sunken
// rounded window in ColorFondo in the middle. Children are drawn over it. It
// never draws a caption or bevels of the platform panel, and it adds no events.
#include <cstdint>

#include "Controls.h"

namespace HiperPanel {
// A percentage, declared 0 to 100; writes store any value of the storage width.
using TPorciento = std::uint8_t;
// A distance in pixels, declared 1 to 1000; stored unchecked as well, 0 included.
using TBorde = std::uint16_t;
}  // namespace HiperPanel

class THiperPanel final : public TPanel {
public:
    using TPorciento = HiperPanel::TPorciento;
    using TBorde = HiperPanel::TBorde;

    // 200 x 300 with the frame's defaults.
    explicit THiperPanel(TComponent* AOwner);

    // Each write stores the value as given, without range check or comparison
    // with the value held, and repaints at once while the control can be seen
    // (otherwise once, before it is next seen).
    TPorciento RedondeoWidth() const { return FRedondeoWidth; }
    void SetRedondeoWidth(TPorciento Value);
    TPorciento RedondeoHeight() const { return FRedondeoHeight; }
    void SetRedondeoHeight(TPorciento Value);
    // Gap between the outer bevel and the inner window, left and right.
    TBorde AnchoInteriorW() const { return FAnchoInteriorW; }
    void SetAnchoInteriorW(TBorde Value);
    // The same gap at the top and the bottom.
    TBorde AnchoInteriorH() const { return FAnchoInteriorH; }
    void SetAnchoInteriorH(TBorde Value);
    // Width of every bevel band.
    TBorde Borde() const { return FBorde; }
    void SetBorde(TBorde Value);
    TColor ColorBorde() const { return FColorBorde; }
    void SetColorBorde(TColor Value);
    // The inner window's fill; system colours are welcome.
    TColor ColorFondo() const { return FColorFondo; }
    void SetColorFondo(TColor Value);
    TColor ColorLuz() const { return FColorLuz; }
    void SetColorLuz(TColor Value);

    // Frame, gradient and window; nothing while loading. The outer shape is
    // (0, 0, Width, Height) with a corner of RedondeoWidth/RedondeoHeight
    // percent of the size, and the window's fill covers (2B + AW, 2B + AH) to
    // (Width - 2B - AW, Height - 2B - AH): the main window builds on both.
    void Paint() override;

private:
    // A size change repaints at once, so every field carries its initial value
    // before the constructor sets the size.
    TColor FColorBorde = clNavy;
    TColor FColorFondo = clWhite;
    TColor FColorLuz = clWhite;
    TBorde FBorde = 4;
    TBorde FAnchoInteriorW = 30;
    TBorde FAnchoInteriorH = 30;
    TPorciento FRedondeoWidth = 10;
    TPorciento FRedondeoHeight = 10;
};
