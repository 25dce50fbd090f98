// The program's windows: their class, made and let go, their frame, place,
// state and shape.
#include "Win.h"

namespace Sys {

namespace {

DWORD StyleOf(const Sys::TWindowStyle& S)
{
    if (S.Frameless)
        return WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU;
    // A captioned pop-up with an owner is what window managers are told is a
    // dialog (Wine's X11 driver says so), and a dialog is what they activate
    // when it opens over the window it belongs to; an overlapped window
    // that skips the task bar, as an owned one does, they leave inactive,
    // and their own keys (Alt+F4) would not reach it.
    DWORD Style = (S.Dialog ? WS_POPUP : WS_OVERLAPPED) | WS_CAPTION;
    if (S.SystemMenu)
        Style |= WS_SYSMENU;
    if (S.Minimize)
        Style |= WS_MINIMIZEBOX;
    if (S.Maximize && !S.Fixed)
        Style |= WS_MAXIMIZEBOX;
    if (!S.Fixed)
        Style |= WS_THICKFRAME;
    return Style;
}

bool IsStarted = false;

}  // namespace

bool Started() { return IsStarted; }

void Start()
{
    if (IsStarted)
        return;
    IsStarted = true;
    // The manifest asks for per-monitor awareness; a program started without
    // it (a test) asks here, where the system offers it.
    using TSetContext = BOOL(WINAPI*)(HANDLE);
    if (HMODULE User = GetModuleHandleW(L"user32.dll")) {
        if (auto Set = reinterpret_cast<TSetContext>(
                reinterpret_cast<void*>(GetProcAddress(User, "SetProcessDpiAwarenessContext"))))
            // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
            Set(reinterpret_cast<HANDLE>(-4));  // NOLINT(performance-no-int-to-ptr)
    }
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.hIcon = LoadIconW(Class.hInstance, MAKEINTRESOURCEW(1));
    Class.lpszClassName = ClassName;
    RegisterClassExW(&Class);
}

Handle NewWindow(TWindowSink& Sink, const TWindowStyle& Style, Handle Owner, const std::string& Title)
{
    Start();
    auto* Data = new TWindowData;
    Data->Sink = &Sink;
    HWND Window = CreateWindowExW(0, ClassName, Wide(Title).c_str(), StyleOf(Style), CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, Win(Owner), nullptr, GetModuleHandleW(nullptr), Data);
    if (!Window)
        delete Data;
    return Window;
}

void FreeWindow(Handle Window)
{
    if (Window && ::IsWindow(Win(Window))) {
        if (TWindowData* Data = DataOf(Win(Window)))
            Data->Sink = nullptr;
        ::DestroyWindow(Win(Window));
    }
}

void SetStyle(Handle Window, const TWindowStyle& Style)
{
    const LONG_PTR Old = GetWindowLongPtrW(Win(Window), GWL_STYLE);
    const LONG_PTR New = (Old & WS_VISIBLE) | StyleOf(Style);
    if (New == Old)
        return;
    SetWindowLongPtrW(Win(Window), GWL_STYLE, New);
    SetWindowPos(Win(Window), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetOwner(Handle Window, Handle Owner)
{
    SetWindowLongPtrW(Win(Window), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Owner));
}

void SetTitle(Handle Window, const std::string& Title) { SetWindowTextW(Win(Window), Wide(Title).c_str()); }

void FrameSize(const TWindowStyle& Style, int Width, int Height, int Dpi, int& FrameWidth, int& FrameHeight)
{
    RECT R{0, 0, Width, Height};
    AdjustForDpi(R, StyleOf(Style), Dpi);
    FrameWidth = R.right - R.left;
    FrameHeight = R.bottom - R.top;
}

void PlaceWindow(Handle Window, int X, int Y, int Width, int Height, int Dpi)
{
    const DWORD Style = static_cast<DWORD>(GetWindowLongPtrW(Win(Window), GWL_STYLE));
    RECT R{0, 0, Width, Height};
    AdjustForDpi(R, Style, Dpi);
    SetWindowPos(Win(Window), nullptr, X, Y, R.right - R.left, R.bottom - R.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FramePlace(Handle Window, int& Left, int& Top)
{
    RECT R{};
    GetWindowRect(Win(Window), &R);
    Left = R.left;
    Top = R.top;
}

void ClientPlace(Handle Window, int& Left, int& Top)
{
    POINT P{0, 0};
    ClientToScreen(Win(Window), &P);
    Left = P.x;
    Top = P.y;
}

void Show(Handle Window, TShow How)
{
    static constexpr int Commands[] = {SW_HIDE, SW_SHOW, SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE};
    ::ShowWindow(Win(Window), Commands[static_cast<int>(How)]);
}

bool IsVisible(Handle Window) { return IsWindowVisible(Win(Window)) != FALSE; }
bool Minimised(Handle Window) { return IsIconic(Win(Window)) != FALSE; }
bool Maximised(Handle Window) { return IsZoomed(Win(Window)) != FALSE; }

void SetShape(Handle Window, Handle Region, bool Redraw)
{
    // The system owns the region from here on.
    SetWindowRgn(Win(Window), Rgn(Region), Redraw ? TRUE : FALSE);
}

void Invalidate(Handle Window) { InvalidateRect(Win(Window), nullptr, FALSE); }

void InvalidateArea(Handle Window, const TArea& Area)
{
    const RECT R{Area.Left, Area.Top, Area.Right, Area.Bottom};
    InvalidateRect(Win(Window), &R, FALSE);
}

void Activate(Handle Window)
{
    SetForegroundWindow(Win(Window));
    SetActiveWindow(Win(Window));
    SetFocus(Win(Window));
}

void Enable(Handle Window, bool Enabled) { ::EnableWindow(Win(Window), Enabled ? TRUE : FALSE); }
bool IsEnabled(Handle Window) { return IsWindowEnabled(Win(Window)) != FALSE; }
bool Exists(Handle Window) { return Window && ::IsWindow(Win(Window)); }
void SendClose(Handle Window) { SendMessageW(Win(Window), WM_CLOSE, 0, 0); }

}  // namespace Sys
