// Input in the browser: the pointer handed to the topmost control under it
// (with the capture from the press), the controls it enters and leaves, a
// press on the title strip that drags the window, and the page's keys with
// the characters they type.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ControlImpl.h"
#include "Forms.h"
#include "Peer.h"
#include "Web.h"

namespace {

TMouseButton ToButton(int Button)
{
    switch (Button) {
    case 1: return TMouseButton::mbRight;
    case 2: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

// Where (X, Y) of the window lies in Target, walking up from it.
void ToLocal(TWebPeer* Target, int& X, int& Y)
{
    for (const TControl* C = &Target->Control(); C && C->Parent(); C = C->Parent()) {
        X -= C->Left();
        Y -= C->Top();
    }
}

std::vector<TWebPeer*> Chain(TWebPeer* Peer)
{
    std::vector<TWebPeer*> Result;
    for (TControl* C = Peer ? &Peer->Control() : nullptr; C; C = C->Parent())
        Result.push_back(static_cast<TWebPeer*>(C->Impl().Peer.get()));
    return Result;
}

// The pointer as a hit test sees it: the place of the press being asked
// about, in the page.
bool Asking = false;
TPoint AskedAt;

}  // namespace

bool BackendCursorPos(TPoint& Point)
{
    if (Asking) {
        Point = AskedAt;
        return true;
    }
    galdrix_pointer(&Point.X, &Point.Y);
    return true;
}

TWebPeer* TWebPeer::ControlAt(int X, int Y, int& LocalX, int& LocalY)
{
    for (std::size_t I = FChildren.size(); I-- > 0;) {
        TWebPeer* Child = FChildren[I];
        if (Child->FVisible && X >= Child->FLeft && Y >= Child->FTop && X < Child->FLeft + Child->FWidth &&
            Y < Child->FTop + Child->FHeight)
            return Child->ControlAt(X - Child->FLeft, Y - Child->FTop, LocalX, LocalY);
    }
    LocalX = X;
    LocalY = Y;
    return this;
}

void TWebPeer::Hover(TWebPeer* Target)
{
    if (Target == FHover)
        return;
    const std::vector<TWebPeer*> Old = Chain(FHover);
    const std::vector<TWebPeer*> New = Chain(Target);
    FHover = Target;
    // Left from the innermost out, entered from the outermost in.
    for (TWebPeer* P : Old) {
        if (std::find(New.begin(), New.end(), P) == New.end()) {
            const std::shared_ptr<bool> Alive = P->FAlive;
            Dispatch([P] { P->FControl.CMMouseLeave(); });
            if (!*Alive)
                return;
        }
    }
    for (std::size_t I = New.size(); I-- > 0;) {
        TWebPeer* P = New[I];
        if (std::find(Old.begin(), Old.end(), P) == Old.end()) {
            const std::shared_ptr<bool> Alive = P->FAlive;
            Dispatch([P] { P->FControl.CMMouseEnter(); });
            if (!*Alive)
                return;
        }
    }
}

bool TWebPeer::IsCaption(int PageX, int PageY)
{
    auto* Form = dynamic_cast<TForm*>(&FControl);
    if (!Form)
        return false;
    int Hit = HTCLIENT;
    Asking = true;
    AskedAt = {PageX, PageY};
    Dispatch([&] { Hit = Form->WMNCHitTest(); });
    Asking = false;
    return Hit == HTCAPTION;
}

void TWebPeer::Pointer(int Kind, int X, int Y, int Button, unsigned Shift, int PageX, int PageY)
{
    const std::shared_ptr<bool> Alive = FAlive;
    if (Disabled)
        return;
    if (FDragging) {
        // The window follows the pointer's travel since the press.
        const int Left = FDragLeft + PageX - FDragX;
        const int Top = FDragTop + PageY - FDragY;
        if (Kind == Web::PointerUp)
            FDragging = false;
        if (Left != FLeft || Top != FTop) {
            FLeft = Left;
            FTop = Top;
            Place();
            PeerWindowMoved(FControl, Left, Top);
        }
        return;
    }
    // Outside the shape the window is not there: the page shows through.
    const bool InShape =
        FShape.size() != static_cast<std::size_t>(FWidth) * FHeight ||
        (X >= 0 && Y >= 0 && X < FWidth && Y < FHeight && FShape[static_cast<std::size_t>(Y) * FWidth + X]);
    switch (Kind) {
    case Web::PointerDown: {
        if (!FPressed && !InShape)
            return;
        Activate();
        if (!FPressed && Button == 0 && IsCaption(PageX, PageY)) {
            if (!*Alive)
                return;
            FDragging = true;
            FDragX = PageX;
            FDragY = PageY;
            FDragLeft = FLeft;
            FDragTop = FTop;
            return;
        }
        int CX = X;
        int CY = Y;
        TWebPeer* Target = FPressed;
        if (Target)
            ToLocal(Target, CX, CY);
        else
            Target = ControlAt(X, Y, CX, CY);
        if (!Target->FEnabled)
            return;
        FPressed = Target;
        if (Button == 0)
            FLeftPressed = true;
        Dispatch([&] { Target->FControl.MouseDown(ToButton(Button), Shift, CX, CY); });
        break;
    }
    case Web::PointerUp: {
        TWebPeer* Target = FPressed;
        if (!Target)
            return;
        int CX = X;
        int CY = Y;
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
        if (*Alive && AllUp && InShape) {
            int HX = 0;
            int HY = 0;
            Hover(ControlAt(X, Y, HX, HY));
        }
        break;
    }
    case Web::PointerMove: {
        TWebPeer* Target = FPressed;
        int CX = X;
        int CY = Y;
        if (Target) {
            ToLocal(Target, CX, CY);
        } else {
            Target = InShape ? ControlAt(X, Y, CX, CY) : nullptr;
            Hover(Target);
            if (!*Alive || !Target || FHover != Target)
                return;
        }
        if (Target->FEnabled)
            Dispatch([&] { Target->FControl.MouseMove(Shift, CX, CY); });
        break;
    }
    default: break;
    }
}

void TWebPeer::PointerLeft()
{
    if (!FPressed)
        Hover(nullptr);
}

void TWebPeer::CaptureLost()
{
    FPressed = nullptr;
    FLeftPressed = false;
    FDragging = false;
}

void TWebPeer::Key(unsigned Code, unsigned Typed, int Place, unsigned Shift)
{
    if (Disabled || !FControl.TakesKeys())
        return;
    const std::shared_ptr<bool> Alive = FAlive;
    Word VirtualKey = static_cast<Word>(Code);
    Dispatch([&] { FControl.KeyDown(VirtualKey, Shift); });
    // The toolkit's characters are Latin-1, as on the desktop: any other
    // stands as '?'.
    std::string Text;
    if (Typed)
        Text += Typed > 0xFF ? '?' : static_cast<char>(Typed);
    for (char Ch : PressedCharacters(Text, Place, Shift)) {
        if (!*Alive)
            return;
        char Key = Ch;
        Dispatch([&] { FControl.KeyPress(Key); });
    }
}
