#pragma once
// Getting the toolkit up on a display, or saying in one line why it cannot
// be. Three jobs, each in a file of its own: the display check before the
// toolkit starts (DisplayCheck.cpp, whose parts each have a file of their
// own too: DisplayOptions, DisplayPlatforms, AnswerDeadline, LentStderr,
// XDisplay, XAuthority, XVisual, WaylandDisplay), the guard over the
// start-up itself (StartupGuard.cpp) and the scale check before the main
// window is shown (ScaleCheck.cpp); what they share in saying things is in
// Startup.cpp.
// Platform-private: only the platform's sources include Qt.
#include <signal.h>

#include <QtGlobal>
#include <string>

struct xcb_connection_t;

// What the display check found: the display platform the toolkit is about
// to start, named for the line said should it fail, and the file of its
// plugin. The check's own connection to an X display stays open until
// Release: a server that resets when its last client leaves must never see
// the game leave between the check and the toolkit's own connection.
class TDisplayTarget {
public:
    TDisplayTarget() = default;
    TDisplayTarget(std::string Starting, std::string Plugin, xcb_connection_t* Probe = nullptr);
    ~TDisplayTarget();
    TDisplayTarget(TDisplayTarget&& Other) noexcept;
    TDisplayTarget& operator=(TDisplayTarget&&) = delete;
    TDisplayTarget(const TDisplayTarget&) = delete;
    TDisplayTarget& operator=(const TDisplayTarget&) = delete;

    const std::string& Starting() const { return FStarting; }
    const std::string& Plugin() const { return FPlugin; }
    void Release();

private:
    std::string FStarting = "display platform";
    std::string FPlugin;
    xcb_connection_t* FProbe = nullptr;
};

// Before the toolkit starts: there must be file descriptors to spare, the
// display platform must be one that can show the game's window (xcb or
// wayland), a display of it must answer within a few seconds and accept the
// connection's authorisation, and a -visual id must be one that display
// offers. Whatever fails ends the process with one line on standard error:
// status 2 for an option that cannot work, 1 for an unusable machine or
// display. Argv is the command line the toolkit will read.
TDisplayTarget CheckDisplay(int Argc, char** Argv);

// From the toolkit's start to the end of the run. While the toolkit
// starts, its messages are held; should it give up, one line saying what
// failed comes first and what it said follows. What libraries write to
// standard error themselves is never held, and held messages are written
// out even when a signal ends the start-up. Once started (ToolkitStarted),
// every message of the toolkit goes out with the program's name in front,
// and a stack that runs out or a fault still leaves a line: short of
// memory, one naming it and status 1; otherwise the signal, and the fault
// then ends the program as it would have.
// A thread the toolkit cannot create, at any time, ends the game with one
// line naming the limits that stopped it: the toolkit would wait for it for
// ever.
class TStartupGuard {
public:
    explicit TStartupGuard(const TDisplayTarget& Target);
    ~TStartupGuard();
    TStartupGuard(const TStartupGuard&) = delete;
    TStartupGuard& operator=(const TStartupGuard&) = delete;
    void ToolkitStarted();
    // The main window is shown: a stack that runs out from now on does so
    // while playing, not while starting.
    void Playing();
};

// Before a main window of Width x Height logical pixels is shown: every
// screen's scale must be a finite number of at least MinimumScale, and the
// window must fit in MaximumWindowPixels device pixels. Otherwise one line
// names the setting that asked for it and the process ends with status 2.
constexpr double MinimumScale = 0.25;
constexpr qint64 MaximumWindowPixels = qint64(16) << 20;  // 64 MiB at 4 bytes a pixel
void CheckScale(int Width, int Height);

// On an X display too shallow to draw on, says so in one line on standard
// error, naming the display and the depth needed, and exits with status 1
// (DisplayDepth.cpp).
void RefuseShallowDisplay();

// When a face the game draws with is not installed, one warning line names
// it and the package that provides it; the game plays on (FaceCheck.cpp).
void WarnMissingFaces();

// The process's one alarm, the deadline over a step of the start-up (the
// display's answer, the toolkit's start): while armed, SIGALRM runs Action
// once Seconds have passed; disarmed (Disarm, or the object's end) the alarm
// is off and SIGALRM's previous action back. One step at a time: a second
// alarm armed meanwhile would silently replace the first's deadline, so
// arming it ends the process instead.
class TProcessAlarm {
public:
    TProcessAlarm(const struct sigaction& Action, unsigned Seconds);
    ~TProcessAlarm() { Disarm(); }
    TProcessAlarm(const TProcessAlarm&) = delete;
    TProcessAlarm& operator=(const TProcessAlarm&) = delete;
    void Disarm();

private:
    struct sigaction FPrevious {};
    bool FArmed = true;
};

// What the three jobs share: a line on standard error with the program's
// name in front, written whatever the state of stdio, and the end of the
// process with it.
void WriteAll(const char* Text, std::size_t Length);
void Say(const std::string& Line);
[[noreturn]] void Quit(int Status, const std::string& Line);
std::string Env(const char* Name);
std::string Quoted(const std::string& Text);
// The tail of a line that says a connection failed, for the errors that are
// the machine's rather than the display's (out of descriptors, of memory);
// empty for any other.
std::string WhyFailed(int Error);
// How many more descriptors the process may open, counting up to Wanted;
// only system calls, so that a signal handler may ask too.
int FreeDescriptors(int Wanted);
// Whether the process can still map a modest amount of memory (a toolkit
// library, an image): asked of the kernel, which applies `ulimit -v`.
bool MemoryToSpare();
