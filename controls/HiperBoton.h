#pragma once
// THiperBoton: a windowless rounded button filled with a colour blend that
// converges on a light spot, framed by a sunken bevel of rounded rings, with a
// centred caption. Hovering can switch the blend's start colour and the
// caption colour; pressing can move the light spot to the centre. It has no
// keyboard behaviour and raises clicks and mouse events through the base
// control's events (OnClick, OnMouseDown, OnMouseUp, OnMouseMove).
#include <cstdint>
#include <string>

#include "Controls.h"

namespace HiperBoton {
// A percentage, declared 0 to 100; writes store any value of the storage width.
using TPorciento = std::uint8_t;
// A border width in pixels, declared 0 to 1000; stored unchecked as well.
using TBorde = std::uint16_t;
}  // namespace HiperBoton

class THiperBoton final : public TGraphicControl {
public:
    using TPorciento = HiperBoton::TPorciento;
    using TBorde = HiperBoton::TBorde;

    // 80 x 40, every property at its default; the caption stays empty unless
    // the button is created in a designer.
    explicit THiperBoton(TComponent* AOwner);

    // Each write stores the value as given, without range check or comparison
    // with the value held, and repaints at once while the control can be seen
    // (otherwise once, before it is next seen).
    TPorciento RedondeoWidth() const { return FRedondeoWidth; }
    void SetRedondeoWidth(TPorciento Value);
    TPorciento RedondeoHeight() const { return FRedondeoHeight; }
    void SetRedondeoHeight(TPorciento Value);
    // Also becomes the blend's start colour at once, hovered or not.
    TColor ColorDesde() const { return FColorDesde; }
    void SetColorDesde(TColor Value);
    TColor ColorHasta() const { return FColorHasta; }
    void SetColorHasta(TColor Value);
    // Taken up at the next entry of the pointer, not while already hovered.
    TColor ColorMouseEncima() const { return FColorMouseEncima; }
    void SetColorMouseEncima(TColor Value);
    // The button's own text; the base control's Caption is never drawn.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // Screen readers announce the drawn caption, not the base control's.
    std::string AccessibleName() const override { return FCaption; }
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Button; }
    TBorde AnchoBorde() const { return FAnchoBorde; }
    void SetAnchoBorde(TBorde Value);
    TColor ColorOver() const { return FColorOver; }
    void SetColorOver(TColor Value);
    TColor ColorNotOver() const { return FColorNotOver; }
    void SetColorNotOver(TColor Value);
    bool CambioAlClickear() const { return FCambioAlClickear; }
    void SetCambioAlClickear(bool Value);
    bool CambioAlPasar() const { return FCambioAlPasar; }
    void SetCambioAlPasar(bool Value);

    // Draws bevel, body and caption; draws nothing while loading. A pending
    // pressed look is shown by this paint only.
    void Paint() override;

    // While CambioAlClickear holds, the look changes before the base raises
    // OnMouseDown / OnMouseUp; any mouse button counts.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Hover begins and ends only while CambioAlPasar holds.
    void CMMouseEnter() override;
    void CMMouseLeave() override;

private:
    // A size change repaints at once, so every field carries its initial value
    // before the constructor sets the size.
    TColor FColorActual = clNavy;
    TPorciento FRedondeoWidth = 100;
    TPorciento FRedondeoHeight = 100;
    TColor FColorDesde = clNavy;
    TColor FColorHasta = clWhite;
    TColor FColorMouseEncima = clTeal;
    std::string FCaption;
    TBorde FAnchoBorde = 4;
    bool FMouseEncima = false;
    TColor FColorOver = clWhite;
    TColor FColorNotOver = clBlack;
    bool FCambioAlClickear = true;
    bool FCambioAlPasar = true;
    bool FPulsado = false;
};
