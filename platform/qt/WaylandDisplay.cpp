// Reaching the Wayland display (see WaylandDisplay.h).
#include "WaylandDisplay.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AnswerDeadline.h"
#include "Startup.h"

// Tests whether a Wayland display accepts a connection, by connecting to its Unix socket under a
// deadline and closing it again. An inherited WAYLAND_SOCKET counts as reached without a test. A
// relative name is looked up in XDG_RUNTIME_DIR: wayland-0 in /run/user/1000 becomes
// /run/user/1000/wayland-0.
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
    // Set before the attempt, so each failure below already has its text; Reason is filled on
    // success too.
    Reason = "cannot connect to Wayland display " + Quoted(Path);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    // Equal length is refused as well, since the terminating zero needs a byte.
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
