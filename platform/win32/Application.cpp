// The application on Win32: the message loop, the program's message boxes
// (owned by the game's window) and the standard streams of a GUI program.
#include "ControlImpl.h"
#include "Forms.h"
#include "Peer.h"
#include "Surface.h"
#include "SysUtils.h"

void MarkBackendStarted();

namespace {

Sys::Handle GameWindow()
{
    TForm* Main = Application->MainForm();
    auto* Peer = Main ? static_cast<TWin32Peer*>(Main->Impl().Peer.get()) : nullptr;
    return Peer ? Peer->Window() : nullptr;
}

}  // namespace

// Owned by the game, whose timers keep ticking behind it.
void BackendMessageBox(const std::string& Text, bool IsError)
{
    // A box that comes while the game is minimised waits until the player
    // brings the game back, then opens over it; play goes on meanwhile: every
    // message is delivered, and every tenth of a second the game is looked at.
    // As behind the open box, the player's keys and clicks reach no window:
    // the box is owed already, and input let through could end the game
    // again under it.
    struct THeld {
        THeld() { Sys::HoldInput(); }
        ~THeld() { Sys::ReleaseInput(); }
        THeld(const THeld&) = delete;
        THeld& operator=(const THeld&) = delete;
    };
    {
        const THeld Held;
        for (Sys::Handle Game = GameWindow(); Sys::Exists(Game) && Sys::Minimised(Game); Game = GameWindow()) {
            if (!Sys::PumpFor(100))
                return;
        }
    }
    Sys::Handle Game = GameWindow();
    Sys::Box(Game && Sys::IsVisible(Game) ? Game : nullptr, Text, Application->Title(), IsError);
}

void TApplication::Initialize(int& Argc, char** Argv)
{
    // The system takes no options of its own from a program's arguments.
    (void)Argc;
    (void)Argv;
    Sys::Start();
    MarkBackendStarted();
    SetEventErrorHandler([this](const std::exception& E) { HandleException(E); });
    SetOutOfMemoryHandler(TApplication::OutOfMemory);
}

// Windows gives a program no options of its own.
std::span<const TToolkitOption> ToolkitOptions() { return {}; }

const char* ToolkitOptionsUsage() { return ""; }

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
