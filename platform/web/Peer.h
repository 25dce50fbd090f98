#pragma once
// The on-screen side of a control in the browser. A form's peer is a canvas
// of its own in the page; every other control's is no element at all: the
// form composes the controls' surfaces into its canvas in stacking order and
// hands the pointer to the topmost control under it. Browser backend only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Controls.h"
#include "PointerRouting.h"
#include "Stacking.h"
#include "Surface.h"

class TWebPeer final : public TStackedPeer<TWebPeer> {
public:
    explicit TWebPeer(TControl& Control);
    ~TWebPeer() override;
    TWebPeer(const TWebPeer&) = delete;
    TWebPeer& operator=(const TWebPeer&) = delete;

    TControl& Control() const { return FControl; }
    // The number the page knows its canvas by (forms only; 0: none).
    int Id() const { return FId; }
    std::shared_ptr<bool> AliveFlag() const { return FAlive; }
    // Takes no input: another window is shown modally.
    bool Disabled = false;
    // Shown modally now: a close leaves the hiding to the modal loop.
    int Modal = 0;
    // Frames the window has handed the page (tests count them).
    int Frames = 0;

    void SetParent(TControlPeer* Parent) override;
    void Raise() override;
    void SetGeometry(int Left, int Top, int Width, int Height) override;
    void SetVisible(bool Visible) override;
    // The page's node takes the name with the window's next frame (Nodes.cpp).
    void SetAccessibleName(const std::string& Name) override
    {
        (void)Name;
        Update();
    }
    void Update() override;

    void AcceptFocus() override {}
    void SetTitle(const std::string& Title) override;
    void SetFrame(bool Frameless, bool SystemMenu, bool Minimize, bool Maximize) override;
    void SetFixedSize(int Width, int Height) override;
    TPeerState State() const override;
    void SetState(TPeerState State) override;
    void SetShape(const TRegion* Shape, bool Redraw) override;
    TPoint CentredPlace(int Width, int Height, const TControlPeer* Game) const override;
    bool OnGameMonitor(const TControlPeer* Game) const override
    {
        (void)Game;
        return true;
    }
    void BelongTo(TControlPeer& Owner) override { (void)Owner; }
    void KeepFixed() override {}
    TPoint ClientOrigin() const override { return {FLeft, FTop}; }
    void Activate() override;
    void Close() override;
    void TakeFocusBack() override;

    // Every window, in the order they were made, and the one with the keys.
    static const std::vector<TWebPeer*>& Windows();
    // Every control's peer.
    static const std::vector<TWebPeer*>& Peers();
    static TWebPeer* Active();
    static TWebPeer* ById(int Id);
    // Shows every window whose pixels changed since.
    static void PresentAll();
    // Whether a shown window's pixels changed since it was last shown.
    static bool AnyDirty();
    // Every control's surface drawn again at the device scale now (Fit.cpp).
    static void RescaleAll();

    // The page's title bar above a framed window's canvas (index.html's
    // .frame), and the rows of a frameless window's own top that drag it.
    static constexpr int FrameHeight = 24;
    static constexpr int Grip = 32;
    // (Left, Top) moved the least that keeps the window on the page's
    // desktop: the strip that drags it inside, or with Whole the window
    // itself, as far as it fits (Fit.cpp).
    TPoint OnPage(int Left, int Top, bool Whole) const;
    // The window moved there, the program told.
    void KeepOnPage(bool Whole);

    // The window's pixels as shown, premultiplied ARGB at the device scale,
    // before its shape cuts it (Composition.cpp).
    void Compose(std::vector<std::uint32_t>& Bits, int Width, int Height);
    // The topmost shown control under (X, Y), and the point in its own
    // coordinates.
    TWebPeer* ControlAt(int X, int Y, int& LocalX, int& LocalY)
    {
        return PointerRouting::ControlAt(*this, X, Y, LocalX, LocalY);
    }
    // The page's input for this window (Routing.cpp).
    void Pointer(int Kind, int X, int Y, int Button, unsigned Shift, int PageX, int PageY);
    void PointerLeft();
    void CaptureLost();
    void Key(unsigned Code, unsigned Typed, int Place, unsigned Shift);
    void CloseRequested();
    // The button of the page's node Node pressed: a click at its centre, as
    // the pointer gives it (Nodes.cpp).
    void PressNode(int Node);
    // A press on the page's title bar above the canvas: the window follows
    // the pointer until the release.
    void StartDrag(int PageX, int PageY);

private:
    // What the page's node of a control shows (Nodes.cpp).
    struct TNode {
        std::string Role;
        std::string Name;
        TRect Bounds;
        int Order = 0;
        bool Shown = false;
        bool Enabled = false;
        bool operator==(const TNode&) const = default;
    };
    void Present();
    // The page's nodes of this window's controls told what changed.
    void SyncNodes();
    void Place();
    void ComposeInto(std::vector<std::uint32_t>& Bits, int Stride, int X, int Y, int ClipRight, int ClipBottom,
                     int Scale);
    bool IsCaption(int PageX, int PageY);
    // The surface made anew, blank, at Scale; the old one handed back.
    TSurface Rescale(int Scale);
    // A paint box with no paint of its own keeps what was drawn on it.
    bool KeepsDrawing() const;
    void MoveTo(int Left, int Top);

    TControl& FControl;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    int FId = 0;
    bool FDirty = false;
    bool FFramed = true;
    std::string FTitle;
    // The shape, a byte a logical pixel of the window (empty: the rectangle).
    std::vector<std::uint8_t> FShape;
    // The pixels handed to the page last, kept for the next frame.
    std::vector<std::uint32_t> FBits;
    std::vector<std::uint8_t> FRgba;
    // The press's target, which has the pointer until the release, and the
    // control the pointer is over; a drag of the window by its title strip.
    TPointerState<TWebPeer> FPointer;
    bool FDragging = false;
    int FDragX = 0;
    int FDragY = 0;
    int FDragLeft = 0;
    int FDragTop = 0;
    // The number of this control's node in the page (0: none yet), and what
    // the node was last told.
    int FNode = 0;
    TNode FNodeShown;
};
