// Input on Win32: the pointer routed to the window's controls as every
// composing backend routes it (PointerRouting.h), the pointer as a window's
// hit test sees it, and the keys with the characters they type.
#include <memory>
#include <string>

#include "HitTest.h"
#include "Keyboard.h"
#include "Peer.h"

namespace {

// While a window's hit test runs, the pointer is asked for in that window's
// own pixels (BackendCursorPos).
using TWindowHitTest = THitTest<TWin32Peer*>;

}  // namespace

// Sys.h carries the shift state in bits of its own, as it cannot include the
// toolkit's headers.
static_assert(Sys::ShiftKey == TShiftState{ssShift} && Sys::AltKey == TShiftState{ssAlt} &&
              Sys::CtrlKey == TShiftState{ssCtrl} && Sys::LeftButton == TShiftState{ssLeft} &&
              Sys::RightButton == TShiftState{ssRight} && Sys::MiddleButton == TShiftState{ssMiddle});

void TWin32Peer::Mouse(Sys::TMouse Kind, int Button, int X, int Y, unsigned Shift)
{
    const int LX = Sys::Logical(X, FDpi);
    const int LY = Sys::Logical(Y, FDpi);
    switch (Kind) {
    case Sys::TMouse::Down: PointerRouting::Down(*this, FPointer, LX, LY, Button, Shift); break;
    case Sys::TMouse::Up: PointerRouting::Up(*this, FPointer, LX, LY, Button, Shift, true); break;
    case Sys::TMouse::Move: PointerRouting::Move(*this, FPointer, LX, LY, Shift, true); break;
    }
}

void TWin32Peer::MouseLeft()
{
    if (!FPointer.Pressed)
        PointerRouting::Hover(FPointer, static_cast<TWin32Peer*>(nullptr));
}

void TWin32Peer::CaptureLost() { FPointer.Release(); }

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

bool TWin32Peer::IsCaption() { return TWindowHitTest::IsCaption(FControl, this); }

bool BackendCursorPos(TPoint& Point)
{
    int X = 0;
    int Y = 0;
    if (!Sys::CursorPos(X, Y))
        return false;
    // Asked by a window's hit test: its own pixels from its client area's
    // corner on, so that the edge of what it hit is the edge the window shows.
    if (const auto& Asked = TWindowHitTest::Asked(); Asked && (*Asked)->Window()) {
        const TWin32Peer* Asking = *Asked;
        int Left = 0;
        int Top = 0;
        Sys::ClientPlace(Asking->Window(), Left, Top);
        const int Dpi = Asking->Dpi();
        const TPoint Origin = Asking->ClientOriginAt(Left, Top);
        Point = TPoint{Origin.X + Sys::Logical(X - Left, Dpi), Origin.Y + Sys::Logical(Y - Top, Dpi)};
        return true;
    }
    const int Dpi = Sys::MonitorDpi(nullptr);
    Point = TPoint{Sys::Logical(X, Dpi), Sys::Logical(Y, Dpi)};
    return true;
}
