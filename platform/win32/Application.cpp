// The application on Win32: the message loop, the program's message boxes
// (owned by the game's window) and the standard streams of a GUI program.
#include "ControlImpl.h"
#include "Forms.h"
#include "Peer.h"
#include "Surface.h"
#include "SysUtils.h"

namespace {

Sys::Handle GameWindow()
{
    TForm* Main = Application->MainForm();
    auto* Peer = Main ? static_cast<TWin32Peer*>(Main->Impl().Peer.get()) : nullptr;
    return Peer ? Peer->Window() : nullptr;
}

}  // namespace

bool BackendWaitRestored(TControlPeer& Game)
{
    // Every message is delivered, and every tenth of a second the game is
    // looked at.
    struct THeld {
        THeld() { Sys::HoldInput(); }
        ~THeld() { Sys::ReleaseInput(); }
        THeld(const THeld&) = delete;
        THeld& operator=(const THeld&) = delete;
    };
    auto& Peer = static_cast<TWin32Peer&>(Game);
    const std::shared_ptr<bool> Alive = Peer.AliveFlag();
    const THeld Held;
    while (*Alive && Sys::Exists(Peer.Window()) && Sys::Minimised(Peer.Window())) {
        if (!Sys::PumpFor(100))
            return false;
    }
    return true;
}

// Owned by the game, whose timers keep ticking behind it.
void BackendMessageBox(const std::string& Text, bool IsError)
{
    Sys::Handle Game = GameWindow();
    Sys::Box(Game && Sys::IsVisible(Game) ? Game : nullptr, Text, Application->Title(), IsError);
}

void TApplication::Initialize(int& Argc, char** Argv)
{
    // The system takes no options of its own from a program's arguments.
    (void)Argc;
    (void)Argv;
    Sys::Start();
    SetEventErrorHandler([this](const std::exception& E) { HandleException(E); });
    SetOutOfMemoryHandler(TApplication::OutOfMemory);
}

void TApplication::Run()
{
    if (FMainForm) {
        FMainForm->Show();
        while (Sys::PumpOne()) {}
    }
    DestroyForms();
}

void TApplication::Terminate() { Sys::PostQuit(); }

void TApplication::ProcessMessages(int Milliseconds) { Sys::PumpFor(Milliseconds); }

int OpenStandardDescriptors() { return Sys::OpenStandardStreams(); }
