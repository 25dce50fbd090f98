// The test support on Win32: input sent as the system's own messages to the
// form's window, so that it takes the path a player's does.
#include "TestSupport.h"

#include <cctype>
#include <chrono>
#include <map>

#include "ControlImpl.h"
#include "Peer.h"
#include "Surface.h"
#include "TestSys.h"

namespace {

// Drives forms on Win32 for the tests and reads back what they show. Mouse input is carried from a
// control's logical coordinates to device pixels of its top-level window, keys go to the form's
// window, and both are handed to TestSys, which makes the system calls. Input makes the window if
// needed and is dropped silently when there is none. The other calls read the peers directly: a
// form composed into a bitmap, a count of frames, the modal now open. WaitUntil pumps messages, so
// that what depends on later events can happen.
TWin32Peer* PeerOf(TControl& Control) { return static_cast<TWin32Peer*>(Control.Impl().Peer.get()); }

// The window that holds Control (made if it is not yet) and where (X, Y)
// of the control lies in it, in device pixels: the first of those that
// the control's logical pixel covers.
Sys::Handle WindowAt(TControl& Control, int& X, int& Y)
{
    // X and Y are changed in place. The top control's own Left and Top are left out, as they place
    // the window and not the point in it: X 3 in a control at 10 inside a panel at 20 becomes 33,
    // then 66 at 192 DPI.
    TControl* Top = &Control;
    for (; Top->Parent(); Top = Top->Parent()) {
        X += Top->Left();
        Y += Top->Top();
    }
    TWin32Peer* Peer = PeerOf(*Top);
    if (!Peer || !Peer->EnsureWindow())
        return nullptr;
    X = Sys::Physical(X, Peer->Dpi());
    Y = Sys::Physical(Y, Peer->Dpi());
    return Peer->Window();
}

// Numbers as TestSys::SendMouse takes them; whatever is neither right nor middle counts as left.
int ButtonIndex(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbRight: return 1;
    case TMouseButton::mbMiddle: return 2;
    default: return 0;
    }
}

void SendMouse(TControl& Control, TestSys::TMouse Kind, TMouseButton Button, int X, int Y)
{
    // WindowAt must run first, since it turns this function's own copies of X and Y into window
    // pixels.
    if (Sys::Handle Window = WindowAt(Control, X, Y))
        TestSys::SendMouse(Window, Kind, ButtonIndex(Button), X, Y);
}

void Key(TForm& Form, unsigned VirtualKey, unsigned Char, bool AutoRepeat)
{
    if (TWin32Peer* Peer = PeerOf(Form); Peer && Peer->EnsureWindow())
        TestSys::SendKey(Peer->Window(), VirtualKey, Char, AutoRepeat);
}

}  // namespace

// Win32 has no message for entering, so a move onto the control's top-left pixel stands for it.
void SendMouseEnter(TControl& Control) { SendMouse(Control, TestSys::TMouse::Move, TMouseButton::mbLeft, 0, 0); }

void SendMouseLeave(TControl& Control) { SendMouse(Control, TestSys::TMouse::Leave, TMouseButton::mbLeft, 0, 0); }

void SendMousePress(TControl& Control, TMouseButton Button, int X, int Y)
{
    SendMouse(Control, TestSys::TMouse::Down, Button, X, Y);
}

void SendMouseRelease(TControl& Control, TMouseButton Button, int X, int Y)
{
    SendMouse(Control, TestSys::TMouse::Up, Button, X, Y);
}

void SendClick(TControl& Control, int X, int Y)
{
    SendMousePress(Control, TMouseButton::mbLeft, X, Y);
    SendMouseRelease(Control, TMouseButton::mbLeft, X, Y);
}

void SendKey(TForm& Form, char Key, bool AutoRepeat)
{
    // Unsigned, because isalnum and toupper are undefined for a negative char. 'a' gives code 65
    // ('A') with character 97; a character that matches no branch goes with code 0, meaning no
    // virtual key.
    const auto Ch = static_cast<unsigned char>(Key);
    unsigned Code = 0;
    if (std::isalnum(Ch))
        Code = static_cast<unsigned>(std::toupper(Ch));
    else if (Key == '\r')
        Code = VK_RETURN;
    else if (Key == '\x1b')
        Code = VK_ESCAPE;
    else if (Key == ' ')
        Code = VK_SPACE;
    else if (Key == '\b')
        Code = VK_BACK;
    else if (Key == '\t')
        Code = VK_TAB;
    ::Key(Form, Code, Ch, AutoRepeat);
}

void SendKeypadKey(TForm& Form, char Label, bool NumLock, bool AutoRepeat)
{
    // Without Num Lock the keypad's digits are the navigation keys, its
    // middle key is Clear, and they type nothing.
    static const std::map<char, Word> Navigation = {
        {'7', VK_HOME}, {'8', VK_UP},   {'9', VK_PRIOR}, {'4', VK_LEFT},   {'5', VK_CLEAR},  {'6', VK_RIGHT},
        {'1', VK_END},  {'2', VK_DOWN}, {'3', VK_NEXT},  {'0', VK_INSERT}, {'.', VK_DELETE},
    };
    static const std::map<char, Word> Own = {
        {'.', VK_DECIMAL}, {'/', VK_DIVIDE}, {'*', VK_MULTIPLY}, {'-', VK_SUBTRACT}, {'+', VK_ADD}, {'\r', VK_RETURN},
    };
    // Must come before Own, as '.' is in both maps: VK_DELETE typing nothing with Num Lock off,
    // VK_DECIMAL typing a point with it on. The operators and Enter are not in Navigation, so they
    // type the same either way.
    if (const auto Nav = Navigation.find(Label); !NumLock && Nav != Navigation.end()) {
        ::Key(Form, Nav->second, 0, AutoRepeat);
        return;
    }
    unsigned Code = 0;
    if (Label >= '0' && Label <= '9')
        Code = VK_NUMPAD0 + static_cast<unsigned>(Label - '0');
    else if (const auto It = Own.find(Label); It != Own.end())
        Code = It->second;
    ::Key(Form, Code, static_cast<unsigned char>(Label), AutoRepeat);
}

void SendNumberRowKey(TForm& Form, int Place, const std::string& Typed, TShiftState Shift, bool AutoRepeat)
{
    TWin32Peer* Peer = PeerOf(Form);
    if (!Peer || !Peer->EnsureWindow())
        return;
    // One entry a byte, widened through unsigned char so that 0xE9 stays 233 and is not
    // sign-extended. Place 10 gives scan code 11 and, by the remainder, the key '0'.
    std::vector<unsigned> Chars;
    for (char C : Typed)
        Chars.push_back(static_cast<unsigned char>(C));
    // Scan codes 2 to 11; Windows names the row's keys by their digits
    // (VK_1 to VK_0) on the French layout too.
    TestSys::SendScanKey(Peer->Window(), static_cast<unsigned>(Place + 1), '0' + static_cast<unsigned>(Place % 10),
                         Chars, Shift, AutoRepeat);
}

void SendCursorKey(TForm& Form, TCursorKey Key, bool AutoRepeat)
{
    // Every enumerator needs an entry here, or at() throws.
    static const std::map<TCursorKey, Word> Codes = {
        {TCursorKey::Left, VK_LEFT},     {TCursorKey::Right, VK_RIGHT},   {TCursorKey::Up, VK_UP},
        {TCursorKey::Down, VK_DOWN},     {TCursorKey::Home, VK_HOME},     {TCursorKey::End, VK_END},
        {TCursorKey::PageUp, VK_PRIOR},  {TCursorKey::PageDown, VK_NEXT}, {TCursorKey::Insert, VK_INSERT},
        {TCursorKey::Delete, VK_DELETE},
    };
    ::Key(Form, Codes.at(Key), 0, AutoRepeat);
}

void SetCursorPos(int X, int Y)
{
    // No form is given, so the scale comes from the monitor query and not from a window's DPI.
    const int Dpi = Sys::MonitorDpi(nullptr);
    TestSys::SetCursor(Sys::Physical(X, Dpi), Sys::Physical(Y, Dpi));
}

bool WindowOwnedBy(TForm& Form, TForm& Owner)
{
    TWin32Peer* Peer = PeerOf(Form);
    TWin32Peer* OwnerPeer = PeerOf(Owner);
    // Makes no window, unlike the input calls. The null checks matter: two missing windows must
    // not compare as owner and owned.
    return Peer && OwnerPeer && Peer->Window() && OwnerPeer->Window() &&
           TestSys::Owner(Peer->Window()) == OwnerPeer->Window();
}

std::unique_ptr<TBitmap> GrabWindow(TForm& Form)
{
    auto Result = std::make_unique<TBitmap>(Form.Width(), Form.Height());
    Form.SettleSizes();
    TSurface& Surface = Result->Surface();
    // Needs no window, only a peer; if the surface cannot be realized, the bitmap is returned
    // without the form composed into it. The DPI follows the bitmap's scale, so a scale of 2
    // composes at 192.
    if (TWin32Peer* Peer = PeerOf(Form); Peer && Surface.Realize()) {
        // Composed as the window's paint composes it, whole: the shape cuts
        // only what the screen shows.
        Peer->Compose(Surface.Bits(), Surface.DeviceWidth(), Surface.DeviceHeight(), 96 * Surface.Scale());
    }
    return Result;
}

struct TFrameCounter::TImpl {
    TWin32Peer* Peer = nullptr;
    // Shared with the peer, so it can still be read when the counter outlives the form.
    std::shared_ptr<bool> Alive;
    int Start = 0;
};

TFrameCounter::TFrameCounter(TForm& Form) : FImpl(std::make_unique<TImpl>())
{
    FImpl->Peer = PeerOf(Form);
    if (FImpl->Peer) {
        FImpl->Alive = FImpl->Peer->AliveFlag();
        FImpl->Start = FImpl->Peer->Frames;
    }
}

// Defined here, where TImpl is complete, as unique_ptr needs to delete it.
TFrameCounter::~TFrameCounter() = default;

// Alive is tested before Peer is followed, and Peer before Alive, which is null without one. Once
// the peer is gone the result is 0, not the last count.
int TFrameCounter::Frames() const { return FImpl->Peer && *FImpl->Alive ? FImpl->Peer->Frames - FImpl->Start : 0; }

bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs)
{
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    // Tested before the deadline, so a timeout of 0 still checks once and a condition met during
    // the last pump counts as met.
    while (!Condition()) {
        if (std::chrono::steady_clock::now() >= End)
            return false;
        Sys::PumpFor(5);
    }
    return true;
}

TModalInfo ActiveModal()
{
    TModalInfo Info;
    // A message box takes precedence over a modal form. For a form only Open and Caption are
    // filled in; Text, Buttons and HasIcon keep their defaults.
    if (const TestSys::TBox Box = TestSys::OpenBox(); Box.Open) {
        Info.Open = true;
        Info.Caption = Box.Caption;
        Info.Text = Box.Text;
        Info.Buttons = Box.Buttons;
        Info.HasIcon = Box.HasIcon;
        return Info;
    }
    for (TWin32Peer* Peer : TWin32Peer::Windows()) {
        if (Peer->Modal && Peer->Window() && Sys::IsVisible(Peer->Window())) {
            Info.Open = true;
            Info.Caption = Peer->Control().Caption();
        }
    }
    return Info;
}

void CloseActiveModal()
{
    if (TestSys::OpenBox().Open) {
        TestSys::CloseBox();
        return;
    }
    // At most one modal is closed a call, and the walk over the windows ends once Close has run.
    for (TWin32Peer* Peer : TWin32Peer::Windows()) {
        if (Peer->Modal && Peer->Window() && Sys::IsVisible(Peer->Window())) {
            Peer->Close();
            return;
        }
    }
}

std::string GlyphsDifferBecause()
{
    return "Windows draws the layout's faces itself, with its own rasteriser, where Linux draws the stand-ins of "
           "its font table";
}
