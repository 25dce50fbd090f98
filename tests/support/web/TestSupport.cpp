// The test support in the browser build (under node): input handed to the
// page's queue as the page's own listeners hand it, so that it takes the
// path a player's does through the program's loop.
#include "TestSupport.h"

#include <cctype>
#include <chrono>
#include <map>

#include "ControlImpl.h"
#include "Loop.h"
#include "Peer.h"
#include "Surface.h"
#include "Web.h"

extern "C" {
// The page's test side (TestPage.js): an event queued as a listener queues
// it, the pointer placed, the page's box read.
void galdrix_test_push(const int* Event);
void galdrix_test_pointer(int X, int Y);
int galdrix_test_box(char* Text, int Size);
}

namespace {

TWebPeer* PeerOf(TControl& Control) { return static_cast<TWebPeer*>(Control.Impl().Peer.get()); }

// The window that holds Control and where (X, Y) of the control lies in it.
TWebPeer* WindowAt(TControl& Control, int& X, int& Y)
{
    TControl* Top = &Control;
    for (; Top->Parent(); Top = Top->Parent()) {
        X += Top->Left();
        Y += Top->Top();
    }
    TWebPeer* Peer = PeerOf(*Top);
    return Peer && Peer->Id() ? Peer : nullptr;
}

int ButtonIndex(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbRight: return 1;
    case TMouseButton::mbMiddle: return 2;
    default: return 0;
    }
}

unsigned ButtonBit(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbRight: return ssRight;
    case TMouseButton::mbMiddle: return ssMiddle;
    default: return ssLeft;
    }
}

unsigned Buttons = 0;

// Handed over and taken at once, as the page would deliver it next.
void Push(int Kind, int Window, int A, int B, int C, int D, int E = 0, int F = 0)
{
    const int Event[8] = {Kind, Window, A, B, C, D, E, F};
    galdrix_test_push(Event);
    Application->ProcessMessages(0);
}

void SendMouse(TControl& Control, int Kind, TMouseButton Button, int X, int Y)
{
    TWebPeer* Window = WindowAt(Control, X, Y);
    if (!Window)
        return;
    if (Kind == Web::PointerDown)
        Buttons |= ButtonBit(Button);
    else if (Kind == Web::PointerUp)
        Buttons &= ~ButtonBit(Button);
    const TPoint Page = Window->ClientOrigin();
    Push(Kind, Window->Id(), X, Y, ButtonIndex(Button), static_cast<int>(Buttons), Page.X + X, Page.Y + Y);
}

void Key(TForm& Form, unsigned Code, unsigned Typed, int Place = 0, unsigned Shift = 0)
{
    // Keys go to the page's active window, as a player's do.
    if (TWebPeer* Peer = PeerOf(Form); Peer && Peer->Id())
        Peer->Activate();
    Push(Web::KeyDown, 0, static_cast<int>(Code), static_cast<int>(Typed), Place, static_cast<int>(Shift));
}

}  // namespace

void SendMouseEnter(TControl& Control) { SendMouse(Control, Web::PointerMove, TMouseButton::mbLeft, 0, 0); }

void SendMouseLeave(TControl& Control)
{
    int X = 0;
    int Y = 0;
    if (TWebPeer* Window = WindowAt(Control, X, Y))
        Push(Web::PointerLeft, Window->Id(), 0, 0, 0, 0);
}

void SendMousePress(TControl& Control, TMouseButton Button, int X, int Y)
{
    SendMouse(Control, Web::PointerDown, Button, X, Y);
}

void SendMouseRelease(TControl& Control, TMouseButton Button, int X, int Y)
{
    SendMouse(Control, Web::PointerUp, Button, X, Y);
}

void SendClick(TControl& Control, int X, int Y)
{
    SendMousePress(Control, TMouseButton::mbLeft, X, Y);
    SendMouseRelease(Control, TMouseButton::mbLeft, X, Y);
}

// A browser repeats a held key as presses of its own; AutoRepeat changes
// nothing the program sees.
void SendKey(TForm& Form, char Key, bool AutoRepeat)
{
    (void)AutoRepeat;
    const auto Ch = static_cast<unsigned char>(Key);
    unsigned Code = 0;
    unsigned Typed = Ch;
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
    // The page's key names for these are words ("Enter", "Escape"): they type
    // what the desktop's keys type all the same.
    ::Key(Form, Code, Typed, std::isdigit(Ch) ? (Ch == '0' ? 10 : Ch - '0') : 0);
}

void SendKeypadKey(TForm& Form, char Label, bool NumLock, bool AutoRepeat)
{
    (void)AutoRepeat;
    static const std::map<char, Word> Navigation = {
        {'7', VK_HOME}, {'8', VK_UP},   {'9', VK_PRIOR}, {'4', VK_LEFT},   {'5', VK_CLEAR},  {'6', VK_RIGHT},
        {'1', VK_END},  {'2', VK_DOWN}, {'3', VK_NEXT},  {'0', VK_INSERT}, {'.', VK_DELETE},
    };
    static const std::map<char, Word> Own = {
        {'.', VK_DECIMAL}, {'/', VK_DIVIDE}, {'*', VK_MULTIPLY}, {'-', VK_SUBTRACT}, {'+', VK_ADD}, {'\r', VK_RETURN},
    };
    if (const auto Nav = Navigation.find(Label); !NumLock && Nav != Navigation.end()) {
        ::Key(Form, Nav->second, 0);
        return;
    }
    unsigned Code = 0;
    if (Label >= '0' && Label <= '9')
        Code = VK_NUMPAD0 + static_cast<unsigned>(Label - '0');
    else if (const auto It = Own.find(Label); It != Own.end())
        Code = It->second;
    ::Key(Form, Code, static_cast<unsigned char>(Label));
}

void SendNumberRowKey(TForm& Form, int Place, const std::string& Typed, TShiftState Shift, bool AutoRepeat)
{
    (void)AutoRepeat;
    // A browser gives the key's code by its digit on every layout, and the
    // character it types; the toolkit takes one character a press.
    const unsigned Char = Typed.empty() ? 0 : static_cast<unsigned char>(Typed[0]);
    ::Key(Form, '0' + static_cast<unsigned>(Place % 10), Char, Place, Shift);
}

void SendCursorKey(TForm& Form, TCursorKey Key, bool AutoRepeat)
{
    (void)AutoRepeat;
    static const std::map<TCursorKey, Word> Codes = {
        {TCursorKey::Left, VK_LEFT},     {TCursorKey::Right, VK_RIGHT},   {TCursorKey::Up, VK_UP},
        {TCursorKey::Down, VK_DOWN},     {TCursorKey::Home, VK_HOME},     {TCursorKey::End, VK_END},
        {TCursorKey::PageUp, VK_PRIOR},  {TCursorKey::PageDown, VK_NEXT}, {TCursorKey::Insert, VK_INSERT},
        {TCursorKey::Delete, VK_DELETE},
    };
    ::Key(Form, Codes.at(Key), 0);
}

void SetCursorPos(int X, int Y) { galdrix_test_pointer(X, Y); }

// Every window of the page stands above the game's page alike; what the
// desktop calls ownership, the page has none of.
bool WindowOwnedBy(TForm& Form, TForm& Owner)
{
    return PeerOf(Form) && PeerOf(Owner) && PeerOf(Form)->Id() && PeerOf(Owner)->Id();
}

std::unique_ptr<TBitmap> GrabWindow(TForm& Form)
{
    auto Result = std::make_unique<TBitmap>(Form.Width(), Form.Height());
    Form.SettleSizes();
    TSurface& Surface = Result->Surface();
    if (TWebPeer* Peer = PeerOf(Form); Peer && Surface.Realize()) {
        std::vector<std::uint32_t> Bits;
        Peer->Compose(Bits, Surface.DeviceWidth(), Surface.DeviceHeight());
        std::copy(Bits.begin(), Bits.end(), Surface.Bits());
    }
    return Result;
}

struct TFrameCounter::TImpl {
    TWebPeer* Peer = nullptr;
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

TFrameCounter::~TFrameCounter() = default;

int TFrameCounter::Frames() const { return FImpl->Peer && *FImpl->Alive ? FImpl->Peer->Frames - FImpl->Start : 0; }

bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs)
{
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() >= End)
            return false;
        Web::PumpFor(5);
    }
    return true;
}

TModalInfo ActiveModal()
{
    TModalInfo Info;
    char Text[1024] = {};
    if (galdrix_test_box(Text, sizeof Text)) {
        Info.Open = true;
        Info.Caption = Application->Title();
        Info.Text = Text;
        Info.Buttons = 1;
        return Info;
    }
    for (TWebPeer* Peer : TWebPeer::Windows()) {
        if (Peer->Modal && Peer->Control().Visible()) {
            Info.Open = true;
            Info.Caption = Peer->Control().Caption();
        }
    }
    return Info;
}

void CloseActiveModal()
{
    if (galdrix_test_box(nullptr, 0)) {
        galdrix_box_close();
        return;
    }
    for (TWebPeer* Peer : TWebPeer::Windows()) {
        if (Peer->Modal && Peer->Control().Visible()) {
            Peer->Close();
            return;
        }
    }
}

std::string GlyphsDifferBecause()
{
    return "the browser's canvas draws the text, and under node, which has none, a block of ink a character "
           "stands in for each glyph";
}
