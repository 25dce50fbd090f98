// The monitors: their densities, their work areas, and the frame a window
// needs around its client area at a density.
#include "Win.h"

namespace Sys {

namespace {

// The density of the whole screen's DC, or 96 when there is no DC or no usable answer.
int SystemDpi()
{
    HDC DC = GetDC(nullptr);
    const int Dpi = DC ? GetDeviceCaps(DC, LOGPIXELSX) : 96;
    if (DC)
        ReleaseDC(nullptr, DC);
    return Dpi > 0 ? Dpi : 96;
}

int DpiOf(HMONITOR Monitor)
{
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // Looked up at run time, once, because older systems lack it; there, or when the call fails,
    // the system's density answers for every monitor.
    static const auto Get = SystemFunction<TGetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    UINT X = 0;
    UINT Y = 0;
    // MDT_EFFECTIVE_DPI
    if (Monitor && Get && SUCCEEDED(Get(Monitor, 0, &X, &Y)) && X > 0)
        return static_cast<int>(X);
    return SystemDpi();
}

}  // namespace

// Rect comes in as the client area and goes out as the window around it, for a window with no menu
// and no extended style. The fallback knows nothing of Dpi and uses the system's own frame sizes.
void AdjustForDpi(RECT& Rect, DWORD Style, int Dpi)
{
    using TAdjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto Adjust = SystemFunction<TAdjust>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!Adjust || !Adjust(&Rect, Style, FALSE, 0, static_cast<UINT>(Dpi)))
        AdjustWindowRectEx(&Rect, Style, FALSE, 0);
}

int ScreenDpi()
{
    // The densest monitor wins: with one at 96 and one at 144 the result is 144. The callback
    // captures nothing, so it reaches this variable through the LPARAM.
    int Densest = 0;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR Monitor, HDC, RECT*, LPARAM Result) -> BOOL {
            int& Most = *reinterpret_cast<int*>(Result);  // NOLINT(performance-no-int-to-ptr)
            Most = std::max(Most, DpiOf(Monitor));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Densest));
    return Densest > 0 ? Densest : SystemDpi();
}

int WindowDpi(Handle Window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto Get = SystemFunction<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    // 0 means the function is absent or refused the window; the density of the monitor nearest the
    // window is used then.
    if (const UINT Dpi = Get ? Get(Win(Window)) : 0; Dpi > 0)
        return static_cast<int>(Dpi);
    return DpiOf(MonitorFromWindow(Win(Window), MONITOR_DEFAULTTONEAREST));
}

int MonitorDpi(Handle Window)
{
    if (Window)
        return DpiOf(MonitorFromWindow(Win(Window), MONITOR_DEFAULTTONEAREST));
    // Without a window the pointer's monitor counts. If the pointer cannot be read, P stays at the
    // origin, which lies on the primary monitor.
    POINT P{0, 0};
    GetCursorPos(&P);
    return DpiOf(MonitorFromPoint(P, MONITOR_DEFAULTTOPRIMARY));
}

void WorkArea(Handle Window, int& Left, int& Top, int& Right, int& Bottom)
{
    HMONITOR Monitor = nullptr;
    if (Window) {
        Monitor = MonitorFromWindow(Win(Window), MONITOR_DEFAULTTONEAREST);
    } else {
        POINT P{0, 0};
        GetCursorPos(&P);
        Monitor = MonitorFromPoint(P, MONITOR_DEFAULTTOPRIMARY);
    }
    MONITORINFO Info{};
    // GetMonitorInfoW fails unless the size is set first.
    Info.cbSize = sizeof(Info);
    // Kept only when the monitor cannot be queried: the whole primary screen, taskbar included.
    RECT Area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (Monitor && GetMonitorInfoW(Monitor, &Info))
        Area = Info.rcWork;
    Left = Area.left;
    Top = Area.top;
    Right = Area.right;
    Bottom = Area.bottom;
}

bool SameMonitor(Handle A, Handle B)
{
    // A window across two monitors counts as on the one holding the larger part of it.
    return MonitorFromWindow(Win(A), MONITOR_DEFAULTTONEAREST) == MonitorFromWindow(Win(B), MONITOR_DEFAULTTONEAREST);
}

}  // namespace Sys
