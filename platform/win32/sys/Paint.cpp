// A window's pixels: the sink draws the part the system asks for into a
// DIB section a band of rows at a time, and the system copies each band to
// the screen.
#include "Win.h"

namespace Sys {

// The window is drawn a band of rows at a time, of at most this many
// pixels: the whole window's pixels are never held twice over (they are in
// the controls' surfaces already), and a paint of a small part costs as
// little as that part.
constexpr int BandPixels = 16384;

// Only what the system asks for: the parts invalidated since the last paint.
void Paint(HWND Window, TWindowData& Data)
{
    PAINTSTRUCT PS;
    HDC DC = BeginPaint(Window, &PS);
    RECT Client;
    GetClientRect(Window, &Client);
    const int W = Client.right - Client.left;
    const int H = Client.bottom - Client.top;
    RECT Dirty;
    if (W > 0 && H > 0 && IntersectRect(&Dirty, &PS.rcPaint, &Client)) {
        const int Rows = std::clamp(BandPixels / W, 1, H);
        if (!Data.Fit(W, Rows)) {
            EndPaint(Window, &PS);
            Data.Sink->NoMemory(W, H);
            return;
        }
        HDC Memory = CreateCompatibleDC(DC);
        HGDIOBJ Old = SelectObject(Memory, Data.Bitmap);
        // A control's paint may close the window, and its data goes with it.
        for (int Top = Dirty.top; Top < Dirty.bottom && DataOf(Window) == &Data; Top += Rows) {
            const Sys::TArea Band{Dirty.left, Top, Dirty.right, std::min(Top + Rows, static_cast<int>(Dirty.bottom))};
            GdiFlush();
            Data.Sink->Paint(static_cast<std::uint32_t*>(Data.Bits), W, Band, W, H);
            if (DataOf(Window) != &Data)
                break;
            BitBlt(DC, Band.Left, Band.Top, Band.Right - Band.Left, Band.Bottom - Band.Top, Memory, 0, 0, SRCCOPY);
        }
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
