#pragma once
// What the portable toolkit asks of a window system: the one interface
// between this folder and a backend (qt/ on Linux). It names no type of any
// window system, so a backend's sources can include both it and their
// system's own headers; the game never includes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Pixel.h"

class TControl;
class TFont;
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
};

std::unique_ptr<TControlPeer> CreateControlPeer(TControl& Control);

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
