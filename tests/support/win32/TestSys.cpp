// The Win32 test support's system calls: the one test source with <windows.h>.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "TestSys.h"

namespace {

std::string Narrow(const wchar_t* Text)
{
    const int N = WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
    std::string Result(static_cast<std::size_t>(N > 0 ? N : 1), '\0');
    if (N > 0)
        WideCharToMultiByte(CP_UTF8, 0, Text, -1, Result.data(), N, nullptr, nullptr);
    Result.resize(Result.size() - 1);
    return Result;
}

std::string ClassOf(HWND Window)
{
    wchar_t Name[64] = {};
    GetClassNameW(Window, Name, 64);
    return Narrow(Name);
}

HWND FindBox()
{
    HWND Found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Result) -> BOOL {
            if (IsWindowVisible(Window) && ClassOf(Window) == "#32770") {
                *reinterpret_cast<HWND*>(Result) = Window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

}  // namespace

namespace TestSys {

void SendMouse(Sys::Handle Handle, TMouse Kind, int Button, int X, int Y)
{
    HWND Window = static_cast<HWND>(Handle);
    const LPARAM At = MAKELPARAM(X, Y);
    static constexpr UINT Downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT Ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr WPARAM Held[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    switch (Kind) {
    case TMouse::Down: SendMessageW(Window, Downs[Button], Held[Button], At); break;
    case TMouse::Up: SendMessageW(Window, Ups[Button], 0, At); break;
    case TMouse::Move: SendMessageW(Window, WM_MOUSEMOVE, 0, At); break;
    case TMouse::Leave: SendMessageW(Window, WM_MOUSELEAVE, 0, 0); break;
    }
}

void SendKey(Sys::Handle Handle, unsigned VirtualKey, unsigned Char, bool AutoRepeat)
{
    HWND Window = static_cast<HWND>(Handle);
    const LPARAM Flags = 1 | (AutoRepeat ? (1 << 30) : 0);
    if (VirtualKey)
        SendMessageW(Window, WM_KEYDOWN, VirtualKey, Flags);
    if (Char && IsWindow(Window))
        SendMessageW(Window, WM_CHAR, Char, Flags);
}

void SetCursor(int X, int Y) { SetCursorPos(X, Y); }

Sys::Handle Owner(Sys::Handle Window) { return GetWindow(static_cast<HWND>(Window), GW_OWNER); }

void WindowRect(Sys::Handle Window, int& Left, int& Top, int& Width, int& Height)
{
    RECT R{};
    GetWindowRect(static_cast<HWND>(Window), &R);
    Left = R.left;
    Top = R.top;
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
    Text[0] = 0;
    GetDlgItemTextW(Window, 0xFFFF, Text, 1024);
    Box.Text = Narrow(Text);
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

void CloseBox()
{
    if (HWND Window = FindBox())
        PostMessageW(Window, WM_COMMAND, IDOK, 0);
}

}  // namespace TestSys
