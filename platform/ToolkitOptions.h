#pragma once
// The options of the program's arguments that the window system's toolkit
// takes itself, for the command line to know them: Qt's on Linux, none on
// Windows or in the browser (NoToolkitOptions.cpp).
#include <span>

// An option the toolkit takes out of the program's arguments itself
// (Initialize). Value: followed by a value ("-display :1"); Joined: also
// written with it after "=" ("-style=fusion"). A leading "--" counts as "-".
struct TToolkitOption {
    const char* Name;
    bool Value;
    bool Joined;
};
// This build's toolkit options (none where the window system takes none),
// and the lines of the usage that name them ("" when there are none).
std::span<const TToolkitOption> ToolkitOptions();
const char* ToolkitOptionsUsage();
