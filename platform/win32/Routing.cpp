// Input on Win32: the pointer handed to the topmost control under it (with
// the capture from the press), the controls it enters and leaves, and the
// keys with the characters they type.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ControlImpl.h"
#include "Peer.h"

namespace {

// Sys.h carries the shift state in bits of its own, as it cannot include the
// toolkit's headers.
static_assert(Sys::ShiftKey == TShiftState{ssShift} && Sys::AltKey == TShiftState{ssAlt} &&
              Sys::CtrlKey == TShiftState{ssCtrl} && Sys::LeftButton == TShiftState{ssLeft} &&
              Sys::RightButton == TShiftState{ssRight} && Sys::MiddleButton == TShiftState{ssMiddle});

TMouseButton ToButton(int Button)
{
    switch (Button) {
    case 1: return TMouseButton::mbRight;
    case 2: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

}  // namespace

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

void TWin32Peer::Key(unsigned VirtualKey, unsigned Shift, std::span<const unsigned> Typed, int Place)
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
