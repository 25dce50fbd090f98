#pragma once
// What the tests and benchmarks need of the platform beyond what the game
// uses: input driven through the same event path as a player's, the boxes and
// the paints the platform would show, the figures a canvas draws. Built only
// with the tests and benchmarks; the game never links it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"

void SendMouseEnter(TControl& Control);
void SendMouseLeave(TControl& Control);
void SendMousePress(TControl& Control, TMouseButton Button, int X, int Y);
void SendMouseRelease(TControl& Control, TMouseButton Button, int X, int Y);
// Press and release at (X, Y) of the control.
void SendClick(TControl& Control, int X, int Y);
// Keys as an X keyboard sends them, delivered to the form as key presses;
// AutoRepeat marks the presses of a key held down. SendKey: a key of the main
// block by the character it types ('\r' Return, '\x1b' Escape).
void SendKey(TForm& Form, char Key, bool AutoRepeat = false);
// A key of the numeric keypad by its label ("0" to "9", ".", "/", "*", "-",
// "+", '\r' for Enter): with Num Lock on the digits and the point type
// themselves; with it off they are navigation keys that type nothing, and 5
// is the middle key (Begin).
void SendKeypadKey(TForm& Form, char Label, bool NumLock, bool AutoRepeat = false);
// A key of the main keyboard's number row by its place (1 to 10, from the key
// marked 1 to the one marked 0), typing Typed (Latin-1; empty: nothing) with
// Shift held, as a layout other than the US one may make it type.
void SendNumberRowKey(TForm& Form, int Place, const std::string& Typed, TShiftState Shift, bool AutoRepeat = false);
// The navigation block between the main keys and the keypad.
enum class TCursorKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Delete };
void SendCursorKey(TForm& Form, TCursorKey Key, bool AutoRepeat = false);
void SetCursorPos(int X, int Y);
// Whether Form's window belongs to Owner's: kept above it, no taskbar entry.
bool WindowOwnedBy(TForm& Form, TForm& Owner);
// The whole window as the screen shows it (every control composed), before
// its shape is applied.
std::unique_ptr<TBitmap> GrabWindow(TForm& Form);
// The modal box or window now open (a message, the About window): its
// caption and text, and closing it as its OK button or close box would.
struct TModalInfo {
    bool Open = false;
    std::string Caption;
    std::string Text;
    int Buttons = 0;
    bool HasIcon = false;
};
TModalInfo ActiveModal();
void CloseActiveModal();
// Tells Hook of every control that has just run its Paint, until it is reset
// with nullptr.
void SetPaintHook(std::function<void(TControl& Control)> Hook);
// Routes ShowMessage to Hook instead of a box while it is set.
void SetShowMessageHook(std::function<void(const std::string& Text)> Hook);
// Hands an exception escaping an event handler to Hook instead of the error
// box while it is set.
void SetExceptionHook(std::function<void(const std::string& Message)> Hook);
// Recording keeps every figure Canvas draws from now on until TakeFigures.
void StartRecording(TCanvas& Canvas);
std::vector<TFigure> TakeFigures(TCanvas& Canvas);
// Counts the frames that the screen draws of a form's window from its
// creation on (each paint of the window as a whole).
class TFrameCounter {
public:
    explicit TFrameCounter(TForm& Form);
    ~TFrameCounter();
    TFrameCounter(const TFrameCounter&) = delete;
    TFrameCounter& operator=(const TFrameCounter&) = delete;
    int Frames() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
// Delivers events until Condition holds or TimeoutMs passes; the result tells
// which happened.
bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs);
// Why a text's pixels here are not the glyphs of the Linux build's font
// table, for the tests that pin those glyphs pixel for pixel; empty where
// they are.
std::string GlyphsDifferBecause();
