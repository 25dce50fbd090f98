// The bare Win32 window the flood under Wine measures the game against: a
// popup of the game's size and style that paints one line of text and takes
// every key and click without doing anything with them.
// Built by tests/soak/flood-wine.sh with MinGW-w64, statically, as the game is.
#include <windows.h>

namespace {

LRESULT CALLBACK MainProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_PAINT: {
        PAINTSTRUCT PS;
        HDC DC = BeginPaint(Window, &PS);
        RECT R;
        GetClientRect(Window, &R);
        FillRect(DC, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HFONT Font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
        HGDIOBJ Old = SelectObject(DC, Font);
        TextOutW(DC, 20, 20, L"Jugar", 5);
        SelectObject(DC, Old);
        DeleteObject(Font);
        EndPaint(Window, &PS);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(Window, Message, W, L);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW Class{};
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.lpfnWndProc = MainProc;
    Class.lpszClassName = L"bare-window";
    RegisterClassW(&Class);
    const int X = (GetSystemMetrics(SM_CXSCREEN) - 434) / 2;
    const int Y = (GetSystemMetrics(SM_CYSCREEN) - 408) / 2;
    // The game's own style, which the window manager takes in as it takes
    // in the game.
    CreateWindowExW(0, L"bare-window", L"bare window", WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU | WS_VISIBLE, X, Y, 434,
                    408, nullptr, nullptr, Instance, nullptr);
    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    return 0;
}
