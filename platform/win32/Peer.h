#pragma once
// The on-screen side of a control on Win32. A form's peer is a top-level
// window; every other control's is no window at all: the form composes the
// controls' surfaces into its own pixels in stacking order and hands the
// pointer to the topmost control under it. Win32 backend only.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Backend.h"
#include "Composed.h"
#include "Controls.h"
#include "PointerRouting.h"
#include "Stacking.h"
#include "Sys.h"

class TWin32Peer final : public TStackedPeer<TWin32Peer>, private Sys::TWindowSink {
public:
    explicit TWin32Peer(TControl& Control);
    ~TWin32Peer() override;
    TWin32Peer(const TWin32Peer&) = delete;
    TWin32Peer& operator=(const TWin32Peer&) = delete;

    TControl& Control() const { return FControl; }
    // The system's window, once made (forms only).
    Sys::Handle Window() const { return FWindow; }
    // Made now if it is not yet.
    Sys::Handle EnsureWindow();
    // The dots per inch of its window's monitor, which its size, its shape,
    // its pixels and the pointer's place follow (96 while it has none).
    int Dpi() const { return FDpi; }
    // Cleared when the peer goes, for whoever waits on it.
    std::shared_ptr<bool> AliveFlag() const { return FAlive; }
    // Shown modally now: a close leaves the hiding to the modal loop, which
    // gives the owners their input back first.
    int Modal = 0;
    // Paints the window has made, a band each (tests count them).
    int Frames = 0;

    void SetParent(TControlPeer* Parent) override;
    void Raise() override;
    void SetGeometry(int Left, int Top, int Width, int Height) override;
    void SetVisible(bool Visible) override;
    void SetAccessibleName(const std::string& Name) override;
    void Update() override;

    void AcceptFocus() override {}
    void SetTitle(const std::string& Title) override;
    void SetFrame(bool Frameless, bool SystemMenu, bool Minimize, bool Maximize) override;
    void SetFixedSize(int Width, int Height) override;
    TPeerState State() const override;
    void SetState(TPeerState State) override;
    void SetShape(const TRegion* Shape, bool Redraw) override;
    TPoint CentredPlace(int Width, int Height, const TControlPeer* Game) const override;
    bool OnGameMonitor(const TControlPeer* Game) const override;
    void BelongTo(TControlPeer& Owner) override;
    void KeepFixed() override {}
    TPoint ClientOrigin() const override;
    // The same, the client area's corner on the desktop known already (the
    // window's device pixels).
    TPoint ClientOriginAt(int ClientLeft, int ClientTop) const;
    void Activate() override;
    void Close() override;
    void TakeFocusBack() override;

    // Every peer that is a window now, in the order they were made.
    static const std::vector<TWin32Peer*>& Windows();

    // The composition and the routing, public for the tests. Compose draws
    // the window as it shows at Dpi; at the surfaces' own density each
    // surface's pixels are copied as they are, at any other each window
    // pixel shows the surface pixel nearest its centre.
    void Compose(std::uint32_t* Bits, int Width, int Height, int Dpi);
    // The same for Area of the window alone, into Bits as Sys::TWindowSink::Paint.
    void ComposeArea(std::uint32_t* Bits, int Stride, const Sys::TArea& Area, int Width, int Height, int Dpi);
    // The topmost shown control under (X, Y) of this peer, and the point in
    // its own coordinates (logical pixels).
    TWin32Peer* ControlAt(int X, int Y, int& LocalX, int& LocalY)
    {
        return PointerRouting::ControlAt(*this, X, Y, LocalX, LocalY);
    }

private:
    // Sys::TWindowSink
    void Paint(std::uint32_t* Bits, int Stride, const Sys::TArea& Area, int Width, int Height) override
    {
        ++Frames;
        ComposeArea(Bits, Stride, Area, Width, Height, FDpi);
    }
    void NoMemory(int Width, int Height) override;
    void Mouse(Sys::TMouse Kind, int Button, int X, int Y, unsigned Shift) override;
    void MouseLeft() override;
    void CaptureLost() override;
    void Key(unsigned VirtualKey, unsigned Shift, std::span<const unsigned> Typed, int Place) override;
    void Char(unsigned Char) override;
    void CloseRequested() override;
    void Moved(int X, int Y) override;
    bool IsCaption() override;
    void SizeAt(int Dpi, int& Width, int& Height) override;
    void DpiChanged(int Dpi, int Left, int Top) override;

    void ReachOfChildren(int X, int Y, int& Left, int& Upper) const;
    struct TGrid;
    void ComposeInto(const Composed::TTarget& Target, const Sys::TArea& Area, int X, int Y, int ClipRight,
                     int ClipBottom, const TGrid& Grid);
    Sys::TWindowStyle Style() const;
    void ApplyStyle();

    TControl& FControl;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    std::string FTitle;
    bool FFrameless = false;
    bool FSystemMenu = true;
    bool FMinimize = true;
    bool FMaximize = true;
    bool FFixed = false;
    Sys::Handle FWindow = nullptr;
    int FDpi = 96;
    bool FCreating = false;
    Sys::Handle FOwner = nullptr;
    // A copy of the shape in logical pixels, for a window made later.
    Sys::Handle FShape = nullptr;
    // The control a press went to, which has the pointer until the release,
    // and the one the pointer is over.
    TPointerState<TWin32Peer> FPointer;
};
