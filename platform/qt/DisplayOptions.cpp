// The toolkit's options that choose the display (see DisplayOptions.h).
#include "DisplayOptions.h"

#include "Startup.h"

// Arguments are taken in pairs, so an option in last place without a value is ignored, and a value
// is never itself read as an option. The Has flags tell an empty value from none: XDisplayName
// returns an empty -display as given, without asking DISPLAY.
TDisplayOptions ReadOptions(int Argc, char** Argv)
{
    TDisplayOptions Result;
    for (int I = 1; I + 1 < Argc; ++I) {
        std::string Arg = Argv[I];
        if (Arg.compare(0, 2, "--") == 0)
            Arg.erase(0, 1);
        if (Arg == "-platform") {
            Result.Platform = Argv[++I];
            Result.HasPlatform = true;
        } else if (Arg == "-display") {
            Result.Display = Argv[++I];
            Result.HasDisplay = true;
        } else if (Arg == "-visual") {
            Result.Visual = Argv[++I];
            Result.HasVisual = true;
        }
    }
    return Result;
}

std::string XDisplayName(const TDisplayOptions& Options)
{
    return Options.HasDisplay ? Options.Display : Env("DISPLAY");
}
