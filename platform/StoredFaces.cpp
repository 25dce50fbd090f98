// The stored layouts' faces (see StoredFaces.h).
#include "StoredFaces.h"

#include <algorithm>
#include <array>

#include "Pens.h"

namespace {

// Searched from front to back by StoredFace, which hands out pointers into this array.
constexpr std::array<TStoredFace, 4> Faces{{
    {"System", TFaceKind::Wide, false},
    {"Verdana", TFaceKind::Wide, true},
    {"MS Sans Serif", TFaceKind::Narrow, false},
    {"Tahoma", TFaceKind::Wide, true},
}};

}  // namespace

// The match is exact, case included. The result points into the constant table, so it stays valid
// and is never freed.
const TStoredFace* StoredFace(std::string_view Name)
{
    const auto It = std::find_if(Faces.begin(), Faces.end(), [&](const TStoredFace& F) { return F.Name == Name; });
    return It == Faces.end() ? nullptr : &*It;
}

int CharacterPixels(const TFont& Font)
{
    // A height of -12 gives 12 pixels; 15 gives 15 * 4 / 5 = 12; 0 gives 1.
    const int Pixels = Font.Height() < 0 ? -Font.Height() : std::max(1, Font.Height() * 4 / 5);
    return std::max(1, Pixels);
}
