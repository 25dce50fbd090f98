// The display check before the toolkit starts (see Startup.h).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Startup.h"
#include "SysUtils.h"

namespace {

// The toolkit's display connection, its event loop's wake-ups and the files
// it opens while starting (plugins, fonts) need about this many at once;
// with fewer it dies of a trap in a library, not with a message.
constexpr int NeededDescriptors = 8;

// A display that takes the connection and then says nothing would keep the
// check waiting for ever; a live one answers in milliseconds.
constexpr unsigned AnswerSeconds = 5;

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

// While a connection is being made: the line said if the display does not
// answer in time, and where to say it (standard error may be lent out).
char SilentLine[512];
int SilentFd = 2;

void OnSilence(int)
{
    const ssize_t Written = write(SilentFd, SilentLine, std::strlen(SilentLine));
    (void)Written;
    _exit(1);
}

// Runs Connect with a deadline: past it, one line says that Display did not
// answer, and the process ends with status 1.
template <typename F>
auto WithDeadline(const std::string& Display, F Connect)
{
    std::snprintf(SilentLine, sizeof SilentLine, "galdrix: display %s did not answer within %u seconds\n",
                  Quoted(Display).c_str(), AnswerSeconds);
    struct sigaction Action {};
    Action.sa_handler = OnSilence;
    sigemptyset(&Action.sa_mask);
    const TProcessAlarm Deadline(Action, AnswerSeconds);
    return Connect();
}

// libxcb writes a server's refusal to standard error itself, unprefixed: the
// connection is made with standard error lent to a pipe, and what it wrote
// comes back as the reason.
xcb_connection_t* ConnectX(const std::string& Display, int& Screen, int& Error, std::string& Refusal)
{
    int Pipe[2];
    const bool Lent = pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) == 0;
    const int Saved = Lent ? fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
    if (Lent && Saved >= 0) {
        SilentFd = Saved;
        dup2(Pipe[1], 2);
    }
    xcb_connection_t* Connection = WithDeadline(Display, [&] { return xcb_connect(Display.c_str(), &Screen); });
    Error = errno;
    if (Saved >= 0) {
        dup2(Saved, 2);
        close(Saved);
        SilentFd = 2;
    }
    if (Lent) {
        close(Pipe[1]);
        char Buffer[1024];
        ssize_t N = 0;
        while ((N = read(Pipe[0], Buffer, sizeof Buffer)) > 0)
            Refusal.append(Buffer, static_cast<std::size_t>(N));
        close(Pipe[0]);
        while (!Refusal.empty() && (Refusal.back() == '\n' || Refusal.back() == '\0'))
            Refusal.pop_back();
    }
    return Connection;
}

// Which authorisation the connection offered, for the line that says it was refused.
std::string AuthorityFile()
{
    std::string File = Env("XAUTHORITY");
    std::string Said = "XAUTHORITY " + Quoted(File);
    if (File.empty()) {
        File = Env("HOME") + "/.Xauthority";
        Said = "XAUTHORITY unset, so " + Quoted(File);
    }
    struct stat Info {};
    if (stat(File.c_str(), &Info) != 0)
        Said += ", which does not exist";
    return Said;
}

bool ReachX(const TDisplayOptions& Options, std::string& Reason, xcb_connection_t*& Probe)
{
    const std::string Display = Options.HasDisplay ? Options.Display : Env("DISPLAY");
    if (Display.empty()) {
        Reason = "no X display given (DISPLAY is unset)";
        return false;
    }
    int Screen = 0;
    int Saved = 0;
    std::string Refusal;
    errno = 0;
    xcb_connection_t* Connection = ConnectX(Display, Screen, Saved, Refusal);
    const int Error = xcb_connection_has_error(Connection);
    if (Error) {
        xcb_disconnect(Connection);
        std::string Lower = Refusal;
        std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char C) { return std::tolower(C); });
        if (Lower.find("auth") != std::string::npos || Lower.find("cookie") != std::string::npos)
            Quit(1, "the X server of display " + Quoted(Display) + " refused the connection's authorisation: " +
                        EscapeText(Refusal) + " (" + AuthorityFile() + ")");
        if (!Refusal.empty())
            Quit(1, "the X server of display " + Quoted(Display) + " refused the connection: " + EscapeText(Refusal));
        Reason = "cannot open display " + Quoted(Display) +
                 WhyFailed(Error == XCB_CONN_CLOSED_MEM_INSUFFICIENT ? ENOMEM : Saved);
        return false;
    }
    if (Options.HasVisual)
        CheckVisual(Connection, Screen, Display, Options.Visual);
    Probe = Connection;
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
    const bool Reached = WithDeadline(
        Path, [&] { return connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0; });
    if (!Reached)
        Reason += WhyFailed(errno);
    close(Socket);
    return Reached;
}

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

TDisplayTarget::TDisplayTarget(std::string Starting, std::string Plugin, xcb_connection_t* Probe)
    : FStarting(std::move(Starting)), FPlugin(std::move(Plugin)), FProbe(Probe)
{
}

TDisplayTarget::TDisplayTarget(TDisplayTarget&& Other) noexcept
    : FStarting(std::move(Other.FStarting)), FPlugin(std::move(Other.FPlugin)),
      FProbe(std::exchange(Other.FProbe, nullptr))
{
}

TDisplayTarget::~TDisplayTarget() { Release(); }

void TDisplayTarget::Release()
{
    if (FProbe)
        xcb_disconnect(std::exchange(FProbe, nullptr));
}

TDisplayTarget CheckDisplay(int Argc, char** Argv)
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
        if (Name == "xcb") {
            xcb_connection_t* Probe = nullptr;
            const std::string Display = Options.HasDisplay ? Options.Display : Env("DISPLAY");
            if (ReachX(Options, Reason, Probe))
                return {"display platform \"xcb\" on display " + Quoted(Display), PluginFile(Name), Probe};
            NoX = Display.empty();
        } else if (Name.compare(0, 7, "wayland") == 0) {
            if (ReachWayland(Reason))
                return {"display platform " + Quoted(Name), PluginFile(Name)};
        } else if ((Name == "offscreen" || Name == "minimal") && Source == "QT_QPA_PLATFORM") {
            // Headless runs of tests and benchmarks, which choose it this way.
            return {};
        } else if (PluginInstalled(Name)) {
            // Framebuffers, EGL and Vulkan displays, off-screen and minimal
            // platforms: the toolkit starts on them, but either aborts without
            // the device or runs on with no window anyone can see.
            Quit(2, "display platform " + Quoted(Name) + " (" + Source +
                        ") cannot show the game's window; use xcb or wayland");
        } else {
            Reason = "no display platform " + Quoted(Name);
        }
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
