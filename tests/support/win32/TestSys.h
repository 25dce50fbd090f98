#pragma once
// The system calls the Win32 test support makes, behind plain types, since
// <windows.h> and the toolkit's headers cannot meet in one source.
#include <cstdint>
#include <string>
#include <vector>

#include "Sys.h"

namespace TestSys {

enum class TMouse { Down, Up, Move, Leave };
// Input below is sent only to an enabled window, as the system delivers it.
// Sent (not posted) to Window, as the system would deliver it; X, Y in
// device pixels of the client area; Button 0 left, 1 right, 2 middle.
void SendMouse(Sys::Handle Window, TMouse Kind, int Button, int X, int Y);
// A key down with its virtual-key code (0: none), then the character it
// types (0: none), as TranslateMessage makes it.
void SendKey(Sys::Handle Window, unsigned VirtualKey, unsigned Char, bool AutoRepeat);
// A key by its scan code, with VirtualKey and the characters it types, as a
// player's arrives: TranslateMessage posts the characters before the key is
// dispatched. Shift (the toolkit's bits) is held meanwhile; the keys of
// Toggled (the same bits) are toggled on, as after an odd count of presses,
// whether held or not.
void SendScanKey(Sys::Handle Window, unsigned Scan, unsigned VirtualKey, const std::vector<unsigned>& Chars,
                 unsigned Shift, bool AutoRepeat, unsigned Toggled = 0);
void SetCursor(int X, int Y);
Sys::Handle Owner(Sys::Handle Window);
// The client area's top-left corner on the desktop, as the system says.
void ClientCorner(Sys::Handle Window, int& X, int& Y);
// The frame's place and size on the desktop, in device pixels.
void WindowRect(Sys::Handle Window, int& Left, int& Top, int& Width, int& Height);
// The program's message box now open, if any.
struct TBox {
    bool Open = false;
    std::string Caption;
    std::string Text;
    int Buttons = 0;
    bool HasIcon = false;
};
TBox OpenBox();
void CloseBox();

// What the system sends a window that has moved to a monitor of Dpi, with
// the frame it suggests there.
void SendDpiChanged(Sys::Handle Window, int Dpi, int Left, int Top, int Width, int Height);
// The pointer put at (X, Y) of the desktop, and whether a press there
// would drag Window, as the system's hit test finds.
bool DragsAt(Sys::Handle Window, int X, int Y);
// What the window answers the system asking its frame's size at Dpi.
void AskScaledSize(Sys::Handle Window, int Dpi, int& Width, int& Height);
// The shape the system holds for the window, in its device pixels: false
// without one, else its bounds; and whether it takes (X, Y).
bool ShapeBounds(Sys::Handle Window, int& Left, int& Top, int& Right, int& Bottom);
bool ShapeHas(Sys::Handle Window, int X, int Y);
// The client area as the window has drawn it on its surface, 0xAARRGGBB
// (alpha as the system leaves it), Width x Height, top row first; painted
// first if anything is pending.
std::vector<std::uint32_t> WindowPixels(Sys::Handle Window, int& Width, int& Height);
// The bounds of what the window has been asked to draw anew and has not
// drawn yet; false when nothing.
bool UpdateBounds(Sys::Handle Window, int& Left, int& Top, int& Right, int& Bottom);
// From now on every DIB section this program asks for fails, as when
// memory runs out (the program's own calls are redirected; nothing else is).
void FailDibSections();

}  // namespace TestSys
