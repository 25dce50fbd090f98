// Message boxes: the system's own.
#include "Win.h"

namespace Sys {

void Box(Handle Owner, const std::string& Text, const std::string& Title, bool IsError)
{
    MessageBoxW(Win(Owner), Wide(Text).c_str(), Wide(Title).c_str(), MB_OK | (IsError ? MB_ICONERROR : 0));
}

}  // namespace Sys
