#pragma once
// What the system-call sources of sys/ share: <windows.h> itself and the few
// helpers more than one of them needs. Only the sources of sys/ include this
// header, and none of them includes a header of the toolkit (both define RGB,
// HWND, HRGN, RGN_OR, HTCAPTION, VK_*, CreateRoundRectRgn, ...); the rest of
// the backend reaches them through Sys.h's plain types.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "../Sys.h"

namespace Sys {

// The class every window of the program is made of.
inline constexpr wchar_t ClassName[] = L"Galdrix";

inline std::wstring Wide(const std::string& Utf8)
{
    if (Utf8.empty())
        return {};
    const int N = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
    std::wstring Result(static_cast<std::size_t>(std::max(N, 0)), L'\0');
    if (N > 0)
        MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), Result.data(), N);
    return Result;
}

inline HWND Win(Handle H) { return static_cast<HWND>(H); }
inline HRGN Rgn(Handle H) { return static_cast<HRGN>(H); }

// A window's own: the sink it reports to and the DIB section it is drawn
// through, a band at a time.
struct TWindowData {
    TWindowSink* Sink = nullptr;
    HBITMAP Bitmap = nullptr;
    void* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    bool Tracking = false;

    ~TWindowData() { Drop(); }

    // Let go: the next paint makes them anew.
    void Drop()
    {
        if (Bitmap)
            DeleteObject(Bitmap);
        Bitmap = nullptr;
        Bits = nullptr;
    }

    // The DIB section for a band of W x H pixels; false when it cannot be
    // had.
    bool Fit(int W, int H)
    {
        if (Bitmap && W == Width && H == Height)
            return true;
        Drop();
        Width = W;
        Height = H;
        Bitmap = static_cast<HBITMAP>(NewPixelBitmap(W, H, Bits));
        return Bitmap != nullptr;
    }
};

// The system hands pointers and handles over as integers, here and below.
inline TWindowData* DataOf(HWND Window)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<TWindowData*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

// What Windows 10 1607 and 8.1 added for monitors of their own densities,
// looked up where they exist: the program still starts on a system without
// them, where every window has the system's one density.
template <typename TFunction>
TFunction SystemFunction(const wchar_t* Module, const char* Name)
{
    HMODULE Handle = GetModuleHandleW(Module);
    if (!Handle)
        Handle = LoadLibraryW(Module);
    return Handle ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(Handle, Name))) : nullptr;
}

// Monitors.cpp: the frame around a client area at Dpi, where the system can
// say it for that density.
void AdjustForDpi(RECT& Rect, DWORD Style, int Dpi);

// Procedure.cpp: every window's.
LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);

// Paint.cpp: the client area drawn by the sink through the window's DIB
// section.
void Paint(HWND Window, TWindowData& Data);

// Input.cpp: what the player does, handed to the sink, and whether Message
// is input held back now (HoldInput).
bool InputHeld(UINT Message);
void MouseMessage(HWND Window, TWindowData& Data, TMouse Kind, int Button, WPARAM W, LPARAM L);
void KeyDown(HWND Window, TWindowData& Data, WPARAM W, LPARAM L);

}  // namespace Sys
