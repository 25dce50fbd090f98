// Input in the browser: the pointer routed to the window's controls as every
// composing backend routes it (PointerRouting.h), within the window's shape;
// a press on the title strip that drags the window; and the page's keys with
// the characters they type.
#include <memory>
#include <string>

#include "ControlImpl.h"
#include "Forms.h"
#include "HitTest.h"
#include "Keyboard.h"
#include "Peer.h"
#include "Web.h"

namespace {

// The pointer as a hit test sees it: the place of the press being asked
// about, in the page.
using THitTestOf = THitTest<TPoint>;

}  // namespace

bool BackendCursorPos(TPoint& Point)
{
    if (const auto& Asked = THitTestOf::Asked()) {
        Point = *Asked;
        return true;
    }
    galdrix_pointer(&Point.X, &Point.Y);
    return true;
}

bool TWebPeer::IsCaption(int PageX, int PageY) { return THitTestOf::IsCaption(FControl, TPoint{PageX, PageY}); }

void TWebPeer::Pointer(int Kind, int X, int Y, int Button, unsigned Shift, int PageX, int PageY)
{
    const std::shared_ptr<bool> Alive = FAlive;
    if (Disabled)
        return;
    if (FDragging) {
        // The window follows the pointer's travel since the press, as far
        // as the page lets its strip go: a release wherever it is leaves the
        // window where a press can take it again.
        const TPoint P = OnPage(FDragLeft + PageX - FDragX, FDragTop + PageY - FDragY, false);
        if (Kind == Web::PointerUp)
            FDragging = false;
        MoveTo(P.X, P.Y);
        return;
    }
    // Outside the shape the window is not there: the page shows through.
    const bool InShape =
        FShape.size() != static_cast<std::size_t>(FWidth) * FHeight ||
        (X >= 0 && Y >= 0 && X < FWidth && Y < FHeight && FShape[static_cast<std::size_t>(Y) * FWidth + X]);
    switch (Kind) {
    case Web::PointerDown:
        if (!FPointer.Pressed && !InShape)
            return;
        Activate();
        if (!FPointer.Pressed && Button == 0 && IsCaption(PageX, PageY)) {
            if (*Alive)
                StartDrag(PageX, PageY);
            return;
        }
        PointerRouting::Down(*this, FPointer, X, Y, Button, Shift);
        break;
    case Web::PointerUp: PointerRouting::Up(*this, FPointer, X, Y, Button, Shift, InShape); break;
    case Web::PointerMove: PointerRouting::Move(*this, FPointer, X, Y, Shift, InShape); break;
    default: break;
    }
}

void TWebPeer::StartDrag(int PageX, int PageY)
{
    if (Disabled)
        return;
    Activate();
    FDragging = true;
    FDragX = PageX;
    FDragY = PageY;
    FDragLeft = FLeft;
    FDragTop = FTop;
}

void TWebPeer::PointerLeft()
{
    if (!FPointer.Pressed)
        PointerRouting::Hover(FPointer, static_cast<TWebPeer*>(nullptr));
}

void TWebPeer::CaptureLost()
{
    FPointer.Release();
    FDragging = false;
}

void TWebPeer::Key(unsigned Code, unsigned Typed, int Place, unsigned Shift)
{
    if (Disabled || !FControl.TakesKeys())
        return;
    const std::shared_ptr<bool> Alive = FAlive;
    Word VirtualKey = static_cast<Word>(Code);
    Dispatch([&] {
#ifdef GALDRIX_WEB_FAULT_KEY
        // F9's virtual key.
        if (VirtualKey == 0x78)
            throw Exception("F9: a fault planted for the tests");
        // F10's: a trap, as a fault in the program's own code makes one,
        // which no handler catches and which stops the program.
        if (VirtualKey == 0x79)
            __builtin_trap();
#endif
        FControl.KeyDown(VirtualKey, Shift);
    });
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
