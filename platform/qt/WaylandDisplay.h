#pragma once
// Whether the Wayland display the toolkit would connect to takes a
// connection within the deadline: a socket handed down in WAYLAND_SOCKET
// counts as reached; otherwise WAYLAND_DISPLAY (wayland-0 when unset), a
// path or a name in XDG_RUNTIME_DIR. False with Reason saying why not.
#include <string>

bool ReachWayland(std::string& Reason);
