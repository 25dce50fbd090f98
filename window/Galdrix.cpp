// The program: the main window, the About window kept hidden until asked for,
// and the event loop until the main window closes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Forms.h"
#include "SysUtils.h"
#include "ToolkitOptions.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Version.h"

namespace {

// The window system's own options follow, as this build takes them.
const char Usage[] =
    "Usage: galdrix [OPTION]...\n"
    "Galdrix " GALDRIX_VERSION
    ", a falling-block puzzle game: steer each falling piece so that\n"
    "it completes whole rows, which then vanish. \"Jugar\" starts a game.\n"
    "\n"
    "Keys (main keyboard, numeric keypad with Num Lock on or off, cursor keys):\n"
    "  4  Left     move left\n"
    "  6  Right    move right\n"
    "  2  Down     one row down\n"
    "  5           drop\n"
    "  8  Up       turn\n"
    "  Escape      closes the About window\n"
    "\n"
    "Options:\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n";

// Arguments are repeated escaped: a terminal must show them, not obey them.
int Refuse(const std::string& What)
{
    std::fputs(("galdrix: " + What + "; try 'galdrix --help'\n").c_str(), stderr);
    return 2;
}

// Output that cannot be written is an error, as for the standard tools: one
// line on standard error and status 1. StdoutClosed: standard output was
// closed when the program started (and now leads nowhere).
int Print(const char* Text, bool StdoutClosed)
{
    errno = 0;
    if (!StdoutClosed && std::fputs(Text, stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    const int Error = StdoutClosed ? EBADF : errno;
    const std::string Line =
        std::string("galdrix: write error") + (Error ? ": " : "") + (Error ? std::strerror(Error) : "") + "\n";
    std::fputs(Line.c_str(), stderr);
    return 1;
}

// Before the toolkit starts, so that help and version need no display.
// Returns the exit status, or -1 to go on and play.
int CommandLine(int Argc, char** Argv, bool StdoutClosed)
{
    bool Options = true;
    for (int I = 1; I < Argc; ++I) {
        const std::string Arg = Argv[I];
        // The usual end of options; the game takes no other arguments, so
        // anything after it is as unexpected as before it.
        if (Options && Arg == "--") {
            Options = false;
            continue;
        }
        if (!Options)
            return Refuse("unexpected argument '" + EscapeText(Arg) + "'");
        if (Arg == "--help" || Arg == "-h") {
            return Print((std::string(Usage) + ToolkitOptionsUsage()).c_str(), StdoutClosed);
        }
        if (Arg == "--version") {
            return Print("galdrix " GALDRIX_VERSION "\n", StdoutClosed);
        }
        if (Arg.size() < 2 || Arg[0] != '-')
            return Refuse("unexpected argument '" + EscapeText(Arg) + "'");
        std::string Name = Arg.substr(Arg.compare(0, 2, "--") == 0 ? 2 : 1);
        const std::string::size_type Equals = Name.find('=');
        const bool Joined = Equals != std::string::npos;
        if (Joined)
            Name.resize(Equals);
        const TToolkitOption* Known = nullptr;
        for (const TToolkitOption& O : ToolkitOptions())
            if (Name == O.Name)
                Known = &O;
        if (!Known || (Joined && !Known->Joined))
            return Refuse("unknown option '" + EscapeText(Arg) + "'");
        // An empty value (-platform '') would leave the toolkit guessing.
        if (Known->Value && !Joined && (++I >= Argc || !*Argv[I]))
            return Refuse("option '" + EscapeText(Arg) + "' needs a value");
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before anything else: a closed standard descriptor would be taken by
    // the first file or connection opened, and the toolkit's messages would
    // be written into it.
    const int Closed = OpenStandardDescriptors();
    if (const int Status = CommandLine(argc, argv, (Closed & 2) != 0); Status >= 0)
        return Status;
    Application->Initialize(argc, argv);
    Application->SetTitle("Galdrix " GALDRIX_VERSION);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
    return 0;
}
