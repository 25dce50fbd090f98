// A canvas's font (see Pens.h).
#include "Pens.h"

// Writes the fields directly, not through the setters, and the target keeps its own OnChange
// handler.
void TFont::Assign(const TFont& Source)
{
    FName = Source.FName;
    FHeight = Source.FHeight;
    FBold = Source.FBold;
    FColor = Source.FColor;
}

// Fonts that differ only in their OnChange handler compare equal.
bool TFont::operator==(const TFont& Other) const
{
    return FName == Other.FName && FHeight == Other.FHeight && FBold == Other.FBold && FColor == Other.FColor;
}
