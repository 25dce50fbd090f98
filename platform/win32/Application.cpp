// The application on Win32: the message loop, the program's message boxes
// (owned by the game's window) and the standard streams of a GUI program.
#include "ControlImpl.h"
#include "Forms.h"
#include "Peer.h"
#include "Surface.h"
#include "SysUtils.h"

void MarkBackendStarted();

namespace {

TMessageBoxHook MessageBoxHook;
TApplication TheApplication;

Sys::Handle GameWindow()
{
    TForm* Main = Application->MainForm();
    auto* Peer = Main ? static_cast<TWin32Peer*>(Main->Impl().Peer.get()) : nullptr;
    return Peer ? Peer->Window() : nullptr;
}

// Pixels that cannot be had end the game: the window would show holes. The
// size named is the main window's, which the player chose through the scale.
void OutOfMemory(int Width, int Height)
{
    if (const TForm* Main = Application->MainForm()) {
        Width = Main->Width() * TSurface::DeviceScale();
        Height = Main->Height() * TSurface::DeviceScale();
    }
    NotEnoughMemory(Width, Height);
}

// The program's one message box: an error's (with its icon) or a message's,
// titled with the application's title, with one OK button, owned by the game,
// whose timers keep ticking behind it. The keyboard goes back to the game
// when it closes.
void RunMessageBox(const std::string& Text, bool IsError)
{
    if (MessageBoxHook && MessageBoxHook(Text, IsError))
        return;
    // A box that comes while the game is minimised waits until the player
    // brings the game back, then opens over it; play goes on meanwhile: every
    // message is delivered, and every tenth of a second the game is looked at.
    for (Sys::Handle Game = GameWindow(); Sys::Exists(Game) && Sys::Minimised(Game); Game = GameWindow()) {
        if (!Sys::PumpFor(100))
            return;
    }
    Sys::Handle Game = GameWindow();
    Sys::Box(Game && Sys::IsVisible(Game) ? Game : nullptr, Text, Application->Title(), IsError);
    if (TForm* Main = Application->MainForm())
        if (TControlPeer* Peer = Main->Impl().Peer.get())
            Peer->TakeFocusBack();
}

}  // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    // Windows still open at exit go with the process.
    AbandonComponents();
}

void TApplication::DestroyForms()
{
    FMainForm = nullptr;
    DestroyComponents();
}

void TApplication::Initialize()
{
    static int Argc = 1;
    static char Name[] = "galdrix";
    static char* Argv[] = {Name, nullptr};
    Initialize(Argc, Argv);
}

void TApplication::Initialize(int& Argc, char** Argv)
{
    // The system takes no options of its own from a program's arguments.
    (void)Argc;
    (void)Argv;
    Sys::Start();
    MarkBackendStarted();
    SetEventErrorHandler([this](const std::exception& E) { HandleException(E); });
    SetOutOfMemoryHandler(OutOfMemory);
}

void TApplication::AddForm(TForm* Form)
{
    if (!FMainForm)
        FMainForm = Form;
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

void TApplication::HandleException(const std::exception& E) { RunMessageBox(E.what(), true); }

void ShowMessage(const std::string& Text) { RunMessageBox(Text, false); }

void SetMessageBoxHook(TMessageBoxHook Hook) { MessageBoxHook = std::move(Hook); }

int OpenStandardDescriptors() { return Sys::OpenStandardStreams(); }
