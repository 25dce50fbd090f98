// Controls in the browser, the window's life: forms are canvases of the
// page, made, placed, shaped, shown and closed here; their pixels are
// composed in Composition.cpp, their input routed in Routing.cpp.
#include "Peer.h"

#include <algorithm>

#include "ControlImpl.h"
#include "Forms.h"
#include "Placement.h"
#include "Regions.h"
#include "Surface.h"
#include "Web.h"

namespace {

std::vector<TWebPeer*>& AllWindows()
{
    static std::vector<TWebPeer*> List;
    return List;
}

std::vector<TWebPeer*>& AllPeers()
{
    static std::vector<TWebPeer*> List;
    return List;
}

TWebPeer* ActiveWindow = nullptr;
int NextId = 0;

}  // namespace

std::unique_ptr<TControlPeer> CreateControlPeer(TControl& Control) { return std::make_unique<TWebPeer>(Control); }

// Every peer starts as a window (it has no parent yet); most become a
// control of a form at once, and their canvas goes.
TWebPeer::TWebPeer(TControl& Control) : FControl(Control) { AllPeers().push_back(this); }

TWebPeer::~TWebPeer()
{
    *FAlive = false;
    for (TWebPeer* Peer : AllPeers())
        Peer->FPointer.Forget(this);
    if (ActiveWindow == this)
        ActiveWindow = nullptr;
    std::erase(AllPeers(), this);
    std::erase(AllWindows(), this);
    Detach();
    if (FId)
        galdrix_window_free(FId);
    if (FNode)
        galdrix_node_free(FNode);
}

const std::vector<TWebPeer*>& TWebPeer::Windows() { return AllWindows(); }

const std::vector<TWebPeer*>& TWebPeer::Peers() { return AllPeers(); }

TWebPeer* TWebPeer::Active() { return ActiveWindow; }

TWebPeer* TWebPeer::ById(int Id)
{
    for (TWebPeer* W : AllWindows())
        if (W->FId == Id)
            return W;
    return nullptr;
}

void TWebPeer::SetParent(TControlPeer* Parent)
{
    LeaveParent(Parent);
    if (!FParent)
        return;
    // A window that becomes a child is a window no more.
    if (FId) {
        galdrix_window_free(FId);
        FId = 0;
    }
    std::erase(AllWindows(), this);
    JoinParent();
}

void TWebPeer::Place()
{
    if (FId)
        galdrix_window_place(FId, FLeft, FTop, FWidth, FHeight, TSurface::DeviceScale());
}

void TWebPeer::Raise()
{
    if (!RaiseAmongSiblings())
        Activate();
}

void TWebPeer::SetGeometry(int Left, int Top, int Width, int Height)
{
    const bool Resized = Width != FWidth || Height != FHeight;
    FLeft = Left;
    FTop = Top;
    FWidth = Width;
    FHeight = Height;
    if (FParent) {
        this->Top()->Update();
        return;
    }
    Place();
    if (Resized)
        Update();
}

void TWebPeer::SetVisible(bool Visible)
{
    const bool Opening = Visible && !FVisible;
    FVisible = Visible;
    if (FParent) {
        FParent->Update();
        return;
    }
    if (Visible && !FId) {
        FId = ++NextId;
        galdrix_window_new(FId);
        galdrix_window_frame(FId, FFramed);
        AllWindows().push_back(this);
        Place();
    }
    // Wherever it was left, a window opens whole on the page.
    if (Opening && FId)
        KeepOnPage(true);
    if (FId)
        galdrix_window_show(FId, Visible, FTitle.c_str());
    if (Visible)
        Update();
    else if (ActiveWindow == this)
        ActiveWindow = nullptr;
}

// The page is asked to show the window again at the screen's next frame:
// many changes, one present.
void TWebPeer::Update() { Top()->FDirty = true; }

void TWebPeer::PresentAll()
{
    // A copy: a paint may make or end windows.
    const std::vector<TWebPeer*> List = AllWindows();
    for (TWebPeer* W : List)
        if (std::find(AllWindows().begin(), AllWindows().end(), W) != AllWindows().end() && W->FDirty && W->FVisible)
            W->Present();
}

bool TWebPeer::AnyDirty()
{
    return std::any_of(AllWindows().begin(), AllWindows().end(),
                       [](const TWebPeer* W) { return W->FDirty && W->FVisible; });
}

void TWebPeer::SetTitle(const std::string& Title)
{
    FTitle = Title;
    if (FId)
        galdrix_window_show(FId, FVisible, FTitle.c_str());
}

// The canvas is the client area; a framed window has a title bar above it
// with its close box, and no other button: a page has no room to maximise
// into, and "_" is the game's own.
void TWebPeer::SetFrame(bool Frameless, bool SystemMenu, bool Minimize, bool Maximize)
{
    (void)Minimize;
    (void)Maximize;
    FFramed = !Frameless && SystemMenu;
    if (FId)
        galdrix_window_frame(FId, FFramed);
}

void TWebPeer::SetFixedSize(int Width, int Height) { SetGeometry(FLeft, FTop, Width, Height); }

TPeerState TWebPeer::State() const
{
    return FId && galdrix_window_minimised(FId) ? TPeerState::Minimized : TPeerState::Normal;
}

void TWebPeer::SetState(TPeerState State)
{
    if (!FId)
        return;
    // A page has no room to maximise into beyond what the window holds.
    galdrix_window_minimise(FId, State == TPeerState::Minimized);
    if (State == TPeerState::Minimized && ActiveWindow == this)
        ActiveWindow = nullptr;
    else if (State != TPeerState::Minimized)
        Activate();
}

void TWebPeer::SetShape(const TRegion* Shape, bool Redraw)
{
    (void)Redraw;
    FShape.clear();
    if (Shape) {
        FShape.assign(static_cast<std::size_t>(std::max(FWidth, 0)) * std::max(FHeight, 0), 0);
        // The mask's rows, where they meet the window, a row at a time.
        const TRegion::Data& D = Shape->Get();
        const int L = std::max(D.Left, 0);
        const int R = std::min(D.Right, FWidth);
        for (int Y = std::max(D.Top, 0); L < R && Y < std::min(D.Bottom, FHeight); ++Y) {
            const std::uint8_t* From =
                D.Mask.data() + static_cast<std::size_t>(Y - D.Top) * (D.Right - D.Left) + (L - D.Left);
            std::copy(From, From + (R - L), FShape.data() + static_cast<std::size_t>(Y) * FWidth + L);
        }
    }
    Update();
}

// The page's desktop stands for the monitor: a window opens centred in it,
// and whole on it as far as it fits, its title bar too. The game's window
// is what the desktop is fitted to, before it is placed.
TPoint TWebPeer::CentredPlace(int Width, int Height, const TControlPeer* Game) const
{
    const int Above = FFramed ? FrameHeight : 0;
    if (Game == this)
        galdrix_desktop_fit(Width, Above + Height);
    int W = 0;
    int H = 0;
    galdrix_viewport(&W, &H);
    const TPoint P = CentreIn(Rect(0, Above, W, H), Width, Height);
    return {std::clamp(P.X, 0, std::max(0, W - Width)), std::clamp(P.Y, Above, std::max(Above, H - Height))};
}

void TWebPeer::Activate()
{
    if (!FId || !FVisible)
        return;
    ActiveWindow = this;
    galdrix_window_raise(FId);
}

void TWebPeer::Close() { CloseRequested(); }

void TWebPeer::TakeFocusBack()
{
    if (!FVisible || Disabled || State() == TPeerState::Minimized)
        return;
    for (const TWebPeer* W : AllWindows())
        if (W->Modal && W->FVisible)
            return;
    Activate();
}

void TWebPeer::CloseRequested()
{
    const std::shared_ptr<bool> Alive = FAlive;
    Dispatch([this] { FControl.WindowClosed(); });
    if (*Alive && FId && !Modal)
        SetVisible(false);
}
