#pragma once
// The pointer in a window whose controls are no windows of the system but
// composed by the backend into the window's pixels: handed to the topmost
// shown control under it, kept by the control a press went to until every
// button is up, and followed by the enter and leave of the controls it
// crosses. For the backends that compose (Win32, the browser); each gives
// its pointer in the window's logical pixels.
//
// TPeer is the backend's peer: Control(), AliveFlag(), Children() (bottom
// first), Shown(), Enabled() and Bounds(), the last in its parent's logical
// pixels.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Classes.h"
#include "ControlImpl.h"
#include "Controls.h"
#include "Types.h"

// Where the pointer's press went, and the control it is over.
template <class TPeer>
struct TPointerState {
    TPeer* Pressed = nullptr;
    bool LeftPressed = false;
    TPeer* Hover = nullptr;

    // A peer that goes is no longer pressed or under the pointer.
    void Forget(const TPeer* Gone)
    {
        if (Pressed == Gone)
            Pressed = nullptr;
        if (Hover == Gone)
            Hover = nullptr;
    }
    void Release()
    {
        Pressed = nullptr;
        LeftPressed = false;
    }
};

namespace PointerRouting {

// 0 left, 1 right, 2 middle.
inline TMouseButton ToButton(int Button)
{
    switch (Button) {
    case 1: return TMouseButton::mbRight;
    case 2: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

// Where (X, Y) of the window lies in Control, walking up from it.
inline void ToLocal(const TControl& Control, int& X, int& Y)
{
    for (const TControl* C = &Control; C && C->Parent(); C = C->Parent()) {
        X -= C->Left();
        Y -= C->Top();
    }
}

// The topmost shown control under (X, Y) of Peer, and the point in its own
// coordinates.
template <class TPeer>
TPeer* ControlAt(TPeer& Peer, int X, int Y, int& LocalX, int& LocalY)
{
    const std::vector<TPeer*>& Children = Peer.Children();
    for (std::size_t I = Children.size(); I-- > 0;) {
        TPeer* Child = Children[I];
        const TRect B = Child->Bounds();
        if (Child->Shown() && X >= B.Left && Y >= B.Top && X < B.Right && Y < B.Bottom)
            return ControlAt(*Child, X - B.Left, Y - B.Top, LocalX, LocalY);
    }
    LocalX = X;
    LocalY = Y;
    return &Peer;
}

// Peer and the peers of the controls that hold it, innermost first.
template <class TPeer>
std::vector<TPeer*> Chain(TPeer* Peer)
{
    std::vector<TPeer*> Result;
    for (TControl* C = Peer ? &Peer->Control() : nullptr; C; C = C->Parent())
        Result.push_back(static_cast<TPeer*>(C->Impl().Peer.get()));
    return Result;
}

// The pointer is over Target now (null: none): the controls it left hear
// so from the innermost out, then the ones it entered from the outermost in.
// A control that goes on hearing it ends the round.
template <class TPeer>
void Hover(TPointerState<TPeer>& State, TPeer* Target)
{
    if (Target == State.Hover)
        return;
    const std::vector<TPeer*> Old = Chain(State.Hover);
    const std::vector<TPeer*> New = Chain(Target);
    State.Hover = Target;
    for (TPeer* P : Old) {
        if (std::find(New.begin(), New.end(), P) == New.end()) {
            const std::shared_ptr<bool> Alive = P->AliveFlag();
            Dispatch([P] { P->Control().CMMouseLeave(); });
            if (!*Alive)
                return;
        }
    }
    for (std::size_t I = New.size(); I-- > 0;) {
        TPeer* P = New[I];
        if (std::find(Old.begin(), Old.end(), P) == Old.end()) {
            const std::shared_ptr<bool> Alive = P->AliveFlag();
            Dispatch([P] { P->Control().CMMouseEnter(); });
            if (!*Alive)
                return;
        }
    }
}

// A button goes down at (X, Y) of Window: to the control already pressed,
// or to the one under the pointer.
template <class TPeer>
void Down(TPeer& Window, TPointerState<TPeer>& State, int X, int Y, int Button, unsigned Shift)
{
    int CX = X;
    int CY = Y;
    TPeer* Target = State.Pressed;
    if (Target)
        ToLocal(Target->Control(), CX, CY);
    else
        Target = ControlAt(Window, X, Y, CX, CY);
    if (!Target->Enabled())
        return;
    State.Pressed = Target;
    if (Button == 0)
        State.LeftPressed = true;
    Dispatch([&] { Target->Control().MouseDown(ToButton(Button), Shift, CX, CY); });
}

// A button comes up: the pressed control hears it, and a left button
// released over it clicks it. Once every button is up the pointer is over
// what is under it again, if it is within the window (Over).
template <class TPeer>
void Up(TPeer& Window, TPointerState<TPeer>& State, int X, int Y, int Button, unsigned Shift, bool Over)
{
    TPeer* Target = State.Pressed;
    if (!Target)
        return;
    const std::shared_ptr<bool> Alive = Window.AliveFlag();
    int CX = X;
    int CY = Y;
    ToLocal(Target->Control(), CX, CY);
    const bool WasLeft = std::exchange(State.LeftPressed, State.LeftPressed && Button != 0) && Button == 0;
    const bool AllUp = !(Shift & (ssLeft | ssRight | ssMiddle));
    if (AllUp)
        State.Pressed = nullptr;
    const std::shared_ptr<bool> TargetAlive = Target->AliveFlag();
    Dispatch([&] { Target->Control().MouseUp(ToButton(Button), Shift, CX, CY); });
    const TRect B = Target->Bounds();
    if (*TargetAlive && WasLeft && CX >= 0 && CY >= 0 && CX < B.Right - B.Left && CY < B.Bottom - B.Top &&
        Target->Control().Enabled())
        Dispatch([&] { Target->Control().Click(); });
    if (*Alive && AllUp && Over) {
        int HX = 0;
        int HY = 0;
        Hover(State, ControlAt(Window, X, Y, HX, HY));
    }
}

// The pointer moves: the pressed control follows it; without one, the
// control under it (none outside the window: Over false) does.
template <class TPeer>
void Move(TPeer& Window, TPointerState<TPeer>& State, int X, int Y, unsigned Shift, bool Over)
{
    const std::shared_ptr<bool> Alive = Window.AliveFlag();
    TPeer* Target = State.Pressed;
    int CX = X;
    int CY = Y;
    if (Target) {
        ToLocal(Target->Control(), CX, CY);
    } else {
        Target = Over ? ControlAt(Window, X, Y, CX, CY) : nullptr;
        Hover(State, Target);
        if (!*Alive || !Target || State.Hover != Target)
            return;
    }
    if (Target->Enabled())
        Dispatch([&] { Target->Control().MouseMove(Shift, CX, CY); });
}

}  // namespace PointerRouting
