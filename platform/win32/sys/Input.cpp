// What the player does with the keys and the pointer, handed to a window's
// sink, and held back while a box or a wait says so.
#include "Win.h"

#include <windowsx.h>

#include <array>
#include <span>

namespace Sys {

namespace {

unsigned KeyShift()
{
    unsigned Shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        Shift |= Sys::ShiftKey;
    if (GetKeyState(VK_MENU) < 0)
        Shift |= Sys::AltKey;
    if (GetKeyState(VK_CONTROL) < 0)
        Shift |= Sys::CtrlKey;
    return Shift;
}

unsigned MouseShift(WPARAM Keys)
{
    unsigned Shift = 0;
    if (Keys & MK_SHIFT)
        Shift |= Sys::ShiftKey;
    if (GetKeyState(VK_MENU) < 0)
        Shift |= Sys::AltKey;
    if (Keys & MK_CONTROL)
        Shift |= Sys::CtrlKey;
    if (Keys & MK_LBUTTON)
        Shift |= Sys::LeftButton;
    if (Keys & MK_RBUTTON)
        Shift |= Sys::RightButton;
    if (Keys & MK_MBUTTON)
        Shift |= Sys::MiddleButton;
    return Shift;
}

// The place on the number row (1 to 10 from the key marked 1) of a key, 0
// off the row. Scan codes 2 to 11 are the row's keys on every layout; Wine
// gives the keys of a layout it cannot match codes of its own (0x60 on) but
// still their digit's virtual key, which Windows itself gives the row's keys
// on every layout too. The scan code comes first, so a key has one place.
// A key without one was sent by a program, not typed: the characters it
// means come as messages of their own, not with the key.
int RowPlace(unsigned Scan, bool Extended, WPARAM Key)
{
    if (Extended || Scan == 0)
        return 0;
    if (Scan >= 0x02 && Scan <= 0x0B)
        return static_cast<int>(Scan) - 1;
    if (Key >= '1' && Key <= '9')
        return static_cast<int>(Key - '0');
    return Key == '0' ? 10 : 0;
}

int InputHolds = 0;

// What the player types and clicks into the client area. The system's own
// keys (Alt+F4) and the title strip are not the program's to hold.
bool PlayerInput(UINT Message)
{
    return Message == WM_KEYDOWN || Message == WM_KEYUP || Message == WM_CHAR ||
           (Message >= WM_MOUSEFIRST && Message <= WM_MOUSELAST);
}

}  // namespace

bool InputHeld(UINT Message) { return InputHolds > 0 && PlayerInput(Message); }

void HoldInput() { ++InputHolds; }

void ReleaseInput() { --InputHolds; }

void MouseMessage(HWND Window, TWindowData& Data, Sys::TMouse Kind, int Button, WPARAM W, LPARAM L)
{
    if (Kind == Sys::TMouse::Down)
        SetCapture(Window);
    if (!Data.Tracking) {
        TRACKMOUSEEVENT Track{sizeof(Track), TME_LEAVE, Window, 0};
        Data.Tracking = TrackMouseEvent(&Track) != FALSE;
    }
    Data.Sink->Mouse(Kind, Button, GET_X_LPARAM(L), GET_Y_LPARAM(L), MouseShift(W));
    if (Kind == Sys::TMouse::Up && !(W & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == Window)
        ReleaseCapture();
}

// A key and what it types reach the peer as one press: TranslateMessage
// posted the characters before this key was dispatched, so they wait at the
// front of the queue, carrying the key's scan code.
void KeyDown(HWND Window, TWindowData& Data, WPARAM W, LPARAM L)
{
    const unsigned Scan = (static_cast<unsigned>(L) >> 16) & 0xFFu;
    const bool Extended = (L & (1 << 24)) != 0;
    // A key types a character or two (a dead key's, then its own), a
    // ligature a few more: those beyond the buffer stay queued and arrive
    // as characters of their own. No allocation per press, in a flood of
    // keys either.
    std::array<unsigned, 16> Typed{};
    std::size_t Count = 0;
    MSG Pending;
    while (Count < Typed.size() && PeekMessageW(&Pending, Window, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
           ((static_cast<unsigned>(Pending.lParam) >> 16) & 0xFFu) == Scan &&
           PeekMessageW(&Pending, Window, WM_CHAR, WM_CHAR, PM_REMOVE))
        Typed[Count++] = static_cast<unsigned>(Pending.wParam);
    Data.Sink->Key(static_cast<unsigned>(W), KeyShift(), std::span<const unsigned>(Typed.data(), Count),
                   RowPlace(Scan, Extended, W));
}

bool CursorPos(int& X, int& Y)
{
    POINT P;
    if (!GetCursorPos(&P))
        return false;
    X = P.x;
    Y = P.y;
    return true;
}

}  // namespace Sys
