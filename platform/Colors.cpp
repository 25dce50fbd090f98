/*
 * Turns texts into colours and colours into plain RGB values. StringToColor first asks
 * IdentToColor, which searches the identifier table, and hands any other text to StrToInt. What
 * comes back may still be a system colour; ColorToRGB resolves that through a second table,
 * indexed by the low byte. Both tables are constant, so the functions share no changing state and
 * may be called in any order.
 */
#include "Colors.h"

#include <array>
#include <cctype>

#include "SysUtils.h"

namespace {

struct TColorIdent {
    const char* Name;
    TColor Value;
};

// The length is written out by hand and must grow with a new identifier. If it were larger than
// the list, the entries left over would have a null Name, which SameText would read through.
constexpr std::array<TColorIdent, 42> ColorIdents{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clNone", clNone},
}};

// The classic desktop scheme, fixed so that pictures are the same everywhere.
constexpr std::array<TColor, 25> SystemColors{{
    RGB(192, 192, 192),  // clScrollBar
    RGB(0, 128, 128),  // clBackground
    RGB(0, 0, 128),  // clActiveCaption
    RGB(128, 128, 128),  // clInactiveCaption
    RGB(192, 192, 192),  // clMenu
    RGB(255, 255, 255),  // clWindow
    RGB(0, 0, 0),  // clWindowFrame
    RGB(0, 0, 0),  // clMenuText
    RGB(0, 0, 0),  // clWindowText
    RGB(255, 255, 255),  // clCaptionText
    RGB(192, 192, 192),  // clActiveBorder
    RGB(192, 192, 192),  // clInactiveBorder
    RGB(128, 128, 128),  // clAppWorkSpace
    RGB(0, 0, 128),  // clHighlight
    RGB(255, 255, 255),  // clHighlightText
    RGB(192, 192, 192),  // clBtnFace
    RGB(128, 128, 128),  // clBtnShadow
    RGB(128, 128, 128),  // clGrayText
    RGB(0, 0, 0),  // clBtnText
    RGB(192, 192, 192),  // clInactiveCaptionText
    RGB(255, 255, 255),  // clBtnHighlight
    RGB(0, 0, 0),  // cl3DDkShadow
    RGB(223, 223, 223),  // cl3DLight
    RGB(0, 0, 0),  // clInfoText
    RGB(255, 255, 225),  // clInfoBk
}};

bool SameText(const std::string& A, const char* B)
{
    std::size_t i = 0;
    for (; i < A.size() && B[i] != '\0'; ++i) {
        // tolower is undefined for a negative value other than EOF, so each char goes through
        // unsigned char first.
        if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    }
    // Both texts must end together: "clBtn" agrees with "clBtnFace" for five characters, but B[5]
    // is still 'F', so they differ.
    return i == A.size() && B[i] == '\0';
}

}  // namespace

// Color is written only on a match; otherwise it keeps the caller's value.
bool IdentToColor(const std::string& Ident, TColor& Color)
{
    for (const auto& Entry : ColorIdents) {
        if (SameText(Ident, Entry.Name)) {
            Color = Entry.Value;
            return true;
        }
    }
    return false;
}

TColor StringToColor(const std::string& S)
{
    TColor Color = 0;
    if (IdentToColor(S, Color))
        return Color;
    // A number is taken as it stands, with red in the low byte: "255" gives the same value as
    // clRed.
    return StrToInt(S);
}

TColor ColorToRGB(TColor Color)
{
    // System colours have the top bit set, which makes them negative as TColor. clNone is positive
    // and so passes through.
    if (Color < 0) {
        // clBtnFace is $8000000F: the mask leaves 15, and entry 15 is RGB(192, 192, 192). The
        // table must therefore stay in the order of the system colour numbers.
        const unsigned Index = static_cast<unsigned>(Color) & 0xFFu;
        if (Index < SystemColors.size())
            return SystemColors[Index];
        // An index from 25 to 255 has no entry and becomes black.
        return clBlack;
    }
    return Color;
}
