// The page fitted to its screen: the device scale the fitted picture needs,
// which follows the page's zoom and density while the game runs, every
// surface drawn again at it, and every window kept on the page's desktop as
// a window manager keeps title bars on its screen.
#include "Fit.h"

#include <algorithm>
#include <cmath>

#include "ControlImpl.h"
#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Peer.h"
#include "Surface.h"
#include "Web.h"

namespace {

int Current = 0;

// The browser scales a canvas drawn at a whole ratio to a fractional one;
// never up, so text is drawn at least as dense as the screen shows it.
int ScaleFor(double Ratio) { return std::max(1, static_cast<int>(std::ceil(Ratio - 0.01))); }

}  // namespace

int BackendDeviceScale()
{
    if (!Current)
        Current = ScaleFor(galdrix_device_ratio());
    return Current;
}

namespace Web {

void FitAgain()
{
    const int Scale = ScaleFor(galdrix_device_ratio());
    if (Scale != BackendDeviceScale()) {
        Current = Scale;
        TWebPeer::RescaleAll();
    }
    // The game is what the desktop is fitted to: it stays whole on it; every
    // other window keeps its strip there.
    TForm* Main = Application->MainForm();
    const TControlPeer* Game = Main ? Main->Impl().Peer.get() : nullptr;
    for (TWebPeer* W : TWebPeer::Windows())
        W->KeepOnPage(W == Game);
}

}  // namespace Web

void TWebPeer::Rescale(int Scale)
{
    TSurface& Surface = *FControl.Impl().Surface;
    if (Surface.Scale() == Scale)
        return;
    TSurface Old = std::move(Surface);
    Surface = TSurface(Old.Width(), Old.Height(), Scale);
    Surface.Changed = std::move(Old.Changed);
    Surface.Prepare = std::move(Old.Prepare);
    // The canvas would take the next paint for the last one on the same
    // pixels and skip it: an incomplete frame makes it draw.
    FControl.Canvas()->BeginFrame(TransparentPixel);
    FControl.Canvas()->EndFrame(false);
    // A paint box with no paint of its own keeps what was drawn on it: its
    // figures fill whole blocks, so they come across exactly.
    const auto* Box = dynamic_cast<const TPaintBox*>(&FControl);
    if (Box && !Box->OnPaint) {
        if (Old.IsUniform()) {
            Surface.Clear(Old.UniformColor());
        } else {
            for (int Y = 0; Y < Old.Height(); ++Y)
                for (int X = 0; X < Old.Width(); ++X)
                    Surface.SetPixel(X, Y, Old.Pixel(X, Y));
        }
    } else {
        FControl.RequestPaint();
    }
    Place();
    Update();
}

TPoint TWebPeer::OnPage(int Left, int Top, bool Whole) const
{
    int Width = 0;
    int Height = 0;
    galdrix_viewport(&Width, &Height);
    const int Above = FFramed ? FrameHeight : 0;
    const int Below = Whole ? FHeight : FFramed ? 0 : std::min(FHeight, Grip);
    return {std::clamp(Left, 0, std::max(0, Width - FWidth)), std::clamp(Top, Above, std::max(Above, Height - Below))};
}

void TWebPeer::KeepOnPage(bool Whole)
{
    const TPoint P = OnPage(FLeft, FTop, Whole);
    MoveTo(P.X, P.Y);
}

void TWebPeer::MoveTo(int Left, int Top)
{
    if (Left == FLeft && Top == FTop)
        return;
    FLeft = Left;
    FTop = Top;
    Place();
    PeerWindowMoved(FControl, Left, Top);
}
