#include "HiperBoton.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "FigureList.h"
#include "SysUtils.h"

namespace {

// Steps each channel separately from one colour to another over Steps steps,
// as MulDiv rounds, so step 0 is the start colour and step Steps the end one.
class TStepBlend {
public:
    TStepBlend(TColor From, TColor To, int Steps) : FSteps(Steps)
    {
        const TColor S = ColorToRGB(From);
        const TColor E = ColorToRGB(To);
        const int Start[3] = {GetRValue(S), GetGValue(S), GetBValue(S)};
        const int End[3] = {GetRValue(E), GetGValue(E), GetBValue(E)};
        for (int C = 0; C < 3; ++C) {
            FStart[C] = Start[C];
            FDistance[C] = End[C] >= Start[C] ? End[C] - Start[C] : Start[C] - End[C];
            FSign[C] = Start[C] > End[C] ? -1 : 1;
        }
    }

    TColor Step(int I) const
    {
        // A set of one ring has no divisor; MulDiv would answer -1 there.
        if (FSteps == 0)
            return RGB(FStart[0], FStart[1], FStart[2]);
        int Channel[3];
        for (int C = 0; C < 3; ++C)
            Channel[C] = FStart[C] + MulDiv(FSign[C], I * FDistance[C], FSteps);
        return RGB(Channel[0], Channel[1], Channel[2]);
    }

private:
    int FSteps;
    int FStart[3] = {};
    int FDistance[3] = {};
    int FSign[3] = {};
};

}  // namespace

THiperBoton::THiperBoton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetWidth(80);
    SetHeight(40);
    if (ComponentState() & csDesigning)
        FCaption = "HiperBoton";
}

void THiperBoton::SetRedondeoWidth(TPorciento Value)
{
    FRedondeoWidth = Value;
    RequestPaint();
}

void THiperBoton::SetRedondeoHeight(TPorciento Value)
{
    FRedondeoHeight = Value;
    RequestPaint();
}

void THiperBoton::SetColorDesde(TColor Value)
{
    FColorDesde = Value;
    FColorActual = Value;
    RequestPaint();
}

void THiperBoton::SetColorHasta(TColor Value)
{
    FColorHasta = Value;
    RequestPaint();
}

void THiperBoton::SetColorMouseEncima(TColor Value)
{
    FColorMouseEncima = Value;
    RequestPaint();
}

void THiperBoton::SetCaption(const std::string& Value)
{
    FCaption = Value;
    RequestPaint();
}

void THiperBoton::SetAnchoBorde(TBorde Value)
{
    FAnchoBorde = Value;
    RequestPaint();
}

void THiperBoton::SetColorOver(TColor Value)
{
    FColorOver = Value;
    RequestPaint();
}

void THiperBoton::SetColorNotOver(TColor Value)
{
    FColorNotOver = Value;
    RequestPaint();
}

void THiperBoton::SetCambioAlClickear(bool Value)
{
    FCambioAlClickear = Value;
    RequestPaint();
}

void THiperBoton::SetCambioAlPasar(bool Value)
{
    FCambioAlPasar = Value;
    RequestPaint();
}

void THiperBoton::Paint()
{
    // The stored layout is still being read; a press that arrived meanwhile
    // stays pending for the first real paint.
    if (IsLoading())
        return;

    TCanvas& C = *Canvas();
    const std::int64_t W = Width();
    const std::int64_t H = Height();
    const std::int64_t B = FAnchoBorde;
    const std::int64_t RW = FRedondeoWidth;
    const std::int64_t RH = FRedondeoHeight;
    const std::int64_t A = (FCambioAlClickear && FPulsado) ? 2 : 1;

    // Drawn together before the caption: the canvas then writes each pixel
    // once.
    TFigureList Figures(static_cast<std::size_t>(2 * std::max<std::int64_t>(B, 0) + 256));

    C.Brush().Style = TBrushStyle::bsSolid;
    C.Pen().Style = TPenStyle::psClear;

    if (B >= 1) {
        const int Rings = static_cast<int>(B);
        // Top and left bands: shadow at the outer edge darkening inwards.
        const TStepBlend Outer(clBtnShadow, clBlack, Rings - 1);
        for (int I = 0; I < Rings; ++I)
            Figures.Add(Outer.Step(I), I, I, W - I, H - I, RW * (W - I) / 100, RH * (H - I) / 100);
        // Same-sized shapes walking up-left, so only their bottom and right
        // edges cover the outer set: highlight there, darkening inwards.
        const TStepBlend Inner(clBtnHighlight, clBlack, Rings - 1);
        for (int I = 0; I < Rings; ++I)
            Figures.Add(Inner.Step(I), 2 * B - 1 - I, 2 * B - 1 - I, W - I, H - I, RW * (W - B - I) / 100,
                        RH * (H - B - I) / 100);
    }

    // 256 shrinking shapes converge on the light spot: a quarter of the way in
    // when released, the centre when pressed.
    const std::int64_t BodyW = W - 2 * B;
    const std::int64_t BodyH = H - 2 * B;
    const TStepBlend Body(FColorActual, FColorHasta, 255);
    for (std::int64_t I = 0; I < 256; ++I) {
        Figures.Add(Body.Step(static_cast<int>(I)), B + A * BodyW * I / 1024, B + A * BodyH * I / 1024,
                    B + BodyW * (1024 - (4 - A) * I) / 1024, B + BodyH * (1024 - (4 - A) * I) / 1024,
                    BodyW * (256 - I) * RW / (256 * 100), BodyH * (256 - I) * RH / (256 * 100));
    }
    Figures.DrawOn(C);

    // The caption's own colour follows the hover state, never the font's.
    C.Font().Assign(Font());
    C.Font().SetColor(FMouseEncima ? FColorOver : FColorNotOver);
    C.Brush().Style = TBrushStyle::bsClear;
    const std::int64_t TW = C.TextWidth(FCaption);
    const std::int64_t TH = C.TextHeight(FCaption);
    C.TextOut(TFigureList::ToPixels(B + (W - TW - 2 * B) / 2), TFigureList::ToPixels(B + (H - TH - 2 * B) / 2),
              FCaption);

    FPulsado = false;
}

void THiperBoton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FCambioAlClickear) {
        FPulsado = true;
        Repaint();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void THiperBoton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FCambioAlClickear) {
        FPulsado = false;
        Repaint();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void THiperBoton::CMMouseEnter()
{
    if (!FMouseEncima && FCambioAlPasar) {
        FMouseEncima = true;
        FColorActual = FColorMouseEncima;
        Repaint();
    }
}

void THiperBoton::CMMouseLeave()
{
    if (FMouseEncima && FCambioAlPasar) {
        FMouseEncima = false;
        FColorActual = FColorDesde;
        Repaint();
    }
}
