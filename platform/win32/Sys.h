#pragma once
// The Win32 backend's one way to the system: plain types only. <windows.h>
// and the toolkit's public headers cannot meet in one source (both define
// RGB, HWND, HRGN, RGN_OR, HTCAPTION, VK_*, CreateRoundRectRgn, ...), so the
// peer logic includes those headers and this one, and the sources of sys/
// alone include <windows.h> (through sys/Win.h), one job a source: windows,
// their procedure, painting, input, monitors, regions, the loop and timers,
// fonts, boxes, the standard streams. Win32 backend only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Sys {

// An HWND or an HRGN, opaque here.
using Handle = void*;

// Brings up what the windows need (their class, the DPI awareness).
void Start();
// Start has run: the monitors' densities can be asked.
bool Started();
// Dots per inch, 96 at 100 %: of the densest monitor now (the surfaces are
// made for it), of a window's own monitor as the system last told it, and of
// Window's monitor (nullptr: the pointer's).
int ScreenDpi();
int WindowDpi(Handle Window);
int MonitorDpi(Handle Window);

// A length or a coordinate of Logical pixels (96 to the inch) in the pixels
// of a window at Dpi, rounded to the nearest, halves away from zero, as the
// system's MulDiv: every logical pixel covers the device pixels from its own
// edge to the next one's, so a region, a picture and the pointer agree on
// which pixel belongs to what.
// The toolkit's own MulDiv (SysUtils), defined in Scale.cpp.
int Physical(int Logical, int Dpi);
// The logical pixel that covers device pixel Device: the last one whose
// edge lies at or before it.
inline int Logical(int Device, int Dpi)
{
    if (Dpi <= 0)
        return Device;
    int Result = static_cast<int>(static_cast<long long>(Device) * 96 / Dpi);
    while (Physical(Result, Dpi) > Device)
        --Result;
    while (Physical(Result + 1, Dpi) <= Device)
        ++Result;
    return Result;
}

// --- Regions: the system's own, in the window's device pixels ----------------

// The system's rounded rectangle, which leaves out the right column and the
// bottom row of the figure the canvas fills (the tests pin it).
Handle RoundRectRegion(int X1, int Y1, int X2, int Y2, int W, int H);
// Left <= x < Right, Top <= y < Bottom.
Handle RectRegion(int Left, int Top, int Right, int Bottom);
Handle CopyRegion(Handle Region);
// Region (in logical pixels) in the device pixels of a window at Dpi, each
// rectangle's edges by Physical, as a new region.
Handle ScaledRegion(Handle Region, int Dpi);
void DeleteRegion(Handle Region);
// Modes and results have the system's values, which the toolkit's share.
int CombineRegions(Handle Dest, Handle A, Handle B, int Mode);
bool RegionContains(Handle Region, int X, int Y);
bool RegionEmpty(Handle Region);

// --- Pixels ----------------------------------------------------------------------

// A bitmap of Width x Height pixels of 32 bits, top row first as in the
// surfaces, and where its pixels are (Bits); null when it cannot be had.
// Freed with FreePixelBitmap.
Handle NewPixelBitmap(int Width, int Height, void*& Bits);
void FreePixelBitmap(Handle Bitmap);

// --- Windows -------------------------------------------------------------------

enum class TMouse { Down, Up, Move };

// Shift state in the toolkit's bits (TShiftFlag, which this header cannot
// include; the peers check that the two agree).
constexpr unsigned ShiftKey = 1u;
constexpr unsigned AltKey = 2u;
constexpr unsigned CtrlKey = 4u;
constexpr unsigned LeftButton = 8u;
constexpr unsigned RightButton = 16u;
constexpr unsigned MiddleButton = 32u;

// A part of a client area in device pixels: from (Left, Top) up to, not
// including, (Right, Bottom).
struct TArea {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// What a window tells the peer logic; coordinates in device pixels, the
// client area's.
class TWindowSink {
public:
    virtual ~TWindowSink() = default;
    // Draws Area of a client area of Width x Height into Bits: premultiplied
    // ARGB pixels, Area's top row first, each row Stride pixels after the
    // last, Area's left column first in each.
    virtual void Paint(std::uint32_t* Bits, int Stride, const TArea& Area, int Width, int Height) = 0;
    // The pixels for a window of Width x Height cannot be had.
    virtual void NoMemory(int Width, int Height) = 0;
    // Button: 0 left, 1 right, 2 middle (Move: none).
    virtual void Mouse(TMouse Kind, int Button, int X, int Y, unsigned Shift) = 0;
    virtual void MouseLeft() = 0;
    virtual void CaptureLost() = 0;
    // A key pressed, with the characters it types (UTF-16 units) and its
    // place on the main keyboard's number row (1 to 10 from the key marked 1;
    // 0 for any other key).
    virtual void Key(unsigned VirtualKey, unsigned Shift, std::span<const unsigned> Typed, int Place) = 0;
    // A character that came without its key (sent, not typed).
    virtual void Char(unsigned Char) = 0;
    virtual void CloseRequested() = 0;
    // The frame's top-left corner on the desktop.
    virtual void Moved(int X, int Y) = 0;
    // The press at the pointer's place drags the window.
    virtual bool IsCaption() = 0;
    // The client area's size the window keeps at Dpi.
    virtual void SizeAt(int Dpi, int& Width, int& Height) = 0;
    // The window is on a monitor of Dpi now: the system suggests a frame at
    // (Left, Top). Its pixels have been let go already.
    virtual void DpiChanged(int Dpi, int Left, int Top) = 0;
};

struct TWindowStyle {
    bool Frameless = false;
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = true;
    bool Fixed = false;
    // A dialog of its owner's: a pop-up, as the system's own dialogs are.
    bool Dialog = false;
};

Handle NewWindow(TWindowSink& Sink, const TWindowStyle& Style, Handle Owner, const std::string& Title);
void FreeWindow(Handle Window);
void SetStyle(Handle Window, const TWindowStyle& Style);
void SetOwner(Handle Window, Handle Owner);
void SetTitle(Handle Window, const std::string& Title);
// The frame's top-left at (X, Y) and a client area of Width x Height, the
// frame drawn at Dpi.
void PlaceWindow(Handle Window, int X, int Y, int Width, int Height, int Dpi);
// The frame's size around a client area of Width x Height at Dpi.
void FrameSize(const TWindowStyle& Style, int Width, int Height, int Dpi, int& FrameWidth, int& FrameHeight);
// The frame's top-left corner on the desktop.
void FramePlace(Handle Window, int& Left, int& Top);
// The client area's top-left corner on the desktop.
void ClientPlace(Handle Window, int& Left, int& Top);
enum class TShow { Hide, Show, Minimize, Maximize, Restore };
void Show(Handle Window, TShow How);
bool IsVisible(Handle Window);
bool Minimised(Handle Window);
bool Maximised(Handle Window);
// Takes Region (a region of the system's, or nullptr for none).
void SetShape(Handle Window, Handle Region, bool Redraw);
void Invalidate(Handle Window);
// Only Area of the client area is drawn anew, with whatever else was asked
// for before the window draws.
void InvalidateArea(Handle Window, const TArea& Area);
void Activate(Handle Window);
void Enable(Handle Window, bool Enabled);
bool IsEnabled(Handle Window);
bool Exists(Handle Window);
void SendClose(Handle Window);
// The work area of Window's monitor (nullptr: the pointer's).
void WorkArea(Handle Window, int& Left, int& Top, int& Right, int& Bottom);
bool SameMonitor(Handle A, Handle B);
bool CursorPos(int& X, int& Y);

// --- The message loop --------------------------------------------------------------

// Waits for and delivers one message; false on the request to quit.
bool PumpOne();
// Delivers what is pending, for up to Milliseconds; false on the request to quit.
bool PumpFor(int Milliseconds);
void PostQuit();
// While held (holds nest), the player's keys and clicks reach no window of
// the program, as behind an open box; timers, painting and the rest go on.
void HoldInput();
void ReleaseInput();

// --- Timers: the thread's, delivered by every message loop, boxes' included ---

std::uintptr_t StartTimer(int Milliseconds, std::function<void()> Tick);
void StopTimer(std::uintptr_t Id);

// --- Text -------------------------------------------------------------------------

// A face as GDI takes it: Height in device pixels, negative for the
// character height, positive for the whole cell.
struct TFace {
    std::string Name;
    int Height = -11;
    bool Bold = false;
};
void TextSize(const TFace& Face, const std::string& Utf8, int& Width, int& Height);
// How much of each pixel of the text's cell the text covers, 0 to 255,
// Width x Height bytes, top row first.
void TextCoverage(const TFace& Face, const std::string& Utf8, std::vector<std::uint8_t>& Coverage, int& Width,
                  int& Height);

// --- Boxes and the console -------------------------------------------------------

void Box(Handle Owner, const std::string& Text, const std::string& Title, bool IsError);
// A GUI program has no standard streams of its own: those that lead nowhere
// are taken from the console the program was started from, or else from the
// null device. Returns which were missing (bit N for descriptor N).
int OpenStandardStreams();
// The console's way into the game (galdrix.com, a console program that cmd
// prefers to galdrix.exe): starts the program of the same name with ".exe"
// beside it with the same arguments and standard streams, waits for it and
// returns its exit status, so that a console shows its output before the
// prompt comes back and gets its status. 1 with a line on standard error
// when it cannot be started.
int RunGameFromConsole();
// What the console program at Companion, started with CommandLine, starts:
// the program beside it, with a command line of that program's name, quoted,
// and the arguments as they were typed.
struct TGameStart {
    std::wstring Program;
    std::wstring CommandLine;
};
TGameStart GameStart(const std::wstring& Companion, const std::wstring& CommandLine);

}  // namespace Sys
