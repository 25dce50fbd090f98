// Controls on Win32, the window's life: forms are top-level windows, made,
// placed, shaped, shown and closed here; their pixels are composed in
// Composition.cpp, their input routed in Routing.cpp, the modal loop is
// Modal.cpp's.
#include "Peer.h"

#include <algorithm>
#include <utility>

#include "ControlImpl.h"
#include "Forms.h"
#include "HitTest.h"
#include "Placement.h"
#include "Regions.h"

namespace {

std::vector<TWin32Peer*>& AllWindows()
{
    static std::vector<TWin32Peer*> List;
    return List;
}

std::vector<TWin32Peer*>& AllPeers()
{
    static std::vector<TWin32Peer*> List;
    return List;
}

}  // namespace

std::unique_ptr<TControlPeer> CreateControlPeer(TControl& Control) { return std::make_unique<TWin32Peer>(Control); }

TWin32Peer::TWin32Peer(TControl& Control) : FControl(Control) { AllPeers().push_back(this); }

TWin32Peer::~TWin32Peer()
{
    *FAlive = false;
    THitTest<TWin32Peer*>::Forget(this);
    for (TWin32Peer* Peer : AllPeers())
        Peer->FPointer.Forget(this);
    std::erase(AllPeers(), this);
    std::erase(AllWindows(), this);
    Detach();
    Sys::FreeWindow(FWindow);
    Sys::DeleteRegion(FShape);
}

const std::vector<TWin32Peer*>& TWin32Peer::Windows() { return AllWindows(); }

Sys::TWindowStyle TWin32Peer::Style() const
{
    Sys::TWindowStyle S;
    S.Frameless = FFrameless;
    S.SystemMenu = FSystemMenu;
    S.Minimize = FMinimize;
    S.Maximize = FMaximize;
    S.Fixed = FFixed;
    S.Dialog = FOwner != nullptr;
    return S;
}

Sys::Handle TWin32Peer::EnsureWindow()
{
    if (FWindow || FParent)
        return FWindow;
    // Made at the system's default place, which it reports as a move: the
    // form's own place is given afterwards.
    const int Left = FLeft;
    const int Top = FTop;
    FCreating = true;
    FWindow = Sys::NewWindow(*this, Style(), FOwner, FTitle);
    FCreating = false;
    if (!FWindow)
        return nullptr;
    AllWindows().push_back(this);
    FDpi = Sys::WindowDpi(FWindow);
    FLeft = Left;
    FTop = Top;
    Sys::PlaceWindow(FWindow, Sys::Physical(FLeft, FDpi), Sys::Physical(FTop, FDpi), Sys::Physical(FWidth, FDpi),
                     Sys::Physical(FHeight, FDpi), FDpi);
    if (FShape)
        Sys::SetShape(FWindow, Sys::ScaledRegion(FShape, FDpi), false);
    return FWindow;
}

void TWin32Peer::ApplyStyle()
{
    if (FWindow)
        Sys::SetStyle(FWindow, Style());
}

void TWin32Peer::SetParent(TControlPeer* Parent)
{
    LeaveParent(Parent);
    if (FParent) {
        // A window that becomes a child is a window no more.
        Sys::FreeWindow(FWindow);
        FWindow = nullptr;
        std::erase(AllWindows(), this);
        JoinParent();
    }
}

void TWin32Peer::Raise()
{
    if (!RaiseAmongSiblings() && FWindow)
        Sys::Activate(FWindow);
}

void TWin32Peer::SetGeometry(int Left, int Top, int Width, int Height)
{
    const bool Same = Left == FLeft && Top == FTop && Width == FWidth && Height == FHeight;
    FLeft = Left;
    FTop = Top;
    FWidth = Width;
    FHeight = Height;
    if (Same)
        return;
    if (FWindow) {
        Sys::PlaceWindow(FWindow, Sys::Physical(Left, FDpi), Sys::Physical(Top, FDpi), Sys::Physical(Width, FDpi),
                         Sys::Physical(Height, FDpi), FDpi);
    } else if (FParent) {
        // Where it was counts too, which may lie outside its parent.
        this->Top()->Update();
    }
}

void TWin32Peer::SetVisible(bool Visible)
{
    FVisible = Visible;
    if (FParent) {
        FParent->Update();
        return;
    }
    if (Visible && EnsureWindow()) {
        Sys::Show(FWindow, Sys::TShow::Show);
        Sys::Invalidate(FWindow);
    } else if (!Visible && FWindow) {
        Sys::Show(FWindow, Sys::TShow::Hide);
    }
}

void TWin32Peer::SetAccessibleName(const std::string& Name)
{
    // Assistive technology reads a window's title; the controls inside are
    // not windows and are not announced on Windows yet.
    (void)Name;
}

// Only where the control shows: a key that moves a piece draws the well
// anew, not the window. A control's pixels lie in its own place and its
// children's, which are cut to it on the right and at the bottom only.
// How far up and left the children of this peer, laid at (X, Y) in the
// window, reach: they may lie outside it.
void TWin32Peer::ReachOfChildren(int X, int Y, int& Left, int& Upper) const
{
    for (const TWin32Peer* Child : FChildren) {
        Left = std::min(Left, X + Child->FLeft);
        Upper = std::min(Upper, Y + Child->FTop);
        Child->ReachOfChildren(X + Child->FLeft, Y + Child->FTop, Left, Upper);
    }
}

void TWin32Peer::Update()
{
    TWin32Peer* T = Top();
    if (!T->FWindow)
        return;
    if (T == this) {
        Sys::Invalidate(FWindow);
        return;
    }
    int X = 0;
    int Y = 0;
    for (const TWin32Peer* P = this; P->FParent; P = P->FParent) {
        X += P->FLeft;
        Y += P->FTop;
    }
    int Left = X;
    int Upper = Y;
    ReachOfChildren(X, Y, Left, Upper);
    // A pixel more all round: at another density a window pixel shows the
    // logical pixel nearest its centre.
    const int Dpi = T->FDpi;
    Sys::InvalidateArea(T->FWindow,
                        Sys::TArea{Sys::Physical(Left, Dpi) - 1, Sys::Physical(Upper, Dpi) - 1,
                                   Sys::Physical(X + FWidth, Dpi) + 1, Sys::Physical(Y + FHeight, Dpi) + 1});
}

void TWin32Peer::SetTitle(const std::string& Title)
{
    FTitle = Title;
    if (FWindow)
        Sys::SetTitle(FWindow, Title);
}

void TWin32Peer::SetFrame(bool Frameless, bool SystemMenu, bool Minimize, bool Maximize)
{
    FFrameless = Frameless;
    FSystemMenu = SystemMenu;
    FMinimize = Minimize;
    FMaximize = Maximize;
    ApplyStyle();
}

void TWin32Peer::SetFixedSize(int Width, int Height)
{
    FFixed = true;
    SetGeometry(FLeft, FTop, Width, Height);
    ApplyStyle();
}

TPeerState TWin32Peer::State() const
{
    if (FWindow && Sys::Minimised(FWindow))
        return TPeerState::Minimized;
    if (FWindow && Sys::Maximised(FWindow))
        return TPeerState::Maximized;
    return TPeerState::Normal;
}

void TWin32Peer::SetState(TPeerState State)
{
    if (!EnsureWindow())
        return;
    switch (State) {
    case TPeerState::Minimized: Sys::Show(FWindow, Sys::TShow::Minimize); break;
    case TPeerState::Maximized: Sys::Show(FWindow, Sys::TShow::Maximize); break;
    case TPeerState::Normal: Sys::Show(FWindow, Sys::TShow::Restore); break;
    }
}

void TWin32Peer::SetShape(const TRegion* Shape, bool Redraw)
{
    Sys::DeleteRegion(FShape);
    FShape = Shape ? Sys::CopyRegion(Shape->Get().Region) : nullptr;
    if (FWindow)
        Sys::SetShape(FWindow, FShape ? Sys::ScaledRegion(FShape, FDpi) : nullptr, Redraw);
}

TPoint TWin32Peer::CentredPlace(int Width, int Height, const TControlPeer* Game) const
{
    const auto* GamePeer = static_cast<const TWin32Peer*>(Game);
    Sys::Handle On = nullptr;
    if (GamePeer && GamePeer != this && GamePeer->FWindow && Sys::IsVisible(GamePeer->FWindow))
        On = GamePeer->FWindow;
    int L = 0;
    int T = 0;
    int R = 0;
    int B = 0;
    Sys::WorkArea(On, L, T, R, B);
    // At the density of the monitor it opens on.
    const int Dpi = On ? GamePeer->FDpi : Sys::MonitorDpi(nullptr);
    int FrameW = 0;
    int FrameH = 0;
    Sys::FrameSize(Style(), Sys::Physical(Width, Dpi), Sys::Physical(Height, Dpi), Dpi, FrameW, FrameH);
    const TPoint Place = CentreIn(Rect(L, T, R, B), FrameW, FrameH);
    return {Sys::Logical(Place.X, Dpi), Sys::Logical(Place.Y, Dpi)};
}

bool TWin32Peer::OnGameMonitor(const TControlPeer* Game) const
{
    const auto* GamePeer = static_cast<const TWin32Peer*>(Game);
    if (!GamePeer || !GamePeer->FWindow || !FWindow)
        return true;
    return Sys::SameMonitor(FWindow, GamePeer->FWindow);
}

void TWin32Peer::BelongTo(TControlPeer& Owner)
{
    // Owned: no taskbar entry, kept above its owner, minimised with it.
    FOwner = static_cast<TWin32Peer&>(Owner).EnsureWindow();
    if (FWindow) {
        Sys::SetOwner(FWindow, FOwner);
        ApplyStyle();
    }
}

TPoint TWin32Peer::ClientOrigin() const
{
    if (!FWindow)
        return {FControl.Left(), FControl.Top()};
    // Counted in the window's own pixels from the frame's corner on, as the
    // pointer is in a hit test.
    int Left = 0;
    int Top = 0;
    Sys::ClientPlace(FWindow, Left, Top);
    return ClientOriginAt(Left, Top);
}

TPoint TWin32Peer::ClientOriginAt(int ClientLeft, int ClientTop) const
{
    int FrameLeft = 0;
    int FrameTop = 0;
    Sys::FramePlace(FWindow, FrameLeft, FrameTop);
    return {FControl.Left() + Sys::Logical(ClientLeft - FrameLeft, FDpi),
            FControl.Top() + Sys::Logical(ClientTop - FrameTop, FDpi)};
}

void TWin32Peer::Activate()
{
    if (FWindow)
        Sys::Activate(FWindow);
}

void TWin32Peer::Close()
{
    if (FWindow)
        Sys::SendClose(FWindow);
    else
        CloseRequested();
}

void TWin32Peer::TakeFocusBack()
{
    if (FWindow && Sys::IsVisible(FWindow) && Sys::IsEnabled(FWindow))
        Sys::Activate(FWindow);
}

void TWin32Peer::CloseRequested()
{
    const std::shared_ptr<bool> Alive = FAlive;
    Dispatch([this] { FControl.WindowClosed(); });
    if (*Alive && FWindow && !Modal) {
        FVisible = false;
        Sys::Show(FWindow, Sys::TShow::Hide);
    }
}

void TWin32Peer::Moved(int X, int Y)
{
    // The player moved the window: the form follows without moving it again.
    if (FCreating)
        return;
    FLeft = Sys::Logical(X, FDpi);
    FTop = Sys::Logical(Y, FDpi);
    PeerWindowMoved(FControl, FLeft, FTop);
}

void TWin32Peer::SizeAt(int Dpi, int& Width, int& Height)
{
    Width = Sys::Physical(FWidth, Dpi);
    Height = Sys::Physical(FHeight, Dpi);
}

void TWin32Peer::DpiChanged(int Dpi, int Left, int Top)
{
    if (Dpi <= 0 || !FWindow)
        return;
    FDpi = Dpi;
    if (FShape)
        Sys::SetShape(FWindow, Sys::ScaledRegion(FShape, FDpi), false);
    // A minimised window keeps its place among the icons.
    if (!Sys::Minimised(FWindow))
        Sys::PlaceWindow(FWindow, Left, Top, Sys::Physical(FWidth, FDpi), Sys::Physical(FHeight, FDpi), FDpi);
    // The same place is another logical one now, whether it moved or not.
    int X = 0;
    int Y = 0;
    Sys::FramePlace(FWindow, X, Y);
    Moved(X, Y);
    Sys::Invalidate(FWindow);
}
