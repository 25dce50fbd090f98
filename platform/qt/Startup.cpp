#include "Startup.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SysUtils.h"

namespace {

// The toolkit's display connection, its event loop's wake-ups and the files
// it opens while starting (plugins, fonts) need about this many at once;
// with fewer it dies of a trap in a library, not with a message.
constexpr int NeededDescriptors = 8;

void WriteAll(const char* Text, std::size_t Length)
{
    while (Length > 0) {
        const ssize_t N = write(2, Text, Length);
        if (N <= 0)
            return;
        Text += N;
        Length -= static_cast<std::size_t>(N);
    }
}

void Say(const std::string& Line)
{
    std::fflush(stderr);
    const std::string Text = "galdrix: " + Line + "\n";
    WriteAll(Text.data(), Text.size());
}

// Nothing of the program needs tearing down this early or this late, and
// with the toolkit half up its destructors are better left alone.
[[noreturn]] void Quit(int Status, const std::string& Line)
{
    Say(Line);
    _exit(Status);
}

std::string Env(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

std::string Quoted(const std::string& Text) { return '"' + EscapeText(Text) + '"'; }

// How many more descriptors the process may open, counting up to Wanted;
// only system calls, so that a signal handler may ask too.
int FreeDescriptors(int Wanted)
{
    int Opened[64];
    int Count = 0;
    Wanted = std::min(Wanted, 64);
    while (Count < Wanted) {
        const int Fd =
            Count == 0 ? open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : fcntl(Opened[0], F_DUPFD_CLOEXEC, 0);
        if (Fd < 0)
            break;
        Opened[Count++] = Fd;
    }
    for (int I = 0; I < Count; ++I)
        close(Opened[I]);
    return Count;
}

// Whether the process can still map a modest amount of memory (a toolkit
// library, an image): asked of the kernel, which applies `ulimit -v`.
bool MemoryToSpare()
{
    constexpr std::size_t Probe = std::size_t(16) << 20;
    void* P = mmap(nullptr, Probe, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (P == MAP_FAILED)
        return false;
    munmap(P, Probe);
    return true;
}

std::string WhyFailed(int Error)
{
    switch (Error) {
    case EMFILE:
    case ENFILE: return ": out of file descriptors";
    case ENOMEM:
    case ENOBUFS: return ": out of memory";
    default: return "";
    }
}

// The toolkit's options that choose the display, as it reads them (a leading
// "--" counts as "-"; the last one given wins).
struct TDisplayOptions {
    std::string Platform, Display, Visual;
    bool HasPlatform = false, HasDisplay = false, HasVisual = false;
};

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

bool PluginInstalled(const std::string& Name)
{
    std::vector<QString> Dirs{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& Dir : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        Dirs.push_back(Dir + QStringLiteral("/platforms"));
    for (const QString& Dir :
         qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        Dirs.push_back(Dir);
    const QString File = QStringLiteral("/libq") + QString::fromStdString(Name) + QStringLiteral(".so");
    return std::any_of(Dirs.begin(), Dirs.end(), [&](const QString& Dir) { return QFileInfo::exists(Dir + File); });
}

// The display platforms the toolkit will try, in its order, and what chose them.
std::vector<std::string> Platforms(const TDisplayOptions& Options, std::string& Source)
{
    std::string Order = "xcb";
    const std::string Session = Env("XDG_SESSION_TYPE");
    if (Session == "x11") {
        Order = "xcb";
    } else if (Session == "wayland") {
        std::string Desktop = Env("XDG_CURRENT_DESKTOP") + ":" + Env("XDG_SESSION_DESKTOP");
        std::transform(Desktop.begin(), Desktop.end(), Desktop.begin(),
                       [](unsigned char C) { return std::tolower(C); });
        if (Desktop.find("gnome") == std::string::npos)
            Order = "wayland;xcb";
    }
    if (const std::string Chosen = Env("QT_QPA_PLATFORM"); !Chosen.empty()) {
        Order = Chosen;
        Source = "QT_QPA_PLATFORM";
    }
    if (Options.HasPlatform) {
        Order = Options.Platform;
        Source = "-platform";
    }
    std::vector<std::string> Result;
    for (std::size_t From = 0; From <= Order.size();) {
        std::size_t To = Order.find(';', From);
        if (To == std::string::npos)
            To = Order.size();
        std::string Name = Order.substr(From, To - From);
        Name.resize(std::min(Name.find(':'), Name.size()));
        if (!Name.empty())
            Result.push_back(Name);
        From = To + 1;
    }
    return Result;
}

// The -visual id given, as the toolkit reads it (decimal, or hexadecimal
// after "0x"), offered by the screen that the connection opened on.
void CheckVisual(xcb_connection_t* Connection, int Screen, const std::string& Display, const std::string& Visual)
{
    char* End = nullptr;
    errno = 0;
    const unsigned long Id = std::strtoul(Visual.c_str(), &End, 0);
    if (Visual.empty() || *End || errno || Id > 0xFFFFFFFFul)
        Quit(2, "option '-visual' needs a visual id, not " + Quoted(Visual));
    xcb_screen_iterator_t Roots = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    for (int I = 0; I < Screen && Roots.rem; ++I)
        xcb_screen_next(&Roots);
    if (Roots.rem) {
        for (auto Depths = xcb_screen_allowed_depths_iterator(Roots.data); Depths.rem; xcb_depth_next(&Depths))
            for (auto Visuals = xcb_depth_visuals_iterator(Depths.data); Visuals.rem; xcb_visualtype_next(&Visuals))
                if (Visuals.data->visual_id == Id)
                    return;
    }
    Quit(2, "display " + Quoted(Display) + " offers no visual " + Quoted(Visual) + " (-visual)");
}

bool ReachX(const TDisplayOptions& Options, std::string& Reason)
{
    const std::string Display = Options.HasDisplay ? Options.Display : Env("DISPLAY");
    if (Display.empty()) {
        Reason = "no X display given (DISPLAY is unset)";
        return false;
    }
    int Screen = 0;
    errno = 0;
    xcb_connection_t* Connection = xcb_connect(Display.c_str(), &Screen);
    const int Saved = errno;
    const int Error = xcb_connection_has_error(Connection);
    if (Error) {
        xcb_disconnect(Connection);
        Reason = "cannot open display " + Quoted(Display) +
                 WhyFailed(Error == XCB_CONN_CLOSED_MEM_INSUFFICIENT ? ENOMEM : Saved);
        return false;
    }
    if (Options.HasVisual)
        CheckVisual(Connection, Screen, Display, Options.Visual);
    xcb_disconnect(Connection);
    return true;
}

bool ReachWayland(std::string& Reason)
{
    // A connection handed down by whoever started the game.
    if (!Env("WAYLAND_SOCKET").empty())
        return true;
    const std::string Name = Env("WAYLAND_DISPLAY").empty() ? "wayland-0" : Env("WAYLAND_DISPLAY");
    std::string Path = Name;
    if (Name[0] != '/') {
        const std::string Dir = Env("XDG_RUNTIME_DIR");
        if (Dir.empty()) {
            Reason = "cannot connect to Wayland display " + Quoted(Name) + " (XDG_RUNTIME_DIR is unset)";
            return false;
        }
        Path = Dir + "/" + Name;
    }
    Reason = "cannot connect to Wayland display " + Quoted(Path);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Path.size() >= sizeof Address.sun_path)
        return false;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0) {
        Reason += WhyFailed(errno);
        return false;
    }
    const bool Reached = connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    if (!Reached)
        Reason += WhyFailed(errno);
    close(Socket);
    return Reached;
}

// What the toolkit is about to start, for the line said if it fails, and
// the file of its plugin.
std::string Starting = "display platform";
std::string StartingPlugin;

std::string PluginFile(const std::string& Name)
{
    const std::string File = Name == "xcb"           ? "libqxcb.so"
                             : Name == "wayland"     ? "libqwayland-generic.so"
                             : Name == "wayland-egl" ? "libqwayland-egl.so"
                                                     : "";
    return File.empty()
               ? File
               : (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/")).toStdString() + File;
}

}  // namespace

void CheckDisplay(int Argc, char** Argv)
{
    if (const int Free = FreeDescriptors(NeededDescriptors); Free < NeededDescriptors) {
        rlimit Limit{};
        getrlimit(RLIMIT_NOFILE, &Limit);
        Quit(1, "out of file descriptors: " + std::to_string(Free) + " free of the " +
                    std::to_string(NeededDescriptors) + " the display needs (ulimit -n is " +
                    std::to_string(static_cast<long long>(Limit.rlim_cur)) + ")");
    }
    const TDisplayOptions Options = ReadOptions(Argc, Argv);
    std::string Source;
    const std::vector<std::string> Names = Platforms(Options, Source);
    std::vector<std::string> Reasons;
    bool NoX = false;
    for (const std::string& Name : Names) {
        std::string Reason;
        bool Reached = false;
        if (Name == "xcb") {
            Reached = ReachX(Options, Reason);
            NoX = !Reached && (Options.HasDisplay ? Options.Display : Env("DISPLAY")).empty();
            Starting =
                "display platform \"xcb\" on display " + Quoted(Options.HasDisplay ? Options.Display : Env("DISPLAY"));
            StartingPlugin = PluginFile(Name);
        } else if (Name.compare(0, 7, "wayland") == 0) {
            Reached = ReachWayland(Reason);
            Starting = "display platform " + Quoted(Name);
            StartingPlugin = PluginFile(Name);
        } else if ((Name == "offscreen" || Name == "minimal") && Source == "QT_QPA_PLATFORM") {
            // Headless runs of tests and benchmarks, which choose it this way.
            return;
        } else if (PluginInstalled(Name)) {
            // Framebuffers, EGL and Vulkan displays, off-screen and minimal
            // platforms: the toolkit starts on them, but either aborts without
            // the device or runs on with no window anyone can see.
            Quit(2, "display platform " + Quoted(Name) + " (" + Source +
                        ") cannot show the game's window; use xcb or wayland");
        } else {
            Reason = "no display platform " + Quoted(Name);
        }
        if (Reached)
            return;
        if (std::find(Reasons.begin(), Reasons.end(), Reason) == Reasons.end())
            Reasons.push_back(Reason);
    }
    if (Names.size() == 1 && NoX && Env("WAYLAND_DISPLAY").empty())
        Quit(1, "no display found (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session.");
    std::string Line;
    for (const std::string& Reason : Reasons)
        Line += (Line.empty() ? "" : "; ") + Reason;
    Quit(1, Line.empty() ? "no display platform given" : Line);
}

namespace {

// What the toolkit said while starting, as it would have been printed, and the
// same text kept where a signal handler can write it without allocating.
std::vector<std::string> Held;
char HeldText[16384];
std::size_t HeldLength = 0;
char CrashLine[512];
char DescriptorsLine[512];
char MemoryLine[512];
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
struct sigaction PreviousActions[std::size(FatalSignals)];

void CopyLine(char (&To)[512], const std::string& Text)
{
    const std::string Line = "galdrix: " + Text + "\n";
    std::snprintf(To, sizeof To, "%s", Line.c_str());
}

std::string Formatted(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    // The advice that comes with a missing platform is the toolkit's guess,
    // and a wrong one here: the line before it says what really failed.
    QString Message = qFormatLogMessage(Type, Context, Text);
    Message.remove(QStringLiteral(" Reinstalling the application may fix this problem."));
    Message.remove(QStringLiteral("Reinstalling the application may fix this problem."));
    Message.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    while (Message.endsWith(QLatin1Char('\n')))
        Message.chop(1);
    return EscapeText(Message.toStdString(), true);
}

void Running(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    Say(Formatted(Type, Context, Text));
}

void WriteHeld() { WriteAll(HeldText, HeldLength); }

[[noreturn]] void StartupFailed()
{
    if (FreeDescriptors(1) == 0)
        WriteAll(DescriptorsLine, std::strlen(DescriptorsLine));
    else if (!MemoryToSpare())
        WriteAll(MemoryLine, std::strlen(MemoryLine));
    else
        WriteAll(CrashLine, std::strlen(CrashLine));
    WriteHeld();
    _exit(1);
}

void OnFatalSignal(int) { StartupFailed(); }

void Holding(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    const std::string Line = Formatted(Type, Context, Text) + "\n";
    Held.push_back(Line);
    const std::size_t Room = sizeof HeldText - HeldLength;
    const std::size_t N = std::min(Room, Line.size());
    std::copy_n(Line.data(), N, HeldText + HeldLength);
    HeldLength += N;
    if (Type == QtFatalMsg) {
        std::fflush(stderr);
        // The toolkit says a plugin could not be loaded, not why: the loader
        // is asked again, and it names the library that is missing.
        if (!StartingPlugin.empty() && FreeDescriptors(1) > 0 && MemoryToSpare()) {
            if (void* Plugin = dlopen(StartingPlugin.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
                dlclose(Plugin);
            } else if (const char* Why = dlerror()) {
                CopyLine(CrashLine, "cannot start the " + Starting + ": " + EscapeText(Why) + "; the toolkit said:");
            }
        }
        StartupFailed();
    }
}

}  // namespace

TStartupGuard::TStartupGuard()
{
    CopyLine(CrashLine, "cannot start the " + Starting + "; the toolkit said:");
    CopyLine(DescriptorsLine, "out of file descriptors while starting the " + Starting);
    CopyLine(MemoryLine, "out of memory while starting the " + Starting);
    Held.clear();
    HeldLength = 0;
    struct sigaction Action {};
    Action.sa_handler = OnFatalSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESETHAND;
    for (std::size_t I = 0; I < std::size(FatalSignals); ++I)
        sigaction(FatalSignals[I], &Action, &PreviousActions[I]);
    qInstallMessageHandler(Holding);
}

TStartupGuard::~TStartupGuard()
{
    for (std::size_t I = 0; I < std::size(FatalSignals); ++I)
        sigaction(FatalSignals[I], &PreviousActions[I], nullptr);
    qInstallMessageHandler(Running);
    for (const std::string& Line : Held)
        Say(Line.substr(0, Line.size() - 1));
    Held.clear();
    HeldLength = 0;
}

namespace {

// The settings that scale the window, as set, for the line that refuses them.
std::string ScaleSource()
{
    std::string Result;
    for (const char* Name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        if (const std::string Value = Env(Name); !Value.empty())
            Result += (Result.empty() ? "" : " with ") + std::string(Name) + "=" + EscapeText(Value);
    return Result.empty() ? "the desktop's scale" : Result;
}

}  // namespace

void CheckScale(int Width, int Height)
{
    double Largest = 0;
    for (const QScreen* Screen : QGuiApplication::screens()) {
        const double Scale = Screen->devicePixelRatio();
        if (!std::isfinite(Scale) || Scale < MinimumScale) {
            char Text[64];
            std::snprintf(Text, sizeof Text, "%g", Scale);
            Quit(2, ScaleSource() + " makes the scale " + Text + "; it must be a number of at least 0.25");
        }
        Largest = std::max(Largest, Scale);
    }
    // Surfaces hold whole device pixels per logical pixel.
    const double Blocks = std::ceil(Largest);
    const double DeviceWidth = Width * Blocks;
    const double DeviceHeight = Height * Blocks;
    if (DeviceWidth * DeviceHeight > static_cast<double>(MaximumWindowPixels)) {
        char Text[160];
        std::snprintf(Text, sizeof Text, " makes the window %.0f × %.0f pixels; at most %lld (64 MiB) are allowed",
                      DeviceWidth, DeviceHeight, static_cast<long long>(MaximumWindowPixels));
        Quit(2, ScaleSource() + Text);
    }
}
