// Text in the browser: the canvas's own fillText draws the
// stored faces' stand-ins, which every browser has, at the surface's device
// resolution, as coverage that becomes the text's alpha over the surface's
// premultiplied pixels (DeviceText.cpp lays it); measured with the same font.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Backend.h"
#include "DeviceText.h"
#include "Graphics.h"
#include "StoredFaces.h"
#include "Surface.h"
#include "Web.h"

namespace {

// What the page asks for in place of each kind of stored face: the wide ones
// by Verdana where there is one (DejaVu Sans, its Linux stand-in, after it),
// the narrow "MS Sans Serif" by Arial (Liberation Sans after it).
const char* StandInsFor(TFaceKind Kind)
{
    return Kind == TFaceKind::Narrow ? "Arial, 'Liberation Sans', Helvetica, sans-serif"
                                     : "Verdana, 'DejaVu Sans', sans-serif";
}

// An outline face is asked for by its own name first, where the browser has
// it; a bitmap face only Windows draws, so only its stand-ins are.
std::string ListFor(const TStoredFace& Face)
{
    const std::string_view StandIns = StandInsFor(Face.Kind);
    if (!Face.Outline || StandIns.starts_with(Face.Name))
        return std::string(StandIns);
    return std::string(Face.Name) + ", " + std::string(StandIns);
}

const char* FaceOf(const TFont& Font)
{
    const TStoredFace* Stored = StoredFace(Font.Name());
    if (!Stored)
        return "sans-serif";
    // Made once each: every text measured and drawn asks for its face.
    static std::map<const TStoredFace*, std::string> Lists;
    auto It = Lists.find(Stored);
    if (It == Lists.end())
        It = Lists.emplace(Stored, ListFor(*Stored)).first;
    return It->second.c_str();
}

int SizeOf(const TFont& Font, int Scale) { return CharacterPixels(Font) * Scale; }

}  // namespace

void DeviceTextSize(const TFont& Font, const std::string& Text, int Scale, int& Width, int& Height)
{
    galdrix_text_measure(FaceOf(Font), SizeOf(Font, Scale), Font.Bold(), Text.c_str(), &Width, &Height);
}

bool DeviceTextCoverage(const TFont& Font, const std::string& Text, int Scale, std::vector<std::uint8_t>& Coverage,
                        int& Width, int& Height)
{
    DeviceTextSize(Font, Text, Scale, Width, Height);
    if (Width <= 0 || Height <= 0)
        return false;
    try {
        Coverage.assign(static_cast<std::size_t>(Width) * Height, 0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(Width, Height);
        return false;
    }
    galdrix_text_draw(FaceOf(Font), SizeOf(Font, Scale), Font.Bold(), Text.c_str(), Width, Height, Coverage.data());
    return true;
}
