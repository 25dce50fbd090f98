// Qt's own options, which QApplication takes out of the program's arguments,
// and the lines of the usage that name the ones a player may need.
#include "ToolkitOptions.h"

namespace {

constexpr TToolkitOption QtOptions[] = {
    {"platform", true, false},        {"platformpluginpath", true, false},
    {"platformtheme", true, false},   {"plugin", true, false},
    {"qwindowgeometry", true, false}, {"qwindowicon", true, false},
    {"qwindowtitle", true, false},    {"reverse", false, false},
    {"session", true, false},         {"display", true, false},
    {"geometry", true, false},        {"name", true, false},
    {"title", true, false},           {"icon", true, false},
    {"visual", true, false},          {"cmap", false, false},
    {"sync", false, false},           {"style", true, true},
    {"stylesheet", true, true},       {"widgetcount", false, false},
    {"nograb", false, false},         {"dograb", false, false},
    {"qmljsdebugger", false, true},
};

}  // namespace

std::span<const TToolkitOption> ToolkitOptions() { return QtOptions; }

const char* ToolkitOptionsUsage()
{
    return "  -display NAME     the X display to use instead of $DISPLAY\n"
           "  -platform NAME    the display system: xcb (X11) or wayland\n"
           "The toolkit's other options (-name, -geometry, -style, ...) are accepted too.\n";
}
