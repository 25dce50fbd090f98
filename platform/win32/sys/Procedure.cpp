// The window procedure of every window of the program: the system's
// messages turned into the calls of the window's sink.
#include "Win.h"

namespace Sys {

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (Message == WM_NCCREATE) {
        auto* Create = reinterpret_cast<CREATESTRUCTW*>(L);  // NOLINT(performance-no-int-to-ptr)
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
    }
    TWindowData* Data = DataOf(Window);
    if (!Data || !Data->Sink)
        return DefWindowProcW(Window, Message, W, L);
    if (InputHeld(Message))
        return 0;
    switch (Message) {
    case WM_PAINT: Paint(Window, *Data); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: MouseMessage(Window, *Data, Sys::TMouse::Down, 0, W, L); return 0;
    case WM_RBUTTONDOWN: MouseMessage(Window, *Data, Sys::TMouse::Down, 1, W, L); return 0;
    case WM_MBUTTONDOWN: MouseMessage(Window, *Data, Sys::TMouse::Down, 2, W, L); return 0;
    case WM_LBUTTONUP: MouseMessage(Window, *Data, Sys::TMouse::Up, 0, W, L); return 0;
    case WM_RBUTTONUP: MouseMessage(Window, *Data, Sys::TMouse::Up, 1, W, L); return 0;
    case WM_MBUTTONUP: MouseMessage(Window, *Data, Sys::TMouse::Up, 2, W, L); return 0;
    case WM_MOUSEMOVE: MouseMessage(Window, *Data, Sys::TMouse::Move, -1, W, L); return 0;
    case WM_MOUSELEAVE:
        Data->Tracking = false;
        Data->Sink->MouseLeft();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(L) != Window)  // NOLINT(performance-no-int-to-ptr)
            Data->Sink->CaptureLost();
        return 0;
    case WM_KEYDOWN: KeyDown(Window, *Data, W, L); return 0;
    case WM_CHAR: Data->Sink->Char(static_cast<unsigned>(W)); return 0;
    case WM_CLOSE: Data->Sink->CloseRequested(); return 0;
    case WM_MOVE: {
        RECT R;
        GetWindowRect(Window, &R);
        Data->Sink->Moved(R.left, R.top);
        return 0;
    }
    case WM_NCHITTEST: {
        const LRESULT Hit = DefWindowProcW(Window, Message, W, L);
        return Hit == HTCLIENT && Data->Sink->IsCaption() ? HTCAPTION : Hit;
    }
    case WM_GETDPISCALEDSIZE: {
        // Asked before a move to a monitor of another density, so that the
        // place suggested next keeps the pointer where it held the window.
        int Width = 0;
        int Height = 0;
        Data->Sink->SizeAt(LOWORD(W), Width, Height);
        RECT R{0, 0, Width, Height};
        AdjustForDpi(R, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE)), LOWORD(W));
        auto* Size = reinterpret_cast<SIZE*>(L);  // NOLINT(performance-no-int-to-ptr)
        Size->cx = R.right - R.left;
        Size->cy = R.bottom - R.top;
        return TRUE;
    }
    case WM_DPICHANGED: {
        // The window keeps its own size in logical pixels, whatever size the
        // system suggests; only the suggested place is taken.
        const auto* Suggested = reinterpret_cast<const RECT*>(L);  // NOLINT(performance-no-int-to-ptr)
        Data->Drop();
        Data->Sink->DpiChanged(LOWORD(W), Suggested->left, Suggested->top);
        return 0;
    }
    case WM_NCDESTROY: {
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        delete Data;
        return DefWindowProcW(Window, Message, W, L);
    }
    default: return DefWindowProcW(Window, Message, W, L);
    }
}

}  // namespace Sys
