#pragma once
// The pixels of a window whose controls are no windows of the system but
// composed by the backend, surface over surface in stacking order (Win32,
// the browser): what every such backend does alike.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Controls.h"
#include "Surface.h"

namespace Composed {

// About to be seen: a paint held back while Control could not be seen
// happens now, once, so that the composition shows it. False when the
// control went while it painted (Alive is its peer's flag).
bool PaintPending(TControl& Control, const std::shared_ptr<bool>& Alive);

// Where the window's pixels being composed are kept: device pixel (Col,
// Row) of the window at Bits[(Row - Top) * Stride + Col - Left].
struct TTarget {
    std::uint32_t* Bits;
    int Stride;
    int Left;
    int Top;
    std::uint32_t* At(int Row, int Col) const
    {
        return Bits + static_cast<std::size_t>(Row - Top) * Stride + (Col - Left);
    }
};

// Surface laid over the window with its first device pixel at (DX, DY),
// the window at the surfaces' own density, within the window's device
// pixels [Left, Right) x [Top, Bottom): one opaque colour copied, any other
// blended; an image's pixels blended as they are. Nothing for a surface
// with neither.
void Lay(const TSurface& Surface, const TTarget& Target, int DX, int DY, int Left, int Top, int Right, int Bottom);

// Compose(Child) for each of a peer's Children still there and shown,
// bottom first: over a copy, as a paint may add or remove controls, and no
// further once the peer itself went (Alive is its flag). TPeer has Shown().
template <class TPeer, class TCompose>
void EachChild(const std::vector<TPeer*>& Children, const std::shared_ptr<bool>& Alive, TCompose&& Compose)
{
    const std::vector<TPeer*> Copy(Children.begin(), Children.end());
    for (TPeer* Child : Copy) {
        if (!*Alive)
            return;
        if (std::find(Children.begin(), Children.end(), Child) == Children.end() || !Child->Shown())
            continue;
        Compose(*Child);
    }
}

}  // namespace Composed
