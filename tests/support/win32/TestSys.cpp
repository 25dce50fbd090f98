// The Win32 test support's system calls: the one test source with <windows.h>.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

#include "TestSys.h"

namespace {

// Sends input and queries to native windows and hands the answers back as plain numbers and UTF-8
// text. Input goes through SendMessageW, so the window has handled it on return; SendScanKey also
// posts characters first, for the window to find in its queue. Message boxes are looked for among
// the calling thread's windows, so those calls belong on the thread that opened the box, for
// instance in a timer. FailDibSections alters the running program and nothing here undoes it.
std::string Narrow(const wchar_t* Text)
{
    // The length -1 makes the count include the closing null: "OK" gives 3, and the resize below
    // brings the string back to 2.
    const int N = WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
    // A failed conversion still gets one byte, so that taking one off leaves an empty string and
    // does not wrap below zero.
    std::string Result(static_cast<std::size_t>(N > 0 ? N : 1), '\0');
    if (N > 0)
        WideCharToMultiByte(CP_UTF8, 0, Text, -1, Result.data(), N, nullptr, nullptr);
    Result.resize(Result.size() - 1);
    return Result;
}

std::string ClassOf(HWND Window)
{
    // Longer class names are cut to 63 characters; if the call fails the zeroed buffer gives an
    // empty name.
    wchar_t Name[64] = {};
    GetClassNameW(Window, Name, 64);
    return Narrow(Name);
}

// Finds the thread's first visible window of the system's dialog class, #32770, or null.
HWND FindBox()
{
    HWND Found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Result) -> BOOL {
            if (IsWindowVisible(Window) && ClassOf(Window) == "#32770") {
                *reinterpret_cast<HWND*>(Result) = Window;
                // FALSE ends the enumeration, so a later match does not replace this one.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

// Takes the place of CreateDIBSection, so its parameters and calling convention must match
// exactly. It fails as the real one does: null bits, an error code and no bitmap.
HBITMAP WINAPI NoDibSection(HDC, const BITMAPINFO*, UINT, void** Bits, HANDLE, DWORD)
{
    if (Bits)
        *Bits = nullptr;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

}  // namespace

namespace TestSys {

void SendMouse(Sys::Handle Handle, TMouse Kind, int Button, int X, int Y)
{
    HWND Window = static_cast<HWND>(Handle);
    // The system gives a disabled window no input: a window left disabled
    // must not seem to take it here.
    if (!IsWindowEnabled(Window))
        return;
    // X goes in the low 16 bits and Y in the high 16: (10, 20) becomes 0x0014000A.
    const LPARAM At = MAKELPARAM(X, Y);
    // Button indexes these three tables unchecked, so it must be 0, 1 or 2.
    static constexpr UINT Downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT Ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr WPARAM Held[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    switch (Kind) {
    case TMouse::Down: SendMessageW(Window, Downs[Button], Held[Button], At); break;
    // No button is given as held, since the one released is no longer down.
    case TMouse::Up: SendMessageW(Window, Ups[Button], 0, At); break;
    case TMouse::Move: SendMessageW(Window, WM_MOUSEMOVE, 0, At); break;
    case TMouse::Leave: SendMessageW(Window, WM_MOUSELEAVE, 0, 0); break;
    }
}

void SendKey(Sys::Handle Handle, unsigned VirtualKey, unsigned Char, bool AutoRepeat)
{
    HWND Window = static_cast<HWND>(Handle);
    if (!IsWindowEnabled(Window))
        return;
    // The low bits are a repeat count of 1; bit 30 says the key was already down, which marks an
    // auto-repeat: 0x40000001 against 1.
    const LPARAM Flags = 1 | (AutoRepeat ? (1 << 30) : 0);
    if (VirtualKey)
        SendMessageW(Window, WM_KEYDOWN, VirtualKey, Flags);
    // The key may have closed and destroyed the window, as Escape can, so it is checked again
    // before the character.
    if (Char && IsWindow(Window))
        SendMessageW(Window, WM_CHAR, Char, Flags);
}

void SendScanKey(Sys::Handle Handle, unsigned Scan, unsigned VirtualKey, const std::vector<unsigned>& Chars,
                 unsigned Shift, bool AutoRepeat, unsigned Toggled)
{
    HWND Window = static_cast<HWND>(Handle);
    if (!IsWindowEnabled(Window))
        return;
    // The scan code sits from bit 16 up: scan code 2 without repeat gives 0x00020001.
    const auto Flags = static_cast<LPARAM>(1u | (Scan << 16) | (AutoRepeat ? 1u << 30 : 0u));
    BYTE Saved[256];
    BYTE Held[256];
    GetKeyboardState(Saved);
    // Starting from the present state leaves all keys but the three modifiers set below as they
    // were.
    GetKeyboardState(Held);
    // The high bit says the key is down, the low one that it is toggled.
    const auto State = [&](unsigned Bit) {
        return static_cast<BYTE>(((Shift & Bit) ? 0x80 : 0) | ((Toggled & Bit) ? 0x01 : 0));
    };
    // The generic Shift, Alt and Control entries take bits 1, 2 and 4. A Shift of 1 with Toggled 0
    // gives 0x80 here and 0 for the other two.
    Held[VK_SHIFT] = State(1u);
    Held[VK_MENU] = State(2u);
    Held[VK_CONTROL] = State(4u);
    // This changes the thread's own key table, which a handler reads through GetKeyState, so it
    // must come before the key is sent.
    SetKeyboardState(Held);
    // Posted before the key is sent, so that the key's handler can already find its characters in
    // the queue.
    for (unsigned Char : Chars)
        PostMessageW(Window, WM_CHAR, Char, Flags);
    SendMessageW(Window, WM_KEYDOWN, VirtualKey, Flags);
    // The saved state goes back only after the handler has run, so that the modifiers do not leak
    // into later input.
    SetKeyboardState(Saved);
    // What the window did not take with its key would reach it later, alone.
    MSG Left;
    while (PeekMessageW(&Left, Window, WM_CHAR, WM_CHAR, PM_REMOVE)) {}
}

void SetCursor(int X, int Y) { SetCursorPos(X, Y); }

Sys::Handle Owner(Sys::Handle Window) { return GetWindow(static_cast<HWND>(Window), GW_OWNER); }

void ClientCorner(Sys::Handle Window, int& X, int& Y)
{
    // The client area's own origin, which the call turns into desktop coordinates.
    POINT P{0, 0};
    ClientToScreen(static_cast<HWND>(Window), &P);
    X = P.x;
    Y = P.y;
}

void WindowRect(Sys::Handle Window, int& Left, int& Top, int& Width, int& Height)
{
    RECT R{};
    GetWindowRect(static_cast<HWND>(Window), &R);
    Left = R.left;
    Top = R.top;
    // A RECT's right and bottom edges lie just outside it, so the differences are the full size.
    Width = R.right - R.left;
    Height = R.bottom - R.top;
}

TBox OpenBox()
{
    TBox Box;
    HWND Window = FindBox();
    if (!Window)
        return Box;
    Box.Open = true;
    wchar_t Text[1024] = {};
    GetWindowTextW(Window, Text, 1024);
    Box.Caption = Narrow(Text);
    // Cleared so that the caption cannot pass for the message if the next call finds no text.
    Text[0] = 0;
    GetDlgItemTextW(Window, 0xFFFF, Text, 1024);
    Box.Text = Narrow(Text);
    // Walks the direct children only; the visible ones of class Button are counted.
    for (HWND Child = GetWindow(Window, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(Child))
            continue;
        const std::string Class = ClassOf(Child);
        if (Class == "Button")
            ++Box.Buttons;
        else if (Class == "Static" && (GetWindowLongW(Child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                 SendMessageW(Child, STM_GETICON, 0, 0) != 0)
            // The box keeps its icon's place even without one.
            Box.HasIcon = true;
    }
    return Box;
}

// Posting lets a handler running inside the box's own message loop return before the box closes.
// With no box open nothing is sent.
void CloseBox()
{
    if (HWND Window = FindBox())
        PostMessageW(Window, WM_COMMAND, IDOK, 0);
}

}  // namespace TestSys

namespace TestSys {

void SendDpiChanged(Sys::Handle Window, int Dpi, int Left, int Top, int Width, int Height)
{
    // The message carries only a pointer to this local, which is enough because SendMessageW
    // returns after the window has handled it.
    RECT Suggested{Left, Top, Left + Width, Top + Height};
    SendMessageW(static_cast<HWND>(Window), WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
}

bool DragsAt(Sys::Handle Window, int X, int Y)
{
    // The pointer is moved and the same point also sent, so the answer agrees whether the window
    // reads the cursor or the message. Both are desktop coordinates.
    SetCursorPos(X, Y);
    return SendMessageW(static_cast<HWND>(Window), WM_NCHITTEST, 0, MAKELPARAM(X, Y)) == HTCAPTION;
}

void AskScaledSize(Sys::Handle Window, int Dpi, int& Width, int& Height)
{
    // A window that leaves the size unanswered yields 0 x 0; the message's own result is not
    // looked at.
    SIZE Size{0, 0};
    SendMessageW(static_cast<HWND>(Window), WM_GETDPISCALEDSIZE, static_cast<WPARAM>(Dpi),
                 reinterpret_cast<LPARAM>(&Size));
    Width = Size.cx;
    Height = Size.cy;
}

bool ShapeBounds(Sys::Handle Window, int& Left, int& Top, int& Right, int& Bottom)
{
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first and
    // deleted after use.
    HRGN Region = CreateRectRgn(0, 0, 0, 0);
    RECT Box{};
    // A window without a shape gives ERROR and leaves the bounds at zero. A shape that is empty
    // still counts as one.
    const bool Shaped = GetWindowRgn(static_cast<HWND>(Window), Region) != ERROR && GetRgnBox(Region, &Box) != ERROR;
    DeleteObject(Region);
    Left = Box.left;
    Top = Box.top;
    Right = Box.right;
    Bottom = Box.bottom;
    return Shaped;
}

bool ShapeHas(Sys::Handle Window, int X, int Y)
{
    HRGN Region = CreateRectRgn(0, 0, 0, 0);
    // The point is relative to the window's top-left corner, not to the desktop; without a shape
    // the answer is false.
    const bool Has = GetWindowRgn(static_cast<HWND>(Window), Region) != ERROR && PtInRegion(Region, X, Y) != FALSE;
    DeleteObject(Region);
    return Has;
}

std::vector<std::uint32_t> WindowPixels(Sys::Handle Handle, int& Width, int& Height)
{
    HWND Window = static_cast<HWND>(Handle);
    // Makes a pending paint happen now, so that the copy does not hold old content.
    UpdateWindow(Window);
    RECT Client{};
    GetClientRect(Window, &Client);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    Width = Client.right;
    Height = Client.bottom;
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Width) * Height);
    // An empty client area has nothing to copy, and no bitmap is asked for.
    if (Pixels.empty())
        return Pixels;
    void* Bits = nullptr;
    HBITMAP Copy = static_cast<HBITMAP>(Sys::NewPixelBitmap(Width, Height, Bits));
    // The result is empty here although Width and Height are already set, so callers can tell this
    // from an empty window.
    if (!Copy)
        return {};
    HDC Screen = GetDC(Window);
    HDC Memory = CreateCompatibleDC(Screen);
    HGDIOBJ Old = SelectObject(Memory, Copy);
    BitBlt(Memory, 0, 0, Width, Height, Screen, 0, 0, SRCCOPY);
    // GDI may hold drawing calls back in a batch; without the flush the bits read below might not
    // have the copy yet.
    GdiFlush();
    std::memcpy(Pixels.data(), Bits, Pixels.size() * sizeof(std::uint32_t));
    // The bitmap must be out of the device context before it is freed, since GDI does not delete
    // one still selected.
    SelectObject(Memory, Old);
    DeleteDC(Memory);
    ReleaseDC(Window, Screen);
    Sys::FreePixelBitmap(Copy);
    return Pixels;
}

bool UpdateBounds(Sys::Handle Window, int& Left, int& Top, int& Right, int& Bottom)
{
    RECT Box{};
    // FALSE asks for no background erase. The query does not validate anything, so the paint stays
    // pending.
    const bool Pending = GetUpdateRect(static_cast<HWND>(Window), &Box, FALSE) != FALSE;
    Left = Box.left;
    Top = Box.top;
    Right = Box.right;
    Bottom = Box.bottom;
    return Pending;
}

void FailDibSections()
{
    // The program's calls into gdi32 go through its import table: the slot
    // of CreateDIBSection is pointed elsewhere.
    auto* Base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* Dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(Base);
    const auto* Nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(Base + Dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& Imports = Nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Addresses in the image are offsets from Base. The list of imported modules ends at an entry
    // whose Name is zero.
    for (auto* Module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(Base + Imports.VirtualAddress); Module->Name;
         ++Module) {
        // Two tables run in step: this one keeps the function names, while the loader has filled
        // the other with addresses. Both must advance together for Slot to match Name.
        auto* Name = reinterpret_cast<IMAGE_THUNK_DATA*>(Base + Module->OriginalFirstThunk);
        auto* Slot = reinterpret_cast<IMAGE_THUNK_DATA*>(Base + Module->FirstThunk);
        for (; Name->u1.AddressOfData; ++Name, ++Slot) {
            // A function imported by number has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(Name->u1.Ordinal))
                continue;
            const auto* ByName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(Base + Name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(ByName->Name), "CreateDIBSection") != 0)
                continue;
            DWORD Protection = 0;
            // The table's page may be read-only, and writing without this would crash. The old
            // protection is kept and put back after the write.
            VirtualProtect(&Slot->u1.Function, sizeof(Slot->u1.Function), PAGE_READWRITE, &Protection);
            Slot->u1.Function = reinterpret_cast<ULONG_PTR>(&NoDibSection);
            VirtualProtect(&Slot->u1.Function, sizeof(Slot->u1.Function), Protection, &Protection);
        }
    }
}

}  // namespace TestSys
