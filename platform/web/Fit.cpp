// The page fitted to its screen: the device scale the fitted picture needs,
// which follows the page's zoom and density while the game runs, every
// surface drawn again at it, and every window kept on the page's desktop as
// a window manager keeps title bars on its screen.
#include "Fit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "ControlImpl.h"
#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Peer.h"
#include "Surface.h"
#include "Web.h"

namespace {

int Current = 0;

}  // namespace

int BackendDeviceScale()
{
    if (!Current)
        Current = Web::DeviceScaleFor(galdrix_device_ratio());
    return Current;
}

namespace Web {

int DeviceScaleFor(double Ratio) { return std::max(1, static_cast<int>(std::ceil(Ratio - 0.01))); }

void FitAgain()
{
    const int Scale = Web::DeviceScaleFor(galdrix_device_ratio());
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

void TWebPeer::RescaleAll()
{
    const int Scale = TSurface::DeviceScale();
    // Every surface first, then the paints: a windowed control repaints its
    // children with it, and would wipe what a paint box keeps.
    const std::vector<TWebPeer*> List = Peers();
    struct TKept {
        TWebPeer* Peer;
        std::shared_ptr<bool> Alive;
        TSurface Old;
    };
    std::vector<TKept> Kept;
    for (TWebPeer* Peer : List) {
        if (Peer->FControl.Impl().Surface->Scale() == Scale)
            continue;
        TSurface Old = Peer->Rescale(Scale);
        if (Peer->KeepsDrawing())
            Kept.push_back({Peer, Peer->AliveFlag(), std::move(Old)});
    }
    std::vector<std::pair<TWebPeer*, std::shared_ptr<bool>>> Tops;
    for (TWebPeer* Peer : List)
        if (!Peer->FParent)
            Tops.emplace_back(Peer, Peer->AliveFlag());
    for (const auto& [Peer, Alive] : Tops)
        if (*Alive)
            Peer->FControl.RequestPaint();
    // Figures fill whole blocks of device pixels: they come across exactly.
    for (const TKept& K : Kept) {
        if (!*K.Alive)
            continue;
        TSurface& Surface = *K.Peer->FControl.Impl().Surface;
        if (K.Old.IsUniform()) {
            Surface.Clear(K.Old.UniformColor());
            continue;
        }
        for (int Y = 0; Y < K.Old.Height(); ++Y)
            for (int X = 0; X < K.Old.Width(); ++X)
                Surface.SetPixel(X, Y, K.Old.Pixel(X, Y));
    }
    for (TWebPeer* W : Windows()) {
        W->Place();
        W->Update();
    }
}

TSurface TWebPeer::Rescale(int Scale)
{
    TSurface& Surface = *FControl.Impl().Surface;
    TSurface Old = std::move(Surface);
    Surface = TSurface(Old.Width(), Old.Height(), Scale);
    Surface.Changed = std::move(Old.Changed);
    Surface.Prepare = std::move(Old.Prepare);
    // The canvas would take the next paint for the last one on the same
    // pixels and skip it: an incomplete frame makes it draw.
    FControl.Canvas()->BeginFrame(TransparentPixel);
    FControl.Canvas()->EndFrame(false);
    return Old;
}

bool TWebPeer::KeepsDrawing() const
{
    const auto* Box = dynamic_cast<const TPaintBox*>(&FControl);
    return Box && !Box->OnPaint;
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
