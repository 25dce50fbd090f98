#pragma once
// The toolkit's options that choose the display, read as the toolkit reads
// them: a leading "--" counts as "-", and the last one given wins. Only
// reads; whether a value can work is for the display check to say.
#include <string>

struct TDisplayOptions {
    std::string Platform, Display, Visual;
    bool HasPlatform = false, HasDisplay = false, HasVisual = false;
};

TDisplayOptions ReadOptions(int Argc, char** Argv);

// The X display the toolkit would open: -display's, or else DISPLAY's
// (empty when neither names one).
std::string XDisplayName(const TDisplayOptions& Options);
