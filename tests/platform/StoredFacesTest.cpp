// The height a font's characters are drawn at, which the backends that scale
// faces themselves (Qt, the browser) share: a negative height is the
// characters' own, a positive one the whole cell, about a fifth more.
#include <gtest/gtest.h>

#include "Graphics.h"
#include "StoredFaces.h"

TEST(StoredFaces, AFontsHeightGivesItsCharactersPixels)
{
    const struct {
        int Height;
        int Pixels;
    } Cases[] = {{-13, 13}, {-1, 1}, {16, 12}, {20, 16}, {1, 1}, {0, 1}};
    for (const auto& C : Cases) {
        TFont Font;
        Font.SetHeight(C.Height);
        EXPECT_EQ(CharacterPixels(Font), C.Pixels) << "height " << C.Height;
    }
}
