// The keyboard's rule (see Keyboard.h).
#include "Keyboard.h"

#include <algorithm>

std::string PressedCharacters(const std::string& Typed, int Place, TShiftState Shift)
{
    const auto IsDigit = [](char C) { return C >= '0' && C <= '9'; };
    std::string Result = Typed;
    if (Place < 1 || Place > 10)
        return Result;
    // Held with Ctrl or Alt the row is the desktop's on every layout, also
    // where it types digits of itself with them (Alt+4 on a US keyboard).
    if (Shift & (ssCtrl | ssAlt)) {
        Result.erase(std::remove_if(Result.begin(), Result.end(), IsDigit), Result.end());
        return Result;
    }
    if (std::none_of(Typed.begin(), Typed.end(), IsDigit))
        Result += static_cast<char>('0' + Place % 10);
    return Result;
}
