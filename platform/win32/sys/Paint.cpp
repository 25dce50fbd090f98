// A window's pixels: its DIB section, which the sink draws the client area
// into and the system copies to the screen.
#include "Win.h"

namespace Sys {

void Paint(HWND Window, TWindowData& Data)
{
    PAINTSTRUCT PS;
    HDC DC = BeginPaint(Window, &PS);
    RECT Client;
    GetClientRect(Window, &Client);
    const int W = Client.right - Client.left;
    const int H = Client.bottom - Client.top;
    if (W > 0 && H > 0) {
        if (!Data.Fit(W, H)) {
            EndPaint(Window, &PS);
            Data.Sink->NoMemory(W, H);
            return;
        }
        GdiFlush();
        Data.Sink->Paint(static_cast<std::uint32_t*>(Data.Bits), W, H);
        HDC Memory = CreateCompatibleDC(DC);
        HGDIOBJ Old = SelectObject(Memory, Data.Bitmap);
        BitBlt(DC, 0, 0, W, H, Memory, 0, 0, SRCCOPY);
        SelectObject(Memory, Old);
        DeleteDC(Memory);
    }
    EndPaint(Window, &PS);
}

Handle NewPixelBitmap(int Width, int Height, void*& Bits)
{
    Bits = nullptr;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;  // top row first
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    HBITMAP Bitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (Bitmap && !Bits) {
        DeleteObject(Bitmap);
        Bitmap = nullptr;
    }
    if (!Bitmap)
        Bits = nullptr;
    return Bitmap;
}

void FreePixelBitmap(Handle Bitmap)
{
    if (Bitmap)
        DeleteObject(static_cast<HBITMAP>(Bitmap));
}

}  // namespace Sys
