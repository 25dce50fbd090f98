// The display check before the toolkit starts (see Startup.h): the order of
// the platforms tried, and what each one's display said. How a display is
// reached is in a file of its own for each (XDisplay, WaylandDisplay).
#include <sys/resource.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "DisplayOptions.h"
#include "DisplayPlatforms.h"
#include "Startup.h"
#include "WaylandDisplay.h"
#include "XDisplay.h"

namespace {

// The toolkit's display connection, its event loop's wake-ups and the files
// it opens while starting (plugins, fonts) need about this many at once;
// with fewer it dies of a trap in a library, not with a message.
constexpr int NeededDescriptors = 8;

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
            const std::string Display = XDisplayName(Options);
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
