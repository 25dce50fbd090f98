#pragma once
// What the portable toolkit asks of a window system: the one interface
// between this folder and a backend (qt/ on Linux, win32/ on Windows, web/ in
// a browser), in both directions: what a backend gives the core, and the few
// ways a peer may reach into the control it shows. It names no type of any
// window system, so a backend's sources can include both it and their
// system's own headers; the game never includes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Pixel.h"
#include "Types.h"

class TControl;
class TFont;
class TRegion;
class TSurface;

// --- Surfaces and text -------------------------------------------------------

// Device pixels per logical pixel that cover every screen, rounded up to a
// whole number; 1 before the window system is up.
int BackendDeviceScale();
// The advance of Text in Font and the height of the font's cell, in logical
// pixels. The stored layouts' face names are mapped to installed faces here.
int BackendTextWidth(const TFont& Font, const std::string& Text);
int BackendTextHeight(const TFont& Font);
// Text drawn into a surface that has its pixels, with its cell's top-left at
// (X, Y) logical pixels, at the surface's device resolution; with a
// Background the cell is filled with it first.
void BackendDrawText(TSurface& Surface, int X, int Y, const TFont& Font, const std::string& Text, TPixel Color,
                     const TPixel* Background);

// --- The on-screen side of a control -------------------------------------------

enum class TPeerState { Normal, Minimized, Maximized };

// A control's window-system object: a child of its parent's, or a window of
// its own while it has no parent (a form). It shows the control's surface and
// turns the system's input into the control's own calls.
class TControlPeer {
public:
    virtual ~TControlPeer() = default;
    // Child of Parent's (nullptr: none, a window of its own).
    virtual void SetParent(TControlPeer* Parent) = 0;
    // Above every sibling, or just under Sibling.
    virtual void Raise() = 0;
    virtual void StackUnder(TControlPeer& Sibling) = 0;
    // In the parent's coordinates; a window's on the desktop.
    virtual void SetGeometry(int Left, int Top, int Width, int Height) = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetEnabled(bool Enabled) = 0;
    // Has no parent: a window of its own.
    virtual bool IsWindow() const = 0;
    // What assistive technology announces.
    virtual void SetAccessibleName(const std::string& Name) = 0;
    // Shows the surface again soon, once, whatever asked in the meantime.
    virtual void Update() = 0;

    // What follows concerns a peer that is a window (a form's).
    // Takes the keyboard when it is activated or clicked.
    virtual void AcceptFocus() = 0;
    virtual void SetTitle(const std::string& Title) = 0;
    // The frame and its buttons; frameless: none of them.
    virtual void SetFrame(bool Frameless, bool SystemMenu, bool Minimize, bool Maximize) = 0;
    // The player cannot resize it, nor the window system maximise it.
    virtual void SetFixedSize(int Width, int Height) = 0;
    virtual TPeerState State() const = 0;
    virtual void SetState(TPeerState State) = 0;
    // Cuts what is seen of the window and where it takes the pointer to Shape
    // (nullptr: the whole rectangle).
    virtual void SetShape(const TRegion* Shape, bool Redraw) = 0;
    // The top-left corner that centres a window of Width x Height on its
    // monitor's free area: the monitor of Game (the main window's peer, while
    // shown; nullptr or this peer itself: the one under the pointer).
    virtual TPoint CentredPlace(int Width, int Height, const TControlPeer* Game) const = 0;
    // Its centre lies on Game's monitor.
    virtual bool OnGameMonitor(const TControlPeer* Game) const = 0;
    // A dialog of Owner from its first showing: no taskbar entry, kept above it.
    virtual void BelongTo(TControlPeer& Owner) = 0;
    // A fixed window answers a new monitor, a new scale and a request to
    // maximise within the window system's rules, keeping its size.
    virtual void KeepFixed() = 0;
    // The client area's top-left corner on the desktop: the window's own
    // corner when frameless, inside the frame that a window manager may add
    // all the same.
    virtual TPoint ClientOrigin() const = 0;
    // Raised, active and holding the keyboard.
    virtual void Activate() = 0;
    // Asks the window to close, as its close box would.
    virtual void Close() = 0;
    // Gives the keyboard back to this window (the game's) once another has
    // closed, unless a window shown modally still holds it.
    virtual void TakeFocusBack() = 0;
};

std::unique_ptr<TControlPeer> CreateControlPeer(TControl& Control);

// The peer's way into its control: the player moved the control's window
// (Left, Top: its new place on the desktop, logical pixels). The control
// follows without asking the peer to move it again.
void PeerWindowMoved(TControl& Control, int Left, int Top);

// Shows Window modally: blocks every other window of the program and runs
// events (timers among them) until the function Start was handed is called.
// Start is called once, to show the window. False when the window was
// destroyed meanwhile, in which case nothing of its control may be touched.
bool BackendRunModal(TControlPeer& Window, const std::function<void(std::function<void()> End)>& Start);
// Ends the program's event loop.
void BackendQuit();
// The program's one message box: Text, titled with the application's title,
// one OK button, an error's icon when IsError; owned by the game's window
// and modal, while timers go on.
void BackendMessageBox(const std::string& Text, bool IsError);
// Runs events, timers among them, while the player's keys and clicks reach no
// window of the program, until Game (a window's peer, minimised) is no longer
// minimised or goes. False when the program's event loop was ended meanwhile.
bool BackendWaitRestored(TControlPeer& Game);
// The pointer's position on the desktop.
bool BackendCursorPos(TPoint& Point);

// --- Regions ------------------------------------------------------------------------

// Dest := A <Mode> B, Mode one of RGN_AND to RGN_DIFF (Dest may be A or B);
// the result's kind (NULLREGION, SIMPLEREGION, COMPLEXREGION), 0 when it
// cannot be had. A region's making and its end are the backend's too
// (TRegion's constructor and destructor), its copies the core's.
int BackendCombineRegions(TRegion& Dest, const TRegion& A, const TRegion& B, int Mode);

// --- Timers -----------------------------------------------------------------------

// A periodic timer of the user-interface thread, calling Tick every period.
class TTimerPeer {
public:
    virtual ~TTimerPeer() = default;
    // Milliseconds, 1 to the largest signed 32-bit value; restarts the count.
    virtual void Start(int Milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

std::unique_ptr<TTimerPeer> CreateTimerPeer(std::function<void()> Tick);
