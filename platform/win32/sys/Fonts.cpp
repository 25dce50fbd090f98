// Text through GDI: the stored faces realised once each, or an outline face
// where the stored one cannot draw the height asked, measured and drawn as
// coverage for the toolkit to colour.
#include "Win.h"

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace Sys {

namespace {

HDC MeasuringDC()
{
    static HDC DC = CreateCompatibleDC(nullptr);
    return DC;
}

HFONT NewFont(const std::wstring& Name, int Height, int Weight)
{
    LOGFONTW Log{};
    Log.lfHeight = Height;
    Log.lfWeight = Weight;
    Log.lfCharSet = DEFAULT_CHARSET;
    Log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    Log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    // Grey levels only: the coverage becomes the text's alpha, which
    // sub-pixel colours would not survive.
    Log.lfQuality = ANTIALIASED_QUALITY;
    const std::wstring Short = Name.substr(0, LF_FACESIZE - 1);
    std::copy(Short.begin(), Short.end(), Log.lfFaceName);
    return CreateFontIndirectW(&Log);
}

// White on black into a DIB of its own, the text at X = 0 and, overstruck,
// again at X = 1: any channel of a pixel is how much the text covers it.
void Render(HFONT Font, bool Overstrike, const std::wstring& Text, int Width, int Height,
            std::vector<std::uint8_t>& Coverage)
{
    Coverage.assign(static_cast<std::size_t>(std::max(Width, 0)) * static_cast<std::size_t>(std::max(Height, 0)), 0);
    if (Width <= 0 || Height <= 0)
        return;
    void* Bits = nullptr;
    HBITMAP Bitmap = static_cast<HBITMAP>(Sys::NewPixelBitmap(Width, Height, Bits));
    if (!Bitmap)
        return;
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ OldBitmap = SelectObject(DC, Bitmap);
    HGDIOBJ OldFont = SelectObject(DC, Font);
    RECT All{0, 0, Width, Height};
    FillRect(DC, &All, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, RGB(255, 255, 255));
    for (int X = 0; X <= (Overstrike ? 1 : 0); ++X)
        TextOutW(DC, X, 0, Text.c_str(), static_cast<int>(Text.size()));
    GdiFlush();
    const auto* Pixels = static_cast<const std::uint32_t*>(Bits);
    for (std::size_t I = 0; I < Coverage.size(); ++I)
        Coverage[I] = static_cast<std::uint8_t>((Pixels[I] >> 8) & 0xFF);
    SelectObject(DC, OldFont);
    SelectObject(DC, OldBitmap);
    DeleteDC(DC);
    DeleteObject(Bitmap);
}

// All the ink a sample of lower and upper case leaves in Font.
long Ink(HFONT Font)
{
    static const std::wstring Sample = L"HOlmnaegx";
    HDC DC = MeasuringDC();
    HGDIOBJ Old = SelectObject(DC, Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    SIZE Size{0, 0};
    GetTextExtentPoint32W(DC, Sample.c_str(), static_cast<int>(Sample.size()), &Size);
    SelectObject(DC, Old);
    std::vector<std::uint8_t> Coverage;
    Render(Font, false, Sample, Size.cx + Metrics.tmOverhang + 2, Metrics.tmHeight, Coverage);
    long Sum = 0;
    for (const std::uint8_t C : Coverage)
        Sum += C;
    return Sum;
}

std::wstring RealisedName(HDC DC)
{
    wchar_t Name[LF_FACESIZE]{};
    GetTextFaceW(DC, LF_FACESIZE, Name);
    return Name;
}

bool Scalable(const TEXTMETRICW& Metrics) { return (Metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0; }

int CALLBACK AddRasterCell(const LOGFONTW*, const TEXTMETRICW* Metrics, DWORD Type, LPARAM Cells)
{
    if (Type & RASTER_FONTTYPE)
        reinterpret_cast<std::vector<LONG>*>(Cells)->push_back(Metrics->tmHeight);  // NOLINT(performance-no-int-to-ptr)
    return 1;
}

// Whether the font selected in DC draws Height (negative: the characters'
// height, positive: the cell's) as it is. Outline faces draw any height. A
// raster face draws only its own cells; asked for another, the system gives
// a cell of a wrong height or one of its own scaled up, whose pixels the
// system may not scale with it (Wine spreads the unscaled letters over the
// scaled advances), and so is refused too.
bool DrawsAsAsked(HDC DC, int Height)
{
    TEXTMETRICW Metrics{};
    if (!GetTextMetricsW(DC, &Metrics))
        return false;
    if (Scalable(Metrics) || Height == 0)
        return true;
    const LONG Got = Height < 0 ? Metrics.tmHeight - Metrics.tmInternalLeading : Metrics.tmHeight;
    if (Got != std::abs(Height))
        return false;
    LOGFONTW Face{};
    Face.lfCharSet = DEFAULT_CHARSET;
    const std::wstring Name = RealisedName(DC).substr(0, LF_FACESIZE - 1);
    std::copy(Name.begin(), Name.end(), Face.lfFaceName);
    std::vector<LONG> Cells;
    EnumFontFamiliesExW(DC, &Face, AddRasterCell, reinterpret_cast<LPARAM>(&Cells), 0);
    return std::find(Cells.begin(), Cells.end(), Metrics.tmHeight) != Cells.end();
}

// A font as the system realised it, and whether its bold is drawn here by
// overstriking, as GDI does for the faces that have no bold of their own.
struct TRealisedFont {
    HFONT Font = nullptr;
    bool Overstrike = false;
};

// Faces that stand in for a stored face that cannot be drawn at the height
// asked (the bitmap faces "MS Sans Serif" and "System" at any height but
// their few own): outline faces as narrow as those, in every Windows since
// 2000. "Microsoft Sans Serif" is the outline twin of "MS Sans Serif", with
// its widths; Wine has no face of that name and maps it to a metric twin of
// Arial when the host has one (Liberation Sans, as the Linux build draws "MS
// Sans Serif"). Tahoma comes with Wine itself, so one stays where the host
// has no fonts at all.
constexpr std::array<const wchar_t*, 2> StandIns{L"Microsoft Sans Serif", L"Tahoma"};

// Fonts by face, kept for the program's life: the game uses a handful. One
// and the same font measures and draws each text.
const TRealisedFont& FontOf(const TFace& Face)
{
    static std::map<std::tuple<std::string, int, bool>, TRealisedFont> Fonts;
    const auto Key = std::make_tuple(Face.Name, Face.Height, Face.Bold);
    if (const auto It = Fonts.find(Key); It != Fonts.end())
        return It->second;
    const int Weight = Face.Bold ? FW_BOLD : FW_NORMAL;
    HDC DC = MeasuringDC();
    HFONT Font = NewFont(Wide(Face.Name), Face.Height, Weight);
    HGDIOBJ Old = SelectObject(DC, Font);
    if (!DrawsAsAsked(DC, Face.Height)) {
        for (const wchar_t* Name : StandIns) {
            HFONT StandIn = NewFont(Name, Face.Height, Weight);
            SelectObject(DC, StandIn);
            TEXTMETRICW Metrics{};
            if (StandIn && GetTextMetricsW(DC, &Metrics) && Scalable(Metrics)) {
                DeleteObject(Font);
                Font = StandIn;
                break;
            }
            SelectObject(DC, Font);
            DeleteObject(StandIn);
        }
    }
    SelectObject(DC, Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    const std::wstring Realised = RealisedName(DC);
    SelectObject(DC, Old);
    bool Overstrike = false;
    if (Face.Bold && Metrics.tmWeight < FW_BOLD) {
        Overstrike = true;
    } else if (Face.Bold) {
        // The system's word on the weight is not enough: a face may say bold
        // and draw the regular strokes at bold advances (Wine's Tahoma). A
        // face that is bold only ("System") is bold as it is.
        HFONT Regular = NewFont(Realised, Face.Height, FW_NORMAL);
        SelectObject(DC, Regular);
        TEXTMETRICW Plain{};
        GetTextMetricsW(DC, &Plain);
        SelectObject(DC, Old);
        Overstrike = Plain.tmWeight < FW_BOLD && Ink(Font) * 10 < Ink(Regular) * 11;
        DeleteObject(Regular);
    }
    return Fonts.emplace(Key, TRealisedFont{Font, Overstrike}).first->second;
}

}  // namespace

void TextSize(const TFace& Face, const std::string& Utf8, int& Width, int& Height)
{
    const TRealisedFont& Font = FontOf(Face);
    HDC DC = MeasuringDC();
    HGDIOBJ Old = SelectObject(DC, Font.Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    const std::wstring Text = Wide(Utf8);
    SIZE Size{0, 0};
    if (!Text.empty())
        GetTextExtentPoint32W(DC, Text.c_str(), static_cast<int>(Text.size()), &Size);
    SelectObject(DC, Old);
    // Overstruck, the last glyph reaches one pixel further.
    Width = Size.cx + (Font.Overstrike && Size.cx > 0 ? 1 : 0);
    Height = Metrics.tmHeight;
}

void TextCoverage(const TFace& Face, const std::string& Utf8, std::vector<std::uint8_t>& Coverage, int& Width,
                  int& Height)
{
    TextSize(Face, Utf8, Width, Height);
    const TRealisedFont& Font = FontOf(Face);
    Render(Font.Font, Font.Overstrike, Wide(Utf8), Width, Height, Coverage);
}

}  // namespace Sys
