// galdrix.com, the game's console companion: cmd and PowerShell run it for
// `galdrix` (a .com before an .exe), and being a console program it is
// waited for, so the game's --help and --version come before the prompt and
// its exit status reaches %errorlevel%.
#include "Sys.h"

int main() { return Sys::RunGameFromConsole(); }
