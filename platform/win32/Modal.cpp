// The modal loop on Win32 and the end of the program's loop: while a window
// is shown modally, every other window of the program takes no input.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Peer.h"

bool BackendRunModal(TControlPeer& Window, const std::function<void(std::function<void()> End)>& Start)
{
    auto& Peer = static_cast<TWin32Peer&>(Window);
    const std::shared_ptr<bool> Alive = Peer.AliveFlag();
    auto Ended = std::make_shared<bool>(false);
    // Every other window of the program takes no input meanwhile.
    std::vector<std::pair<Sys::Handle, std::shared_ptr<bool>>> Disabled;
    for (TWin32Peer* Other : TWin32Peer::Windows()) {
        if (Other != &Peer && Other->Window() && Sys::IsEnabled(Other->Window())) {
            Sys::Enable(Other->Window(), false);
            Disabled.emplace_back(Other->Window(), Other->AliveFlag());
        }
    }
    ++Peer.Modal;
    Start([Ended] { *Ended = true; });
    bool Quit = false;
    while (!*Ended && *Alive) {
        if (!Sys::PumpOne()) {
            Quit = true;
            break;
        }
    }
    // Input back before the window hides, so that the owner is activated.
    for (const auto& [Handle, OwnerAlive] : Disabled)
        if (*OwnerAlive && Sys::Exists(Handle))
            Sys::Enable(Handle, true);
    if (Quit)
        Sys::PostQuit();
    if (!*Alive)
        return false;
    --Peer.Modal;
    return true;
}

void BackendQuit() { Sys::PostQuit(); }
