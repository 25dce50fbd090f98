#pragma once
// Getting the toolkit up on a display, or saying in one line why it cannot
// be: the checks made before the toolkit starts, what it says meanwhile, and
// the sizes it is asked to show. Platform-private: only the platform's
// sources include Qt.
#include <QtGlobal>
#include <vector>

// Before the toolkit starts: there must be file descriptors to spare, the
// display platform must be one that can show the game's window (xcb or
// wayland), a display of it must answer, and a -visual id must be one that
// display offers. Whatever fails ends the process with one line on standard
// error: status 2 for an option that cannot work, 1 for an unusable machine
// or display. Argv is the command line the toolkit will read.
void CheckDisplay(int Argc, char** Argv);

// While the toolkit starts, its messages are held; should it give up, one
// line saying what failed comes first and what it said follows. What libraries
// write to standard error themselves is never held, and held messages are
// written out even when a signal ends the start-up. Once started, every
// message of the toolkit goes out with the program's name in front.
class TStartupGuard {
public:
    TStartupGuard();
    ~TStartupGuard();
    TStartupGuard(const TStartupGuard&) = delete;
    TStartupGuard& operator=(const TStartupGuard&) = delete;
};

// Before a main window of Width x Height logical pixels is shown: every
// screen's scale must be a finite number of at least MinimumScale, and the
// window must fit in MaximumWindowPixels device pixels. Otherwise one line
// names the setting that asked for it and the process ends with status 2.
// On an X display too shallow to draw on, says so in one line on standard
// error, naming the display and the depth needed, and exits with status 1
// (DisplayDepth.cpp).
void RefuseShallowDisplay();

constexpr double MinimumScale = 0.25;
constexpr qint64 MaximumWindowPixels = qint64(16) << 20;  // 64 MiB at 4 bytes a pixel
void CheckScale(int Width, int Height);
