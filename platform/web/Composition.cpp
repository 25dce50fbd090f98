// A form's pixels in the browser: its controls' surfaces composed in
// stacking order at the surfaces' own device scale, then handed to the
// canvas as it takes them, with the shape as the canvas's alpha: outside it
// the page shows through.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "Composed.h"
#include "ControlImpl.h"
#include "Peer.h"
#include "Surface.h"
#include "Web.h"

void TWebPeer::Compose(std::vector<std::uint32_t>& Bits, int Width, int Height)
{
    Bits.assign(static_cast<std::size_t>(Width) * Height, 0xFF000000u);
    ComposeInto(Bits, Width, 0, 0, Width, Height, TSurface::DeviceScale());
}

// (X, Y): the control's place in the window, logical pixels; the clip in
// device pixels.
void TWebPeer::ComposeInto(std::vector<std::uint32_t>& Bits, int Stride, int X, int Y, int ClipRight, int ClipBottom,
                           int Scale)
{
    const std::shared_ptr<bool> Alive = FAlive;
    if (!Composed::PaintPending(FControl, Alive))
        return;
    const TSurface* Surface = FControl.Impl().Surface;
    const int DX = X * Scale;
    const int DY = Y * Scale;
    const int Right = std::min(ClipRight, (X + FWidth) * Scale);
    const int Bottom = std::min(ClipBottom, (Y + FHeight) * Scale);
    if (Surface)
        Composed::Lay(*Surface, Composed::TTarget{Bits.data(), Stride, 0, 0}, DX, DY, std::max(DX, 0), std::max(DY, 0),
                      Right, Bottom);
    // Children are cut to their parent.
    Composed::EachChild(FChildren, Alive, [&](TWebPeer& Child) {
        Child.ComposeInto(Bits, Stride, X + Child.FLeft, Y + Child.FTop, Right, Bottom, Scale);
    });
}

void TWebPeer::Present()
{
    FDirty = false;
    SyncNodes();
    const int Scale = TSurface::DeviceScale();
    const int W = FWidth * Scale;
    const int H = FHeight * Scale;
    if (W <= 0 || H <= 0)
        return;
    const std::size_t Count = static_cast<std::size_t>(W) * H;
    try {
        FBits.reserve(Count);
        FRgba.resize(Count * 4);
    } catch (const std::bad_alloc&) {
        NotEnoughMemory(W, H);
    }
    Compose(FBits, W, H);
    const bool Shaped = FShape.size() == static_cast<std::size_t>(FWidth) * FHeight;
    std::uint8_t* Out = FRgba.data();
    for (int Row = 0; Row < H; ++Row) {
        const std::uint8_t* Mask = Shaped ? FShape.data() + static_cast<std::size_t>(Row / Scale) * FWidth : nullptr;
        const std::uint32_t* In = FBits.data() + static_cast<std::size_t>(Row) * W;
        for (int Col = 0; Col < W; ++Col, Out += 4) {
            const std::uint32_t P = In[Col];
            const bool Seen = !Mask || Mask[Col / Scale];
            const std::uint32_t A = Seen ? P >> 24 : 0;
            if (A == 255) {
                // Opaque, as most of a window is: the channels only change
                // places, in one store.
                static_assert(std::endian::native == std::endian::little);
                const std::uint32_t Rgba = (P & 0xFF00FF00u) | ((P >> 16) & 0xFFu) | ((P & 0xFFu) << 16);
                std::memcpy(Out, &Rgba, sizeof Rgba);
                continue;
            }
            // The canvas takes colours not premultiplied.
            const auto Channel = [&](int Shift) {
                const std::uint32_t C = (P >> Shift) & 0xFF;
                return static_cast<std::uint8_t>(A == 255 ? C
                                                 : A == 0 ? 0
                                                          : std::min<std::uint32_t>(255, (C * 255 + A / 2) / A));
            };
            Out[0] = Channel(16);
            Out[1] = Channel(8);
            Out[2] = Channel(0);
            Out[3] = static_cast<std::uint8_t>(A);
        }
    }
    ++Frames;
    galdrix_window_present(FId, FRgba.data(), W, H);
}
