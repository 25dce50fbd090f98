// The program's loop in the page: the page's events taken one at a time,
// what changed shown once a frame, and the loops inside it (a window shown
// modally, the page's box, the wait for a minimised game).
#include "Loop.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Fit.h"
#include "Peer.h"
#include "Web.h"

namespace {

bool Ended = false;
int Held = 0;
int NextTimer = 0;

std::map<int, std::function<void()>*>& Timers()
{
    static std::map<int, std::function<void()>*> Map;
    return Map;
}

bool IsInput(int Kind)
{
    return Kind == Web::KeyDown || Kind == Web::PointerDown || Kind == Web::PointerUp || Kind == Web::PointerMove ||
           Kind == Web::CloseBox || Kind == Web::FramePress || Kind == Web::NodePress;
}

void Deliver(const int (&E)[8])
{
    if (IsInput(E[0]) && (Held || Web::BoxOpen())) {
        // A press held back must not leave its window waiting for the release.
        if (TWebPeer* W = TWebPeer::ById(E[1]))
            W->CaptureLost();
        return;
    }
    switch (E[0]) {
    case Web::KeyDown:
        if (TWebPeer* W = TWebPeer::Active())
            W->Key(static_cast<unsigned>(E[2]), static_cast<unsigned>(E[3]), E[4], static_cast<unsigned>(E[5]));
        break;
    case Web::PointerDown:
    case Web::PointerUp:
    case Web::PointerMove:
        if (TWebPeer* W = TWebPeer::ById(E[1]))
            W->Pointer(E[0], E[2], E[3], E[4], static_cast<unsigned>(E[5]), E[6], E[7]);
        break;
    case Web::PointerLeft:
        if (TWebPeer* W = TWebPeer::ById(E[1]))
            W->PointerLeft();
        break;
    case Web::CloseBox:
        if (TWebPeer* W = TWebPeer::ById(E[1]); W && !W->Disabled)
            W->CloseRequested();
        break;
    case Web::FramePress:
        if (TWebPeer* W = TWebPeer::ById(E[1]); W && E[4] == 0)
            W->StartDrag(E[6], E[7]);
        break;
    case Web::NodePress:
        if (TWebPeer* W = TWebPeer::ById(E[1]))
            W->PressNode(E[2]);
        break;
    case Web::Refit: Web::FitAgain(); break;
    case Web::Frame: TWebPeer::PresentAll(); break;
    case Web::CaptureLost:
        if (TWebPeer* W = TWebPeer::ById(E[1]))
            W->CaptureLost();
        break;
    case Web::TimerTick: {
        galdrix_timer_ticked(E[1]);
        const auto T = Timers().find(E[1]);
        if (T != Timers().end())
            (*T->second)();
        break;
    }
    case Web::Restored:
        if (TWebPeer* W = TWebPeer::ById(E[1]))
            W->SetState(TPeerState::Normal);
        break;
    default: break;
    }
}

}  // namespace

namespace Web {

bool PumpFor(int Milliseconds)
{
    if (Ended)
        return false;
    int Event[8] = {};
    if (!galdrix_next_event(Event)) {
        // Nothing waits: what changed is shown at the screen's next frame,
        // however many events change it before then, and the page runs until
        // it has something for the program. The first picture goes at once:
        // the screen has shown nothing of the program yet, and its next frame
        // then shows it.
        static bool Shown = false;
        if (TWebPeer::AnyDirty() && (!Shown || !galdrix_frame_ask())) {
            TWebPeer::PresentAll();
            Shown = true;
        }
        galdrix_wait(Milliseconds);
        if (!galdrix_next_event(Event))
            return !Ended;
    }
    Deliver(Event);
    return !Ended;
}

bool PumpOne() { return PumpFor(-1); }

bool PumpWaiting()
{
    int Event[8] = {};
    while (!Ended && galdrix_next_event(Event))
        Deliver(Event);
    return !Ended;
}

void Quit() { Ended = true; }
bool Quitting() { return Ended; }
void HoldInput() { ++Held; }
void ReleaseInput() { --Held; }

int AddTimer(std::function<void()>* Tick)
{
    Timers()[++NextTimer] = Tick;
    return NextTimer;
}

void RemoveTimer(int Id)
{
    Timers().erase(Id);
    galdrix_timer_stop(Id);
}

bool BoxOpen() { return galdrix_box_shown() != 0; }

}  // namespace Web

bool BackendRunModal(TControlPeer& Window, const std::function<void(std::function<void()> End)>& Start)
{
    auto& Peer = static_cast<TWebPeer&>(Window);
    const std::shared_ptr<bool> Alive = Peer.AliveFlag();
    auto Ended = std::make_shared<bool>(false);
    // Every other window of the program takes no input meanwhile.
    std::vector<std::pair<TWebPeer*, std::shared_ptr<bool>>> Disabled;
    for (TWebPeer* Other : TWebPeer::Windows()) {
        if (Other != &Peer && !Other->Disabled) {
            Other->Disabled = true;
            // Its buttons in the page take no key meanwhile either.
            Other->Update();
            Disabled.emplace_back(Other, Other->AliveFlag());
        }
    }
    ++Peer.Modal;
    Start([Ended] { *Ended = true; });
    while (!*Ended && *Alive && Web::PumpOne()) {}
    for (const auto& [Other, OtherAlive] : Disabled)
        if (*OtherAlive) {
            Other->Disabled = false;
            Other->Update();
        }
    if (!*Alive)
        return false;
    --Peer.Modal;
    return true;
}

void BackendQuit() { Web::Quit(); }
