// Controls on Win32: forms are top-level windows that compose their
// controls' surfaces and route the pointer and the keys to them.
#include "Peer.h"

#include <algorithm>
#include <utility>

#include "ControlImpl.h"
#include "Forms.h"
#include "Placement.h"
#include "Regions.h"
#include "Surface.h"

namespace {

// Sys.h carries the shift state in bits of its own, as it cannot include the
// toolkit's headers.
static_assert(Sys::ShiftKey == TShiftState{ssShift} && Sys::AltKey == TShiftState{ssAlt} &&
              Sys::CtrlKey == TShiftState{ssCtrl} && Sys::LeftButton == TShiftState{ssLeft} &&
              Sys::RightButton == TShiftState{ssRight} && Sys::MiddleButton == TShiftState{ssMiddle});

// The one owner of the hit test in progress: while a window's hit test runs
// (the form's WMNCHitTest), the pointer is asked for in that window's own
// pixels (BackendCursorPos). A window that goes meanwhile takes itself out.
class THitTest {
public:
    explicit THitTest(TWin32Peer& Window) : FOuter(std::exchange(Current, &Window)) {}
    ~THitTest() { Current = FOuter; }
    THitTest(const THitTest&) = delete;
    THitTest& operator=(const THitTest&) = delete;
    static TWin32Peer* Window() { return Current; }
    static void Gone(const TWin32Peer& Window)
    {
        if (Current == &Window)
            Current = nullptr;
    }

private:
    static inline TWin32Peer* Current = nullptr;
    TWin32Peer* FOuter;
};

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

TMouseButton ToButton(int Button)
{
    switch (Button) {
    case 1: return TMouseButton::mbRight;
    case 2: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

}  // namespace

std::unique_ptr<TControlPeer> CreateControlPeer(TControl& Control) { return std::make_unique<TWin32Peer>(Control); }

TWin32Peer::TWin32Peer(TControl& Control) : FControl(Control) { AllPeers().push_back(this); }

TWin32Peer::~TWin32Peer()
{
    *FAlive = false;
    THitTest::Gone(*this);
    for (TWin32Peer* Peer : AllPeers()) {
        if (Peer->FPressed == this)
            Peer->FPressed = nullptr;
        if (Peer->FHover == this)
            Peer->FHover = nullptr;
    }
    std::erase(AllPeers(), this);
    std::erase(AllWindows(), this);
    if (FParent)
        std::erase(FParent->FChildren, this);
    for (TWin32Peer* Child : FChildren)
        Child->FParent = nullptr;
    Sys::FreeWindow(FWindow);
    Sys::DeleteRegion(FShape);
}

const std::vector<TWin32Peer*>& TWin32Peer::Windows() { return AllWindows(); }

TWin32Peer* TWin32Peer::Top()
{
    TWin32Peer* P = this;
    while (P->FParent)
        P = P->FParent;
    return P;
}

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
    if (FParent)
        std::erase(FParent->FChildren, this);
    FParent = static_cast<TWin32Peer*>(Parent);
    if (FParent) {
        // A window that becomes a child is a window no more.
        Sys::FreeWindow(FWindow);
        FWindow = nullptr;
        std::erase(AllWindows(), this);
        FParent->FChildren.push_back(this);
        FParent->Update();
    }
}

void TWin32Peer::Raise()
{
    if (!FParent) {
        if (FWindow)
            Sys::Activate(FWindow);
        return;
    }
    std::erase(FParent->FChildren, this);
    FParent->FChildren.push_back(this);
    Update();
}

void TWin32Peer::StackUnder(TControlPeer& Sibling)
{
    if (!FParent)
        return;
    auto& List = FParent->FChildren;
    const auto Other = std::find(List.begin(), List.end(), static_cast<TWin32Peer*>(&Sibling));
    if (Other == List.end())
        return;
    std::erase(List, this);
    List.insert(std::find(List.begin(), List.end(), static_cast<TWin32Peer*>(&Sibling)), this);
    Update();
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
        FParent->Update();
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

void TWin32Peer::SetEnabled(bool Enabled)
{
    FEnabled = Enabled;
    Update();
}

void TWin32Peer::SetAccessibleName(const std::string& Name)
{
    // Assistive technology reads a window's title; the controls inside are
    // not windows and are not announced on Windows yet.
    (void)Name;
}

void TWin32Peer::Update()
{
    TWin32Peer* T = Top();
    if (T->FWindow)
        Sys::Invalidate(T->FWindow);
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
    int FrameLeft = 0;
    int FrameTop = 0;
    int Left = 0;
    int Top = 0;
    Sys::FramePlace(FWindow, FrameLeft, FrameTop);
    Sys::ClientPlace(FWindow, Left, Top);
    return {FControl.Left() + Sys::Logical(Left - FrameLeft, FDpi),
            FControl.Top() + Sys::Logical(Top - FrameTop, FDpi)};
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

// --- Composition ----------------------------------------------------------------

// How the window's pixels fall on the surfaces' (of Scale device pixels a
// logical one). At Dpi = 96 x Scale they are the same pixels; at any other
// density each window column (row) has the column of a surface laid at the
// window's origin that lies nearest its centre, within the logical pixel
// that covers it.
struct TWin32Peer::TGrid {
    TGrid(int Width, int Height, int Dpi) : Dpi(Dpi), Scale(TSurface::DeviceScale()), Direct(Dpi == 96 * Scale)
    {
        if (Direct)
            return;
        Columns = Line(Width);
        Rows = Line(Height);
    }
    int Device(int Logical) const { return Sys::Physical(Logical, Dpi); }
    std::vector<int> Line(int Length) const
    {
        std::vector<int> Result(static_cast<std::size_t>(std::max(Length, 0)));
        for (int P = 0; P < Length; ++P) {
            const int L = Sys::Logical(P, Dpi);
            const int Start = Device(L);
            const int Span = Device(L + 1) - Start;
            Result[static_cast<std::size_t>(P)] = L * Scale + (2 * (P - Start) + 1) * Scale / (2 * Span);
        }
        return Result;
    }
    int Dpi;
    int Scale;
    bool Direct;
    std::vector<int> Columns;
    std::vector<int> Rows;
};

void TWin32Peer::Compose(std::uint32_t* Bits, int Width, int Height, int Dpi)
{
    std::fill(Bits, Bits + static_cast<std::size_t>(Width) * Height, 0xFF000000u);
    ComposeInto(Bits, Width, Height, 0, 0, Width, Height, TGrid(Width, Height, Dpi));
}

// (X, Y): the control's place in the window, logical pixels; the clip in the
// window's own.
void TWin32Peer::ComposeInto(std::uint32_t* Bits, int Width, int Height, int X, int Y, int ClipRight, int ClipBottom,
                             const TGrid& Grid)
{
    // About to be seen: a paint held back while the control could not be
    // seen happens now, once; this composition shows it.
    const std::shared_ptr<bool> Alive = FAlive;
    TControlImpl& Impl = FControl.Impl();
    Impl.InPaintEvent = true;
    Dispatch([this] { FControl.PaintIfPending(); });
    if (!*Alive)
        return;
    Impl.InPaintEvent = false;
    const TSurface* Surface = Impl.Surface;
    const int DX = Grid.Device(X);
    const int DY = Grid.Device(Y);
    const int Right = std::min({ClipRight, Width, Grid.Device(X + FWidth)});
    const int Bottom = std::min({ClipBottom, Height, Grid.Device(Y + FHeight)});
    const int Left = std::max(DX, 0);
    const int TopRow = std::max(DY, 0);
    if (Surface && Right > Left && Bottom > TopRow) {
        if (Surface->IsUniform()) {
            const std::uint32_t Colour = Surface->UniformColor();
            if (PixelAlpha(Colour) != 0) {
                for (int Row = TopRow; Row < Bottom; ++Row)
                    for (int Col = Left; Col < Right; ++Col)
                        Bits[static_cast<std::size_t>(Row) * Width + Col] =
                            PixelOver(Colour, Bits[static_cast<std::size_t>(Row) * Width + Col]);
            }
        } else if (Surface->HasPixels() && Grid.Direct) {
            const int SW = Surface->DeviceWidth();
            const int SH = Surface->DeviceHeight();
            const std::uint32_t* Src = Surface->Bits();
            for (int Row = TopRow; Row < std::min(Bottom, DY + SH); ++Row) {
                const std::uint32_t* S = Src + static_cast<std::size_t>(Row - DY) * SW;
                std::uint32_t* D = Bits + static_cast<std::size_t>(Row) * Width;
                for (int Col = Left; Col < std::min(Right, DX + SW); ++Col)
                    D[Col] = PixelOver(S[Col - DX], D[Col]);
            }
        } else if (Surface->HasPixels()) {
            const int SW = Surface->DeviceWidth();
            const int SH = Surface->DeviceHeight();
            const std::uint32_t* Src = Surface->Bits();
            const int OX = X * Grid.Scale;
            const int OY = Y * Grid.Scale;
            for (int Row = TopRow; Row < Bottom; ++Row) {
                const int SR = Grid.Rows[static_cast<std::size_t>(Row)] - OY;
                if (SR < 0 || SR >= SH)
                    continue;
                const std::uint32_t* S = Src + static_cast<std::size_t>(SR) * SW;
                std::uint32_t* D = Bits + static_cast<std::size_t>(Row) * Width;
                for (int Col = Left; Col < Right; ++Col) {
                    const int SC = Grid.Columns[static_cast<std::size_t>(Col)] - OX;
                    if (SC >= 0 && SC < SW)
                        D[Col] = PixelOver(S[SC], D[Col]);
                }
            }
        }
    }
    // Children are cut to their parent, as child windows are. A copy: a
    // paint may add or remove controls.
    const std::vector<TWin32Peer*> Children = FChildren;
    for (TWin32Peer* Child : Children) {
        if (!*Alive)
            return;
        if (std::find(FChildren.begin(), FChildren.end(), Child) == FChildren.end() || !Child->FVisible)
            continue;
        Child->ComposeInto(Bits, Width, Height, X + Child->FLeft, Y + Child->FTop, Right, Bottom, Grid);
    }
}

void TWin32Peer::NoMemory(int Width, int Height) { NotEnoughMemory(Width, Height); }

// --- Input ---------------------------------------------------------------------------

TWin32Peer* TWin32Peer::ControlAt(int X, int Y, int& LocalX, int& LocalY)
{
    // Topmost first.
    for (std::size_t I = FChildren.size(); I-- > 0;) {
        TWin32Peer* Child = FChildren[I];
        if (Child->FVisible && X >= Child->FLeft && Y >= Child->FTop && X < Child->FLeft + Child->FWidth &&
            Y < Child->FTop + Child->FHeight)
            return Child->ControlAt(X - Child->FLeft, Y - Child->FTop, LocalX, LocalY);
    }
    LocalX = X;
    LocalY = Y;
    return this;
}

namespace {

// Where (X, Y) of the window lies in Target, walking up from it.
void ToLocal(TWin32Peer* Target, int& X, int& Y)
{
    int OffX = 0;
    int OffY = 0;
    for (const TControl* C = &Target->Control(); C && C->Parent(); C = C->Parent()) {
        OffX += C->Left();
        OffY += C->Top();
    }
    X -= OffX;
    Y -= OffY;
}

std::vector<TWin32Peer*> Chain(TWin32Peer* Peer)
{
    std::vector<TWin32Peer*> Result;
    for (TControl* C = Peer ? &Peer->Control() : nullptr; C; C = C->Parent())
        Result.push_back(static_cast<TWin32Peer*>(C->Impl().Peer.get()));
    return Result;
}

}  // namespace

void TWin32Peer::Hover(TWin32Peer* Target)
{
    if (Target == FHover)
        return;
    const std::vector<TWin32Peer*> Old = Chain(FHover);
    const std::vector<TWin32Peer*> New = Chain(Target);
    FHover = Target;
    // Left from the innermost out, entered from the outermost in.
    for (TWin32Peer* P : Old) {
        if (std::find(New.begin(), New.end(), P) == New.end()) {
            const std::shared_ptr<bool> Alive = P->FAlive;
            Dispatch([P] { P->FControl.CMMouseLeave(); });
            if (!*Alive)
                return;
        }
    }
    for (std::size_t I = New.size(); I-- > 0;) {
        TWin32Peer* P = New[I];
        if (std::find(Old.begin(), Old.end(), P) == Old.end()) {
            const std::shared_ptr<bool> Alive = P->FAlive;
            Dispatch([P] { P->FControl.CMMouseEnter(); });
            if (!*Alive)
                return;
        }
    }
}

void TWin32Peer::Mouse(Sys::TMouse Kind, int Button, int X, int Y, unsigned Shift)
{
    const int LX = Sys::Logical(X, FDpi);
    const int LY = Sys::Logical(Y, FDpi);
    const std::shared_ptr<bool> Alive = FAlive;
    switch (Kind) {
    case Sys::TMouse::Down: {
        int CX = 0;
        int CY = 0;
        TWin32Peer* Target = FPressed ? FPressed : ControlAt(LX, LY, CX, CY);
        if (FPressed) {
            CX = LX;
            CY = LY;
            ToLocal(Target, CX, CY);
        }
        if (!Target->FEnabled)
            return;
        FPressed = Target;
        if (Button == 0)
            FLeftPressed = true;
        Dispatch([&] { Target->FControl.MouseDown(ToButton(Button), Shift, CX, CY); });
        break;
    }
    case Sys::TMouse::Up: {
        TWin32Peer* Target = FPressed;
        if (!Target)
            return;
        int CX = LX;
        int CY = LY;
        ToLocal(Target, CX, CY);
        const bool WasLeft = std::exchange(FLeftPressed, FLeftPressed && Button != 0) && Button == 0;
        const bool AllUp = !(Shift & (ssLeft | ssRight | ssMiddle));
        if (AllUp)
            FPressed = nullptr;
        const std::shared_ptr<bool> TargetAlive = Target->FAlive;
        Dispatch([&] { Target->FControl.MouseUp(ToButton(Button), Shift, CX, CY); });
        if (*TargetAlive && WasLeft && CX >= 0 && CY >= 0 && CX < Target->FWidth && CY < Target->FHeight &&
            Target->FControl.Enabled())
            Dispatch([&] { Target->FControl.Click(); });
        if (*Alive && AllUp) {
            int HX = 0;
            int HY = 0;
            Hover(ControlAt(LX, LY, HX, HY));
        }
        break;
    }
    case Sys::TMouse::Move: {
        TWin32Peer* Target = FPressed;
        int CX = LX;
        int CY = LY;
        if (Target) {
            ToLocal(Target, CX, CY);
        } else {
            Target = ControlAt(LX, LY, CX, CY);
            Hover(Target);
            if (!*Alive || FHover != Target)
                return;
        }
        if (Target->FEnabled)
            Dispatch([&] { Target->FControl.MouseMove(Shift, CX, CY); });
        break;
    }
    }
}

void TWin32Peer::MouseLeft()
{
    if (!FPressed)
        Hover(nullptr);
}

void TWin32Peer::CaptureLost()
{
    FPressed = nullptr;
    FLeftPressed = false;
}

void TWin32Peer::Key(unsigned VirtualKey, unsigned Shift, const std::vector<unsigned>& Typed, int Place)
{
    if (!FControl.TakesKeys())
        return;
    const std::shared_ptr<bool> Alive = FAlive;
    Word Code = static_cast<Word>(VirtualKey);
    Dispatch([&] { FControl.KeyDown(Code, Shift); });
    // The toolkit's characters are Latin-1, as the keys' text on Linux: any
    // other stands as '?', as there.
    std::string Text;
    for (unsigned Char : Typed)
        Text += Char > 0xFF ? '?' : static_cast<char>(Char);
    for (char Ch : PressedCharacters(Text, Place, Shift)) {
        if (!*Alive)
            return;
        char Key = Ch;
        Dispatch([&] { FControl.KeyPress(Key); });
    }
}

void TWin32Peer::Char(unsigned Char)
{
    if (!FControl.TakesKeys() || Char > 0xFF)
        return;
    char Key = static_cast<char>(Char);
    Dispatch([&] { FControl.KeyPress(Key); });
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

bool TWin32Peer::IsCaption()
{
    auto* Form = dynamic_cast<TForm*>(&FControl);
    if (!Form)
        return false;
    int Hit = HTCLIENT;
    {
        const THitTest Asking(*this);
        Dispatch([&] { Hit = Form->WMNCHitTest(); });
    }
    return Hit == HTCAPTION;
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

// --- Modal windows, the loop, the pointer --------------------------------------------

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

bool BackendCursorPos(TPoint& Point)
{
    int X = 0;
    int Y = 0;
    if (!Sys::CursorPos(X, Y))
        return false;
    // Asked by a window's hit test: its own pixels from its client area's
    // corner on, so that the edge of what it hit is the edge the window shows.
    if (const TWin32Peer* Asking = THitTest::Window(); Asking && Asking->Window()) {
        int Left = 0;
        int Top = 0;
        Sys::ClientPlace(Asking->Window(), Left, Top);
        const int Dpi = Asking->Dpi();
        const TPoint Origin = Asking->ClientOrigin();
        Point = TPoint{Origin.X + Sys::Logical(X - Left, Dpi), Origin.Y + Sys::Logical(Y - Top, Dpi)};
        return true;
    }
    const int Dpi = Sys::MonitorDpi(nullptr);
    Point = TPoint{Sys::Logical(X, Dpi), Sys::Logical(Y, Dpi)};
    return true;
}
