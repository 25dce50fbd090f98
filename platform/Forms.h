#pragma once
// Forms, the application object, the message box, and the few window services
// a frameless shaped window needs: regions, the cursor position and the
// hit-test answer that turns part of a window into its caption.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"

class TForm;

// A window shape built from rounded rectangles (pixels exactly as RoundRect
// fills them).
class TRegion {
public:
    TRegion();
    ~TRegion();
    TRegion(const TRegion& Other);
    TRegion& operator=(const TRegion& Other);
    bool Contains(int X, int Y) const;
    bool IsEmpty() const;
    struct Data;
    Data& Get() const { return *FData; }

private:
    std::unique_ptr<Data> FData;
};
using HRGN = std::shared_ptr<TRegion>;
using HWND = TForm*;

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H);
// Dest := Src1 <Mode> Src2; the result kind (NULLREGION, ...) is returned.
int CombineRgn(const HRGN& Dest, const HRGN& Src1, const HRGN& Src2, int Mode);
// Gives the window the shape; the window keeps its own copy.
int SetWindowRgn(HWND Window, const HRGN& Region, bool Redraw);
bool GetCursorPos(TPoint& Point);

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable };
enum TBorderIcon : unsigned { biSystemMenu = 1u, biMinimize = 2u, biMaximize = 4u };
using TBorderIcons = unsigned;
enum class TPosition { poDesigned, poScreenCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

// A top-level window. Its stored layout is built by the derived class inside
// BeginLoading/EndLoading, after which OnCreate runs.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    void SetBorderStyle(TFormBorderStyle Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderIcons(TBorderIcons Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TPosition Position() const { return FPosition; }
    void SetClientWidth(int Value) { SetWidth(Value); }
    void SetClientHeight(int Value) { SetHeight(Value); }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState Value);

    HWND Handle() { return this; }
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Window; }
    // The shape given by SetWindowRgn, empty when the window is rectangular.
    const TRegion* WindowRegion() const;

    void Show();
    void Hide();
    void Close();
    TModalResult ShowModal();

    // The client area's top-left corner on the desktop, where the window's
    // own pixels begin (Left and Top are the frame's).
    TPoint ClientOrigin() const;

    // Window-relative answer of the hit test; HTCAPTION makes a press there
    // drag the window. The base answers HTCLIENT.
    virtual int WMNCHitTest();

    // Every key pressed (held keys repeat), by its virtual-key code; the
    // characters it types follow through KeyPress. A form shown modally
    // closes on Escape.
    bool TakesKeys() const override { return true; }
    void KeyDown(Word& Key, TShiftState Shift) override;
    // Typed characters, to the form first while KeyPreview is on.
    void KeyPress(char& Key) override;
    // Ends a modal showing; closing the main form ends the program's run.
    void WindowClosed() override;

    TNotifyEvent OnCreate;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    // Runs OnCreate; derived forms call it once their stored layout is built.
    void DoCreate();
    void Loaded() override;
    void TextChanged() override;

private:
    friend int SetWindowRgn(HWND Window, const HRGN& Region, bool Redraw);
    std::unique_ptr<TRegion> FWindowRegion;
    // Set while the form is shown modally: ends that showing.
    std::function<void()> FEndModal;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = TPosition::poDesigned;
    bool FKeyPreview = false;
    bool FPlaced = false;
};

class TApplication final : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Brings up the toolkit; safe to call more than once. The program's
    // arguments go to the toolkit, which takes its own options (-display,
    // -platform, ...) out of them. When no display can be reached, one line
    // on standard error names what was tried and the process exits with 1.
    void Initialize();
    void Initialize(int& Argc, char** Argv);
    // The first form created becomes the main form; closing it ends Run.
    template <class T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        AddForm(Reference);
    }
    // Shows the main form and runs the event loop until it is closed; then
    // destroys every form.
    void Run();
    void Terminate();
    // Destroys every form while the toolkit is still up; Run does it when the
    // event loop ends, tests when they are done.
    void DestroyForms();
    // Delivers pending events for up to Milliseconds (tests, nested waits).
    void ProcessMessages(int Milliseconds = 0);

    TForm* MainForm() const { return FMainForm; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }

    // Shows an escaped exception's message in an error box.
    void HandleException(const std::exception& E);

    // Runs an event handler: an exception that escapes it is handled here and
    // never crosses into the toolkit.
    void Dispatch(const std::function<void()>& Handler) { ::Dispatch(Handler); }

private:
    void AddForm(TForm* Form);
    // What the backends install as the out-of-memory handler: the message
    // names the main window's size, which the player chose through the scale.
    static void OutOfMemory(int Width, int Height);
    TForm* FMainForm = nullptr;
    std::string FTitle;
};

extern TApplication* const Application;

// A modal box centred on the screen: the text, the application's title as
// caption, no icon, one OK button. Timers keep firing while it is open.
void ShowMessage(const std::string& Text);
// Tests only (tests/support sets it; the game never does): while set, every
// box the platform would open (ShowMessage's, an escaped exception's) is
// offered to Hook first, with its text and whether it reports an error. A
// Hook that answers true has taken it and no box opens.
using TMessageBoxHook = std::function<bool(const std::string& Text, bool IsError)>;
void SetMessageBoxHook(TMessageBoxHook Hook);
