#pragma once
// The keyboard's rule for the characters a key press types, which every
// backend applies to what its system says the key typed.
#include <string>

#include "Controls.h"

// The characters a key press hands KeyPress: those it types and, for a key
// of the main keyboard's number row (Place 1 to 10 from the key marked 1 to
// the one marked 0; 0 for any other key) that types no digit itself, with
// neither Ctrl nor Alt held, the digit marked at its place after them. The
// digits then work by their place on any layout: a French one types symbols
// on that row unshifted. A key that types a digit stays that digit alone, so
// no press ever gives two. With Ctrl or Alt held (AltGr among them) a key of
// the row hands no digit at all, whatever it types: those are the desktop's.
std::string PressedCharacters(const std::string& Typed, int Place, TShiftState Shift);
