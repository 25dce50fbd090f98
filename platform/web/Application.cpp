// The application in the browser: the program's loop until the game's window
// closes, then the page that says so; the page's own box, owned by the game;
// the wait for a minimised game.
#include <algorithm>
#include <cstdint>

#include "ControlImpl.h"
#include "Forms.h"
#include "Loop.h"
#include "Peer.h"
#include "Surface.h"
#include "SysUtils.h"
#include "Web.h"

namespace {

TWebPeer* GameWindow()
{
    TForm* Main = Application->MainForm();
    return Main ? static_cast<TWebPeer*>(Main->Impl().Peer.get()) : nullptr;
}

}  // namespace

bool BackendWaitRestored(TControlPeer& Game)
{
    auto& Peer = static_cast<TWebPeer&>(Game);
    const std::shared_ptr<bool> Alive = Peer.AliveFlag();
    Web::HoldInput();
    bool Going = true;
    while (*Alive && Peer.State() == TPeerState::Minimized && (Going = Web::PumpOne())) {}
    Web::ReleaseInput();
    return Going;
}

// Owned by the game, whose timers keep ticking behind it; the game's canvas
// takes no input while it is open.
void BackendMessageBox(const std::string& Text, bool IsError)
{
    const TWebPeer* Game = GameWindow();
    // What led to the box shows under it, as the box opens.
    TWebPeer::PresentAll();
    galdrix_box_open(Text.c_str(), Application->Title().c_str(), IsError, Game ? Game->Id() : 0);
    while (Web::BoxOpen() && Web::PumpOne()) {}
}

void TApplication::Initialize(int& Argc, char** Argv)
{
    // A page hands the program no options.
    (void)Argc;
    (void)Argv;
    SetEventErrorHandler([this](const std::exception& E) { HandleException(E); });
    SetOutOfMemoryHandler(TApplication::OutOfMemory);
}

void TApplication::Run()
{
    if (FMainForm) {
        FMainForm->Show();
        while (Web::PumpOne()) {}
    }
    DestroyForms();
    galdrix_ended(FTitle.c_str());
}

void TApplication::Terminate() { Web::Quit(); }

void TApplication::ProcessMessages(int Milliseconds)
{
    // Everything that waits now, as the desktop's toolkits deliver it, then
    // whatever comes within the time given.
    const auto NowMs = [] { return MonotonicNanoseconds() / 1000000; };
    const std::int64_t Deadline = NowMs() + Milliseconds;
    do {
        if (!Web::PumpWaiting())
            return;
        if (!Web::PumpFor(static_cast<int>(std::max<std::int64_t>(Deadline - NowMs(), 0))))
            return;
    } while (NowMs() < Deadline);
}

// A page has no standard descriptors to be closed.
int OpenStandardDescriptors() { return 0; }
