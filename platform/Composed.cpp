// What the composing backends do alike (see Composed.h).
#include "Composed.h"

#include <algorithm>

#include "Classes.h"
#include "ControlImpl.h"
#include "Pixel.h"

namespace Composed {

bool PaintPending(TControl& Control, const std::shared_ptr<bool>& Alive)
{
    TControlImpl& Impl = Control.Impl();
    // While this is set, Invalidate returns at once, so the paint asks for no further screen
    // update.
    Impl.InPaintEvent = true;
    Dispatch([&Control] { Control.PaintIfPending(); });
    // Impl belongs to Control, so it must not be touched once the control is gone.
    if (!*Alive)
        return false;
    Impl.InPaintEvent = false;
    return true;
}

void Lay(const TSurface& Surface, const TTarget& Target, int DX, int DY, int Left, int Top, int Right, int Bottom)
{
    if (Right <= Left || Bottom <= Top)
        return;
    if (Surface.IsUniform()) {
        const std::uint32_t Colour = Surface.UniformColor();
        // An opaque colour replaces what lies below without blending, and one with alpha 0 changes
        // nothing and is skipped.
        if (PixelAlpha(Colour) == 255) {
            for (int Row = Top; Row < Bottom; ++Row)
                std::fill(Target.At(Row, Left), Target.At(Row, Right), Colour);
        } else if (PixelAlpha(Colour) != 0) {
            for (int Row = Top; Row < Bottom; ++Row)
                for (std::uint32_t *D = Target.At(Row, Left), *E = Target.At(Row, Right); D < E; ++D)
                    *D = PixelOver(Colour, *D);
        }
        return;
    }
    if (!Surface.HasPixels())
        return;
    const int SW = Surface.DeviceWidth();
    const int SH = Surface.DeviceHeight();
    const std::uint32_t* Src = Surface.Bits();
    // Only the far edges are cut to the surface: with DY 10 and SH 20, rows stop before 30 even if
    // Bottom is 50. Top must not be less than DY, nor Left less than DX, or the source position
    // would lie before the image.
    for (int Row = Top; Row < std::min(Bottom, DY + SH); ++Row) {
        const std::uint32_t* S = Src + static_cast<std::size_t>(Row - DY) * SW;
        std::uint32_t* D = Target.At(Row, Left);
        for (int Col = Left; Col < std::min(Right, DX + SW); ++Col, ++D)
            *D = PixelOver(S[Col - DX], *D);
    }
}

}  // namespace Composed
