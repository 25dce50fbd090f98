#pragma once
// Drives controls through the same event path as real input, for tests and
// tools: the events reach the controls exactly as a player's would.
#include <functional>
#include <memory>
#include <string>

#include "Forms.h"

void SendMouseEnter(TControl& Control);
void SendMouseLeave(TControl& Control);
void SendMousePress(TControl& Control, TMouseButton Button, int X, int Y);
void SendMouseRelease(TControl& Control, TMouseButton Button, int X, int Y);
// Press and release at (X, Y) of the control.
void SendClick(TControl& Control, int X, int Y);
// A typed character delivered to the form as a key press.
void SendKey(TForm& Form, char Key);
void SetCursorPos(int X, int Y);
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
