#pragma once
// The system calls the Win32 test support makes, behind plain types, since
// <windows.h> and the toolkit's headers cannot meet in one source.
#include <string>

#include "Sys.h"

namespace TestSys {

enum class TMouse { Down, Up, Move, Leave };
// Sent (not posted) to Window, as the system would deliver it; X, Y in
// device pixels of the client area; Button 0 left, 1 right, 2 middle.
void SendMouse(Sys::Handle Window, TMouse Kind, int Button, int X, int Y);
// A key down with its virtual-key code (0: none), then the character it
// types (0: none), as TranslateMessage makes it.
void SendKey(Sys::Handle Window, unsigned VirtualKey, unsigned Char, bool AutoRepeat);
void SetCursor(int X, int Y);
Sys::Handle Owner(Sys::Handle Window);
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

}  // namespace TestSys
