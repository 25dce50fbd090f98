#include "Forms.h"

#include <algorithm>
#include <utility>

#include "Backend.h"
#include "ControlImpl.h"
#include "Surface.h"

namespace {

TControlPeer* PeerOf(TControl* Control) { return Control ? Control->Impl().Peer.get() : nullptr; }

TMessageBoxHook MessageBoxHook;
TApplication TheApplication;

// A box, unless a test has taken it; the keyboard goes back to the game when
// it closes.
void RunMessageBox(const std::string& Text, bool IsError)
{
    if (MessageBoxHook && MessageBoxHook(Text, IsError))
        return;
    // A box that comes while the game is minimised waits until the player
    // brings the game back, then opens over it. Shown at once it would stand
    // alone on the desktop, where a window manager either raises the game by
    // itself with it or lets the box take every attempt to restore the game.
    // Play goes on meanwhile, as behind an open box, and as behind an open
    // box the player's input reaches no window: the box is owed already, and
    // input let through could end the game again under it.
    if (TControlPeer* Game = PeerOf(Application->MainForm());
        Game && Game->State() == TPeerState::Minimized && !BackendWaitRestored(*Game))
        return;
    BackendMessageBox(Text, IsError);
    if (TControlPeer* Game = PeerOf(Application->MainForm()))
        Game->TakeFocusBack();
}

}  // namespace

// A copy is the union of the region with itself: one operation of the
// backend's gives both.
TRegion::TRegion(const TRegion& Other) : TRegion() { *this = Other; }

TRegion& TRegion::operator=(const TRegion& Other)
{
    if (this != &Other)
        BackendCombineRegions(*this, Other, Other, RGN_OR);
    return *this;
}

int CombineRgn(const HRGN& Dest, const HRGN& Src1, const HRGN& Src2, int Mode)
{
    if (!Dest || !Src1 || !Src2 || Mode < RGN_AND || Mode > RGN_DIFF)
        return 0;
    return BackendCombineRegions(*Dest, *Src1, *Src2, Mode);
}

int SetWindowRgn(HWND Window, const HRGN& Region, bool Redraw)
{
    if (!Window)
        return 0;
    std::unique_ptr<TRegion>& Shape = Window->FWindowRegion;
    Shape = Region ? std::make_unique<TRegion>(*Region) : nullptr;
    if (TControlPeer* Peer = PeerOf(Window))
        Peer->SetShape(Shape.get(), Redraw);
    return 1;
}

bool GetCursorPos(TPoint& Point) { return BackendCursorPos(Point); }

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    SetVisible(false);
    if (TControlPeer* Peer = PeerOf(this))
        Peer->AcceptFocus();
    SetBorderStyle(TFormBorderStyle::bsSizeable);
}

TForm::~TForm() = default;

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    SetBorderIcons(FBorderIcons);
}

void TForm::SetBorderIcons(TBorderIcons Value)
{
    FBorderIcons = Value;
    if (TControlPeer* Peer = PeerOf(this))
        Peer->SetFrame(FBorderStyle == TFormBorderStyle::bsNone, FBorderIcons & biSystemMenu, FBorderIcons & biMinimize,
                       (FBorderIcons & biMaximize) && FBorderStyle == TFormBorderStyle::bsSizeable);
}

TWindowState TForm::WindowState() const
{
    const TControlPeer* Peer = Impl().Peer.get();
    switch (Peer ? Peer->State() : TPeerState::Normal) {
    case TPeerState::Minimized: return TWindowState::wsMinimized;
    case TPeerState::Maximized: return TWindowState::wsMaximized;
    case TPeerState::Normal: break;
    }
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState Value)
{
    TControlPeer* Peer = PeerOf(this);
    if (!Peer)
        return;
    switch (Value) {
    case TWindowState::wsMinimized: Peer->SetState(TPeerState::Minimized); break;
    case TWindowState::wsMaximized: Peer->SetState(TPeerState::Maximized); break;
    case TWindowState::wsNormal: Peer->SetState(TPeerState::Normal); break;
    }
}

const TRegion* TForm::WindowRegion() const { return FWindowRegion.get(); }

void TForm::Show()
{
    TControlPeer* Peer = PeerOf(this);
    if (!Peer)
        return;
    Peer->SetTitle(Caption());
    const bool Fixed = FBorderStyle != TFormBorderStyle::bsSizeable;
    if (Fixed)
        Peer->SetFixedSize(Width(), Height());
    TForm* Main = Application->MainForm();
    const TControlPeer* Game = PeerOf(Main);
    // Nothing centres a window without a window manager: do it here. Shown
    // again, a window keeps where the player left it while that is on the
    // game's monitor; a game dragged to another monitor takes it along.
    if (FPosition == TPosition::poScreenCenter && (!FPlaced || (Game != Peer && !Peer->OnGameMonitor(Game)))) {
        const TPoint Place = Peer->CentredPlace(Width(), Height(), Game);
        SetBounds(Place.X, Place.Y, Width(), Height());
    }
    if (!FPlaced) {
        // Every other form belongs to the main one, as a dialog of it.
        if (Main && Main != this && PeerOf(Main))
            Peer->BelongTo(*PeerOf(Main));
        if (Fixed)
            Peer->KeepFixed();
    }
    FPlaced = true;
    SetVisible(true);
    Peer->Activate();
}

void TForm::Hide() { SetVisible(false); }

void TForm::Close()
{
    if (TControlPeer* Peer = PeerOf(this))
        Peer->Close();
}

TModalResult TForm::ShowModal()
{
    TControlPeer* Peer = PeerOf(this);
    if (!Peer)
        return TModalResult::mrCancel;
    const bool Alive = BackendRunModal(*Peer, [this](std::function<void()> End) {
        FEndModal = std::move(End);
        Show();
    });
    if (Alive) {
        FEndModal = nullptr;
        Hide();
        TForm* Main = Application->MainForm();
        if (Main && Main != this && PeerOf(Main))
            PeerOf(Main)->TakeFocusBack();
    }
    return TModalResult::mrCancel;
}

TPoint TForm::ClientOrigin() const
{
    const TControlPeer* Peer = Impl().Peer.get();
    return Peer ? Peer->ClientOrigin() : TPoint{Left(), Top()};
}

int TForm::WMNCHitTest() { return HTCLIENT; }

void TForm::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    // As the desktop's dialogs do; a form shown modally blocks everything
    // else, and not every desktop draws it a close box.
    if (Key == VK_ESCAPE && FEndModal)
        Close();
}

void TForm::WindowClosed()
{
    TWinControl::WindowClosed();
    if (FEndModal)
        FEndModal();
    if (this == Application->MainForm())
        BackendQuit();
}

void TForm::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::TextChanged()
{
    if (TControlPeer* Peer = PeerOf(this))
        Peer->SetTitle(Caption());
}

void TForm::Loaded() { RequestPaint(); }

TApplication* const Application = &TheApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    // By now the window system may be gone; windows still open at exit go
    // with the process.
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

void TApplication::AddForm(TForm* Form)
{
    if (!FMainForm)
        FMainForm = Form;
}

void TApplication::OutOfMemory(int Width, int Height)
{
    // Pixels that cannot be had end the game: the window would show holes.
    if (const TForm* Main = Application->MainForm()) {
        Width = Main->Width() * TSurface::DeviceScale();
        Height = Main->Height() * TSurface::DeviceScale();
    }
    NotEnoughMemory(Width, Height);
}

void TApplication::HandleException(const std::exception& E) { RunMessageBox(E.what(), true); }

void ShowMessage(const std::string& Text) { RunMessageBox(Text, false); }

void SetMessageBoxHook(TMessageBoxHook Hook) { MessageBoxHook = std::move(Hook); }
