#pragma once
// Which display platforms the toolkit will try and where their plugins are,
// worked out as the toolkit does before it starts.
#include <string>
#include <vector>

#include "DisplayOptions.h"

// The platforms in the toolkit's order (the session's default, then
// QT_QPA_PLATFORM, then -platform, the last one set winning), each name
// without its ":options"; Source becomes what chose them ("QT_QPA_PLATFORM"
// or "-platform") and is left alone for the session's default.
std::vector<std::string> Platforms(const TDisplayOptions& Options, std::string& Source);

// Whether the plugin of platform Name is in any folder the toolkit looks in.
bool PluginInstalled(const std::string& Name);

// The file of the plugin the toolkit loads for xcb or wayland(-egl) from its
// own folder, empty for any other platform.
std::string PluginFile(const std::string& Name);
