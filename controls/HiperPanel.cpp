#include "HiperPanel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "FigureList.h"
#include "SysUtils.h"

namespace {

struct TChannels {
    int R;
    int G;
    int B;
};

TChannels Split(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    return {GetRValue(C), GetGValue(C), GetBValue(C)};
}

}  // namespace

THiperPanel::THiperPanel(TComponent* AOwner) : TPanel(AOwner)
{
    SetWidth(200);
    SetHeight(300);
}

void THiperPanel::SetRedondeoWidth(TPorciento Value)
{
    FRedondeoWidth = Value;
    RequestPaint();
}

void THiperPanel::SetRedondeoHeight(TPorciento Value)
{
    FRedondeoHeight = Value;
    RequestPaint();
}

void THiperPanel::SetAnchoInteriorW(TBorde Value)
{
    FAnchoInteriorW = Value;
    RequestPaint();
}

void THiperPanel::SetAnchoInteriorH(TBorde Value)
{
    FAnchoInteriorH = Value;
    RequestPaint();
}

void THiperPanel::SetBorde(TBorde Value)
{
    FBorde = Value;
    RequestPaint();
}

void THiperPanel::SetColorBorde(TColor Value)
{
    FColorBorde = Value;
    RequestPaint();
}

void THiperPanel::SetColorFondo(TColor Value)
{
    FColorFondo = Value;
    RequestPaint();
}

void THiperPanel::SetColorLuz(TColor Value)
{
    FColorLuz = Value;
    RequestPaint();
}

void THiperPanel::Paint()
{
    if (IsLoading())
        return;

    TCanvas& C = *Canvas();
    const std::int64_t W = Width();
    const std::int64_t H = Height();
    const std::int64_t B = FBorde;
    const std::int64_t AW = FAnchoInteriorW;
    const std::int64_t AH = FAnchoInteriorH;
    const std::int64_t RW = FRedondeoWidth;
    const std::int64_t RH = FRedondeoHeight;

    // Drawn together at the end: the canvas then writes each pixel once.
    TFigureList Figures(261);

    const TChannels Base = Split(FColorBorde);
    const TChannels Light = Split(FColorLuz);
    // Halfway to white for the lit bands, halfway to black for the shaded
    // ones; the outer shade rounds up and the inner one down.
    const TColor LightBand = RGB((Base.R + 255) / 2, (Base.G + 255) / 2, (Base.B + 255) / 2);
    const TColor OuterShade = RGB((Base.R + 1) / 2, (Base.G + 1) / 2, (Base.B + 1) / 2);
    const TColor InnerShade = RGB(Base.R / 2, Base.G / 2, Base.B / 2);

    C.Brush().Style = TBrushStyle::bsSolid;
    C.Pen().Style = TPenStyle::psClear;

    // Raised frame: the shade covers the light band except along top and left.
    Figures.Add(LightBand, 0, 0, W, H, RW * W / 100, RH * H / 100);
    Figures.Add(OuterShade, B, B, W, H, RW * (W - B) / 100, RH * (H - B) / 100);

    // The first step leaves the shade showing along right and bottom; the
    // rest close in on a point a quarter of the way in from the upper left.
    const std::int64_t IW = W - 2 * B;
    const std::int64_t IH = H - 2 * B;
    for (std::int64_t N = 0; N < 256; ++N) {
        const int Step = static_cast<int>(N);
        const TColor Gradient =
            RGB(Base.R + MulDiv(Step, Light.R - Base.R, 255), Base.G + MulDiv(Step, Light.G - Base.G, 255),
                Base.B + MulDiv(Step, Light.B - Base.B, 255));
        Figures.Add(Gradient, B + N * IW / 1024, B + N * IH / 1024, B + IW * (1024 - 3 * N) / 1024,
                    B + IH * (1024 - 3 * N) / 1024, IW * (256 - N) * RW / (256 * 100),
                    IH * (256 - N) * RH / (256 * 100));
    }

    // Sunken window: shade along top and left, light along right and bottom.
    // All three share the corner of the outermost one.
    const std::int64_t WindowW = W - 2 * (B + AW);
    const std::int64_t WindowH = H - 2 * (B + AH);
    const std::int64_t CW = RW * WindowW / 100;
    const std::int64_t CH = RH * WindowH / 100;
    Figures.Add(InnerShade, B + AW, B + AH, W - B - AW, H - B - AH, CW, CH);
    Figures.Add(LightBand, 2 * B + AW, 2 * B + AH, W - B - AW, H - B - AH, CW, CH);
    Figures.Add(FColorFondo, 2 * B + AW, 2 * B + AH, W - 2 * B - AW, H - 2 * B - AH, CW, CH);
    Figures.DrawOn(C);
}
