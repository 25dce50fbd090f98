#pragma once
// The faces the stored layouts name, and the kind of face each is, so that
// every backend that cannot draw them by name stands in for each kind alike
// and keeps only its own system's names for the kinds. Platform-private.
#include <string_view>

class TFont;

enum class TFaceKind {
    // Verdana and the faces as wide as it ("System", Tahoma).
    Wide,
    // "MS Sans Serif", narrower, which the About window's labels are laid for.
    Narrow,
};

struct TStoredFace {
    std::string_view Name;
    TFaceKind Kind;
    // An outline face that a system other than Windows may have by this
    // name; the others are Windows's bitmap faces, which only it draws.
    bool Outline;
};

// The stored face named Name; nullptr for a face no stored layout names.
const TStoredFace* StoredFace(std::string_view Name);

// The height Font's characters are drawn at, in pixels: a negative height is
// the characters' height; a positive one the whole cell, internal leading
// included, which is about a fifth more. At least 1.
int CharacterPixels(const TFont& Font);
