#pragma once
// The game's piece definitions, in the order the main window installs them:
// the seven of every level, then the three that join from level 6. The well's
// own built-in list differs from these (its "T" is another colour); this is
// the one the game plays with, and the tests and benchmarks play with it too.
#include <array>

inline constexpr std::array<const char*, 7> BasePieces = {
    "Stick;clWhite;4;0100010001000100",
    "Block;clRed;2;1111",
    "Z;clLime;3;110011000",
    "S;clAqua;3;011110000",
    "T;clPurple;3;010111000",
    "L;clBlue;3;010010011",
    "Inverse L;clYellow;3;010010110",
};
inline constexpr std::array<const char*, 3> ExtraPieces = {
    "Semi L;clGray;2;0111",
    "Super L;clFuchsia;3;001001111",
    "Doble L;clTeal;3;001111100",
};
