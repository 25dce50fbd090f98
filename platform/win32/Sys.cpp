// The system calls of the Win32 backend, behind Sys.h's plain types: the
// one source that includes <windows.h>, and no header of the toolkit.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <io.h>
#include <map>
#include <memory>
#include <vector>

#include "Sys.h"

namespace {

const wchar_t ClassName[] = L"Galdrix";

std::wstring Wide(const std::string& Utf8)
{
    if (Utf8.empty())
        return {};
    const int N = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
    std::wstring Result(static_cast<std::size_t>(std::max(N, 0)), L'\0');
    if (N > 0)
        MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), Result.data(), N);
    return Result;
}

HWND Win(Sys::Handle H) { return static_cast<HWND>(H); }
HRGN Rgn(Sys::Handle H) { return static_cast<HRGN>(H); }

unsigned KeyShift()
{
    unsigned Shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        Shift |= Sys::ShiftKey;
    if (GetKeyState(VK_MENU) < 0)
        Shift |= Sys::AltKey;
    if (GetKeyState(VK_CONTROL) < 0)
        Shift |= Sys::CtrlKey;
    return Shift;
}

unsigned MouseShift(WPARAM Keys)
{
    unsigned Shift = 0;
    if (Keys & MK_SHIFT)
        Shift |= Sys::ShiftKey;
    if (GetKeyState(VK_MENU) < 0)
        Shift |= Sys::AltKey;
    if (Keys & MK_CONTROL)
        Shift |= Sys::CtrlKey;
    if (Keys & MK_LBUTTON)
        Shift |= Sys::LeftButton;
    if (Keys & MK_RBUTTON)
        Shift |= Sys::RightButton;
    if (Keys & MK_MBUTTON)
        Shift |= Sys::MiddleButton;
    return Shift;
}

DWORD StyleOf(const Sys::TWindowStyle& S)
{
    if (S.Frameless)
        return WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU;
    // A captioned pop-up with an owner is what window managers are told is a
    // dialog (Wine's X11 driver says so), and a dialog is what they activate
    // when it opens over the window it belongs to; an overlapped window
    // that skips the task bar, as an owned one does, they leave inactive,
    // and their own keys (Alt+F4) would not reach it.
    DWORD Style = (S.Dialog ? WS_POPUP : WS_OVERLAPPED) | WS_CAPTION;
    if (S.SystemMenu)
        Style |= WS_SYSMENU;
    if (S.Minimize)
        Style |= WS_MINIMIZEBOX;
    if (S.Maximize && !S.Fixed)
        Style |= WS_MAXIMIZEBOX;
    if (!S.Fixed)
        Style |= WS_THICKFRAME;
    return Style;
}

// A window's own: the sink it reports to and the DIB section it is drawn in.
struct TWindowData {
    Sys::TWindowSink* Sink = nullptr;
    HBITMAP Bitmap = nullptr;
    void* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    bool Tracking = false;

    ~TWindowData() { Drop(); }

    // Let go: the next paint makes them anew.
    void Drop()
    {
        if (Bitmap)
            DeleteObject(Bitmap);
        Bitmap = nullptr;
        Bits = nullptr;
    }

    // The DIB section for a client area of Width x Height; false when it
    // cannot be had.
    bool Fit(int W, int H)
    {
        if (Bitmap && W == Width && H == Height)
            return true;
        Drop();
        Width = W;
        Height = H;
        Bitmap = static_cast<HBITMAP>(Sys::NewPixelBitmap(W, H, Bits));
        return Bitmap != nullptr;
    }
};

// What Windows 10 1607 and 8.1 added for monitors of their own densities,
// looked up where they exist: the program still starts on a system without
// them, where every window has the system's one density.
template <typename TFunction>
TFunction SystemFunction(const wchar_t* Module, const char* Name)
{
    HMODULE Handle = GetModuleHandleW(Module);
    if (!Handle)
        Handle = LoadLibraryW(Module);
    return Handle ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(Handle, Name))) : nullptr;
}

int SystemDpi()
{
    HDC DC = GetDC(nullptr);
    const int Dpi = DC ? GetDeviceCaps(DC, LOGPIXELSX) : 96;
    if (DC)
        ReleaseDC(nullptr, DC);
    return Dpi > 0 ? Dpi : 96;
}

int DpiOf(HMONITOR Monitor)
{
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto Get = SystemFunction<TGetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    UINT X = 0;
    UINT Y = 0;
    // MDT_EFFECTIVE_DPI
    if (Monitor && Get && SUCCEEDED(Get(Monitor, 0, &X, &Y)) && X > 0)
        return static_cast<int>(X);
    return SystemDpi();
}

void AdjustForDpi(RECT& Rect, DWORD Style, int Dpi)
{
    using TAdjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto Adjust = SystemFunction<TAdjust>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!Adjust || !Adjust(&Rect, Style, FALSE, 0, static_cast<UINT>(Dpi)))
        AdjustWindowRectEx(&Rect, Style, FALSE, 0);
}

// The system hands pointers and handles over as integers, here and below.
TWindowData* DataOf(HWND Window)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<TWindowData*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

void Paint(HWND Window, TWindowData& Data)
{
    PAINTSTRUCT PS;
    HDC DC = BeginPaint(Window, &PS);
    RECT Client;
    GetClientRect(Window, &Client);
    const int W = Client.right - Client.left;
    const int H = Client.bottom - Client.top;
    if (W > 0 && H > 0) {
        if (!Data.Fit(W, H)) {
            EndPaint(Window, &PS);
            Data.Sink->NoMemory(W, H);
            return;
        }
        GdiFlush();
        Data.Sink->Paint(static_cast<std::uint32_t*>(Data.Bits), W, H);
        HDC Memory = CreateCompatibleDC(DC);
        HGDIOBJ Old = SelectObject(Memory, Data.Bitmap);
        BitBlt(DC, 0, 0, W, H, Memory, 0, 0, SRCCOPY);
        SelectObject(Memory, Old);
        DeleteDC(Memory);
    }
    EndPaint(Window, &PS);
}

int InputHolds = 0;

// What the player types and clicks into the client area. The system's own
// keys (Alt+F4) and the title strip are not the program's to hold.
bool PlayerInput(UINT Message)
{
    return Message == WM_KEYDOWN || Message == WM_KEYUP || Message == WM_CHAR ||
           (Message >= WM_MOUSEFIRST && Message <= WM_MOUSELAST);
}

void MouseMessage(HWND Window, TWindowData& Data, Sys::TMouse Kind, int Button, WPARAM W, LPARAM L)
{
    if (Kind == Sys::TMouse::Down)
        SetCapture(Window);
    if (!Data.Tracking) {
        TRACKMOUSEEVENT Track{sizeof(Track), TME_LEAVE, Window, 0};
        Data.Tracking = TrackMouseEvent(&Track) != FALSE;
    }
    Data.Sink->Mouse(Kind, Button, GET_X_LPARAM(L), GET_Y_LPARAM(L), MouseShift(W));
    if (Kind == Sys::TMouse::Up && !(W & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == Window)
        ReleaseCapture();
}

// A key and what it types reach the peer as one press: TranslateMessage
// posted the characters before this key was dispatched, so they wait at the
// front of the queue, carrying the key's scan code.
void KeyDown(HWND Window, TWindowData& Data, WPARAM W, LPARAM L)
{
    const unsigned Scan = (static_cast<unsigned>(L) >> 16) & 0xFFu;
    const bool Extended = (L & (1 << 24)) != 0;
    std::vector<unsigned> Typed;
    MSG Pending;
    while (PeekMessageW(&Pending, Window, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
           ((static_cast<unsigned>(Pending.lParam) >> 16) & 0xFFu) == Scan &&
           PeekMessageW(&Pending, Window, WM_CHAR, WM_CHAR, PM_REMOVE))
        Typed.push_back(static_cast<unsigned>(Pending.wParam));
    // Scan codes 2 to 11 are the number row's keys 1 to 0 on every layout.
    const int Place = !Extended && Scan >= 0x02 && Scan <= 0x0B ? static_cast<int>(Scan) - 1 : 0;
    Data.Sink->Key(static_cast<unsigned>(W), KeyShift(), Typed, Place);
}

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (Message == WM_NCCREATE) {
        auto* Create = reinterpret_cast<CREATESTRUCTW*>(L);  // NOLINT(performance-no-int-to-ptr)
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
    }
    TWindowData* Data = DataOf(Window);
    if (!Data || !Data->Sink)
        return DefWindowProcW(Window, Message, W, L);
    if (InputHolds > 0 && PlayerInput(Message))
        return 0;
    switch (Message) {
    case WM_PAINT: Paint(Window, *Data); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: MouseMessage(Window, *Data, Sys::TMouse::Down, 0, W, L); return 0;
    case WM_RBUTTONDOWN: MouseMessage(Window, *Data, Sys::TMouse::Down, 1, W, L); return 0;
    case WM_MBUTTONDOWN: MouseMessage(Window, *Data, Sys::TMouse::Down, 2, W, L); return 0;
    case WM_LBUTTONUP: MouseMessage(Window, *Data, Sys::TMouse::Up, 0, W, L); return 0;
    case WM_RBUTTONUP: MouseMessage(Window, *Data, Sys::TMouse::Up, 1, W, L); return 0;
    case WM_MBUTTONUP: MouseMessage(Window, *Data, Sys::TMouse::Up, 2, W, L); return 0;
    case WM_MOUSEMOVE: MouseMessage(Window, *Data, Sys::TMouse::Move, -1, W, L); return 0;
    case WM_MOUSELEAVE:
        Data->Tracking = false;
        Data->Sink->MouseLeft();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(L) != Window)  // NOLINT(performance-no-int-to-ptr)
            Data->Sink->CaptureLost();
        return 0;
    case WM_KEYDOWN: KeyDown(Window, *Data, W, L); return 0;
    case WM_CHAR: Data->Sink->Char(static_cast<unsigned>(W)); return 0;
    case WM_CLOSE: Data->Sink->CloseRequested(); return 0;
    case WM_MOVE: {
        RECT R;
        GetWindowRect(Window, &R);
        Data->Sink->Moved(R.left, R.top);
        return 0;
    }
    case WM_NCHITTEST: {
        const LRESULT Hit = DefWindowProcW(Window, Message, W, L);
        return Hit == HTCLIENT && Data->Sink->IsCaption() ? HTCAPTION : Hit;
    }
    case WM_GETDPISCALEDSIZE: {
        // Asked before a move to a monitor of another density, so that the
        // place suggested next keeps the pointer where it held the window.
        int Width = 0;
        int Height = 0;
        Data->Sink->SizeAt(LOWORD(W), Width, Height);
        RECT R{0, 0, Width, Height};
        AdjustForDpi(R, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE)), LOWORD(W));
        auto* Size = reinterpret_cast<SIZE*>(L);  // NOLINT(performance-no-int-to-ptr)
        Size->cx = R.right - R.left;
        Size->cy = R.bottom - R.top;
        return TRUE;
    }
    case WM_DPICHANGED: {
        // The window keeps its own size in logical pixels, whatever size the
        // system suggests; only the suggested place is taken.
        const auto* Suggested = reinterpret_cast<const RECT*>(L);  // NOLINT(performance-no-int-to-ptr)
        Data->Drop();
        Data->Sink->DpiChanged(LOWORD(W), Suggested->left, Suggested->top);
        return 0;
    }
    case WM_NCDESTROY: {
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        delete Data;
        return DefWindowProcW(Window, Message, W, L);
    }
    default: return DefWindowProcW(Window, Message, W, L);
    }
}

std::map<UINT_PTR, std::function<void()>>& Timers()
{
    static std::map<UINT_PTR, std::function<void()>> Map;
    return Map;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR Id, DWORD)
{
    auto& Map = Timers();
    const auto It = Map.find(Id);
    if (It == Map.end())
        return;
    // The tick may stop or restart its own timer: call a copy.
    const std::function<void()> Tick = It->second;
    Tick();
}

HDC MeasuringDC()
{
    static HDC DC = CreateCompatibleDC(nullptr);
    return DC;
}

HFONT NewFont(const std::wstring& Name, int Height, int Weight)
{
    LOGFONTW Log{};
    Log.lfHeight = Height;
    Log.lfWeight = Weight;
    Log.lfCharSet = DEFAULT_CHARSET;
    Log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    Log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    // Grey levels only: the coverage becomes the text's alpha, which
    // sub-pixel colours would not survive.
    Log.lfQuality = ANTIALIASED_QUALITY;
    const std::wstring Short = Name.substr(0, LF_FACESIZE - 1);
    std::copy(Short.begin(), Short.end(), Log.lfFaceName);
    return CreateFontIndirectW(&Log);
}

// White on black into a DIB of its own, the text at X = 0 and, overstruck,
// again at X = 1: any channel of a pixel is how much the text covers it.
void Render(HFONT Font, bool Overstrike, const std::wstring& Text, int Width, int Height,
            std::vector<std::uint8_t>& Coverage)
{
    Coverage.assign(static_cast<std::size_t>(std::max(Width, 0)) * static_cast<std::size_t>(std::max(Height, 0)), 0);
    if (Width <= 0 || Height <= 0)
        return;
    void* Bits = nullptr;
    HBITMAP Bitmap = static_cast<HBITMAP>(Sys::NewPixelBitmap(Width, Height, Bits));
    if (!Bitmap)
        return;
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ OldBitmap = SelectObject(DC, Bitmap);
    HGDIOBJ OldFont = SelectObject(DC, Font);
    RECT All{0, 0, Width, Height};
    FillRect(DC, &All, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, RGB(255, 255, 255));
    for (int X = 0; X <= (Overstrike ? 1 : 0); ++X)
        TextOutW(DC, X, 0, Text.c_str(), static_cast<int>(Text.size()));
    GdiFlush();
    const auto* Pixels = static_cast<const std::uint32_t*>(Bits);
    for (std::size_t I = 0; I < Coverage.size(); ++I)
        Coverage[I] = static_cast<std::uint8_t>((Pixels[I] >> 8) & 0xFF);
    SelectObject(DC, OldFont);
    SelectObject(DC, OldBitmap);
    DeleteDC(DC);
    DeleteObject(Bitmap);
}

// All the ink a sample of lower and upper case leaves in Font.
long Ink(HFONT Font)
{
    static const std::wstring Sample = L"HOlmnaegx";
    HDC DC = MeasuringDC();
    HGDIOBJ Old = SelectObject(DC, Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    SIZE Size{0, 0};
    GetTextExtentPoint32W(DC, Sample.c_str(), static_cast<int>(Sample.size()), &Size);
    SelectObject(DC, Old);
    std::vector<std::uint8_t> Coverage;
    Render(Font, false, Sample, Size.cx + Metrics.tmOverhang + 2, Metrics.tmHeight, Coverage);
    long Sum = 0;
    for (const std::uint8_t C : Coverage)
        Sum += C;
    return Sum;
}

std::wstring RealisedName(HDC DC)
{
    wchar_t Name[LF_FACESIZE]{};
    GetTextFaceW(DC, LF_FACESIZE, Name);
    return Name;
}

bool Scalable(const TEXTMETRICW& Metrics) { return (Metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0; }

int CALLBACK AddRasterCell(const LOGFONTW*, const TEXTMETRICW* Metrics, DWORD Type, LPARAM Cells)
{
    if (Type & RASTER_FONTTYPE)
        reinterpret_cast<std::vector<LONG>*>(Cells)->push_back(Metrics->tmHeight);  // NOLINT(performance-no-int-to-ptr)
    return 1;
}

// Whether the font selected in DC draws Height (negative: the characters'
// height, positive: the cell's) as it is. Outline faces draw any height. A
// raster face draws only its own cells; asked for another, the system gives
// a cell of a wrong height or one of its own scaled up, whose pixels the
// system may not scale with it (Wine spreads the unscaled letters over the
// scaled advances), and so is refused too.
bool DrawsAsAsked(HDC DC, int Height)
{
    TEXTMETRICW Metrics{};
    if (!GetTextMetricsW(DC, &Metrics))
        return false;
    if (Scalable(Metrics) || Height == 0)
        return true;
    const LONG Got = Height < 0 ? Metrics.tmHeight - Metrics.tmInternalLeading : Metrics.tmHeight;
    if (Got != std::abs(Height))
        return false;
    LOGFONTW Face{};
    Face.lfCharSet = DEFAULT_CHARSET;
    const std::wstring Name = RealisedName(DC).substr(0, LF_FACESIZE - 1);
    std::copy(Name.begin(), Name.end(), Face.lfFaceName);
    std::vector<LONG> Cells;
    EnumFontFamiliesExW(DC, &Face, AddRasterCell, reinterpret_cast<LPARAM>(&Cells), 0);
    return std::find(Cells.begin(), Cells.end(), Metrics.tmHeight) != Cells.end();
}

// A font as the system realised it, and whether its bold is drawn here by
// overstriking, as GDI does for the faces that have no bold of their own.
struct TRealisedFont {
    HFONT Font = nullptr;
    bool Overstrike = false;
};

// Faces that stand in for a stored face that cannot be drawn at the height
// asked (the bitmap faces "MS Sans Serif" and "System" at any height but
// their few own): outline faces as narrow as those, in every Windows since
// 2000. "Microsoft Sans Serif" is the outline twin of "MS Sans Serif", with
// its widths; Wine has no face of that name and maps it to a metric twin of
// Arial when the host has one (Liberation Sans, as the Linux build draws "MS
// Sans Serif"). Tahoma comes with Wine itself, so one stays where the host
// has no fonts at all.
constexpr std::array<const wchar_t*, 2> StandIns{L"Microsoft Sans Serif", L"Tahoma"};

// Fonts by face, kept for the program's life: the game uses a handful. One
// and the same font measures and draws each text.
const TRealisedFont& FontOf(const Sys::TFace& Face)
{
    static std::map<std::tuple<std::string, int, bool>, TRealisedFont> Fonts;
    const auto Key = std::make_tuple(Face.Name, Face.Height, Face.Bold);
    if (const auto It = Fonts.find(Key); It != Fonts.end())
        return It->second;
    const int Weight = Face.Bold ? FW_BOLD : FW_NORMAL;
    HDC DC = MeasuringDC();
    HFONT Font = NewFont(Wide(Face.Name), Face.Height, Weight);
    HGDIOBJ Old = SelectObject(DC, Font);
    if (!DrawsAsAsked(DC, Face.Height)) {
        for (const wchar_t* Name : StandIns) {
            HFONT StandIn = NewFont(Name, Face.Height, Weight);
            SelectObject(DC, StandIn);
            TEXTMETRICW Metrics{};
            if (StandIn && GetTextMetricsW(DC, &Metrics) && Scalable(Metrics)) {
                DeleteObject(Font);
                Font = StandIn;
                break;
            }
            SelectObject(DC, Font);
            DeleteObject(StandIn);
        }
    }
    SelectObject(DC, Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    const std::wstring Realised = RealisedName(DC);
    SelectObject(DC, Old);
    bool Overstrike = false;
    if (Face.Bold && Metrics.tmWeight < FW_BOLD) {
        Overstrike = true;
    } else if (Face.Bold) {
        // The system's word on the weight is not enough: a face may say bold
        // and draw the regular strokes at bold advances (Wine's Tahoma). A
        // face that is bold only ("System") is bold as it is.
        HFONT Regular = NewFont(Realised, Face.Height, FW_NORMAL);
        SelectObject(DC, Regular);
        TEXTMETRICW Plain{};
        GetTextMetricsW(DC, &Plain);
        SelectObject(DC, Old);
        Overstrike = Plain.tmWeight < FW_BOLD && Ink(Font) * 10 < Ink(Regular) * 11;
        DeleteObject(Regular);
    }
    return Fonts.emplace(Key, TRealisedFont{Font, Overstrike}).first->second;
}

}  // namespace

namespace Sys {

namespace {

bool IsStarted = false;

}  // namespace

bool Started() { return IsStarted; }

void Start()
{
    if (IsStarted)
        return;
    IsStarted = true;
    // The manifest asks for per-monitor awareness; a program started without
    // it (a test) asks here, where the system offers it.
    using TSetContext = BOOL(WINAPI*)(HANDLE);
    if (HMODULE User = GetModuleHandleW(L"user32.dll")) {
        if (auto Set = reinterpret_cast<TSetContext>(
                reinterpret_cast<void*>(GetProcAddress(User, "SetProcessDpiAwarenessContext"))))
            // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
            Set(reinterpret_cast<HANDLE>(-4));  // NOLINT(performance-no-int-to-ptr)
    }
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.hIcon = LoadIconW(Class.hInstance, MAKEINTRESOURCEW(1));
    Class.lpszClassName = ClassName;
    RegisterClassExW(&Class);
}

int ScreenDpi()
{
    int Densest = 0;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR Monitor, HDC, RECT*, LPARAM Result) -> BOOL {
            int& Most = *reinterpret_cast<int*>(Result);  // NOLINT(performance-no-int-to-ptr)
            Most = std::max(Most, DpiOf(Monitor));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Densest));
    return Densest > 0 ? Densest : SystemDpi();
}

int WindowDpi(Handle Window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto Get = SystemFunction<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    if (const UINT Dpi = Get ? Get(Win(Window)) : 0; Dpi > 0)
        return static_cast<int>(Dpi);
    return DpiOf(MonitorFromWindow(Win(Window), MONITOR_DEFAULTTONEAREST));
}

int MonitorDpi(Handle Window)
{
    if (Window)
        return DpiOf(MonitorFromWindow(Win(Window), MONITOR_DEFAULTTONEAREST));
    POINT P{0, 0};
    GetCursorPos(&P);
    return DpiOf(MonitorFromPoint(P, MONITOR_DEFAULTTOPRIMARY));
}

Handle RoundRectRegion(int X1, int Y1, int X2, int Y2, int W, int H)
{
    return CreateRoundRectRgn(X1, Y1, X2, Y2, W, H);
}

Handle RectRegion(int Left, int Top, int Right, int Bottom) { return CreateRectRgn(Left, Top, Right, Bottom); }

Handle CopyRegion(Handle Region)
{
    HRGN Copy = CreateRectRgn(0, 0, 0, 0);
    if (Region)
        ::CombineRgn(Copy, Rgn(Region), nullptr, RGN_COPY);
    return Copy;
}

Handle ScaledRegion(Handle Region, int Dpi)
{
    if (Dpi == 96)
        return CopyRegion(Region);
    const DWORD Size = GetRegionData(Rgn(Region), 0, nullptr);
    std::vector<char> Buffer(Size);
    auto* Data = reinterpret_cast<RGNDATA*>(Buffer.data());
    if (!Size || !GetRegionData(Rgn(Region), Size, Data))
        return CopyRegion(Region);
    // The bands keep their order; below 96 dots per inch a row or a column
    // can vanish, and its rectangles with it.
    auto* Rects = reinterpret_cast<RECT*>(Data->Buffer);
    DWORD Kept = 0;
    for (DWORD I = 0; I < Data->rdh.nCount; ++I) {
        const RECT R{Physical(Rects[I].left, Dpi), Physical(Rects[I].top, Dpi), Physical(Rects[I].right, Dpi),
                     Physical(Rects[I].bottom, Dpi)};
        if (R.left < R.right && R.top < R.bottom)
            Rects[Kept++] = R;
    }
    Data->rdh.nCount = Kept;
    Data->rdh.nRgnSize = Kept * sizeof(RECT);
    RECT& Bound = Data->rdh.rcBound;
    Bound = {Physical(Bound.left, Dpi), Physical(Bound.top, Dpi), Physical(Bound.right, Dpi),
             Physical(Bound.bottom, Dpi)};
    return ExtCreateRegion(nullptr, static_cast<DWORD>(sizeof(RGNDATAHEADER) + Kept * sizeof(RECT)), Data);
}

void DeleteRegion(Handle Region)
{
    if (Region)
        DeleteObject(Rgn(Region));
}

Handle NewPixelBitmap(int Width, int Height, void*& Bits)
{
    Bits = nullptr;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;  // top row first
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    HBITMAP Bitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (Bitmap && !Bits) {
        DeleteObject(Bitmap);
        Bitmap = nullptr;
    }
    if (!Bitmap)
        Bits = nullptr;
    return Bitmap;
}

void FreePixelBitmap(Handle Bitmap)
{
    if (Bitmap)
        DeleteObject(static_cast<HBITMAP>(Bitmap));
}

int CombineRegions(Handle Dest, Handle A, Handle B, int Mode) { return ::CombineRgn(Rgn(Dest), Rgn(A), Rgn(B), Mode); }

bool RegionContains(Handle Region, int X, int Y) { return PtInRegion(Rgn(Region), X, Y) != FALSE; }

bool RegionEmpty(Handle Region)
{
    RECT Box;
    return GetRgnBox(Rgn(Region), &Box) == NULLREGION;
}

Handle NewWindow(TWindowSink& Sink, const TWindowStyle& Style, Handle Owner, const std::string& Title)
{
    Start();
    auto* Data = new TWindowData;
    Data->Sink = &Sink;
    HWND Window = CreateWindowExW(0, ClassName, Wide(Title).c_str(), StyleOf(Style), CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, Win(Owner), nullptr, GetModuleHandleW(nullptr), Data);
    if (!Window)
        delete Data;
    return Window;
}

void FreeWindow(Handle Window)
{
    if (Window && ::IsWindow(Win(Window))) {
        if (TWindowData* Data = DataOf(Win(Window)))
            Data->Sink = nullptr;
        ::DestroyWindow(Win(Window));
    }
}

void SetStyle(Handle Window, const TWindowStyle& Style)
{
    const LONG_PTR Old = GetWindowLongPtrW(Win(Window), GWL_STYLE);
    const LONG_PTR New = (Old & WS_VISIBLE) | StyleOf(Style);
    if (New == Old)
        return;
    SetWindowLongPtrW(Win(Window), GWL_STYLE, New);
    SetWindowPos(Win(Window), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetOwner(Handle Window, Handle Owner)
{
    SetWindowLongPtrW(Win(Window), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Owner));
}

void SetTitle(Handle Window, const std::string& Title) { SetWindowTextW(Win(Window), Wide(Title).c_str()); }

void FrameSize(const TWindowStyle& Style, int Width, int Height, int Dpi, int& FrameWidth, int& FrameHeight)
{
    RECT R{0, 0, Width, Height};
    AdjustForDpi(R, StyleOf(Style), Dpi);
    FrameWidth = R.right - R.left;
    FrameHeight = R.bottom - R.top;
}

void PlaceWindow(Handle Window, int X, int Y, int Width, int Height, int Dpi)
{
    const DWORD Style = static_cast<DWORD>(GetWindowLongPtrW(Win(Window), GWL_STYLE));
    RECT R{0, 0, Width, Height};
    AdjustForDpi(R, Style, Dpi);
    SetWindowPos(Win(Window), nullptr, X, Y, R.right - R.left, R.bottom - R.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FramePlace(Handle Window, int& Left, int& Top)
{
    RECT R{};
    GetWindowRect(Win(Window), &R);
    Left = R.left;
    Top = R.top;
}

void ClientPlace(Handle Window, int& Left, int& Top)
{
    POINT P{0, 0};
    ClientToScreen(Win(Window), &P);
    Left = P.x;
    Top = P.y;
}

void Show(Handle Window, TShow How)
{
    static constexpr int Commands[] = {SW_HIDE, SW_SHOW, SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE};
    ::ShowWindow(Win(Window), Commands[static_cast<int>(How)]);
}

bool IsVisible(Handle Window) { return IsWindowVisible(Win(Window)) != FALSE; }
bool Minimised(Handle Window) { return IsIconic(Win(Window)) != FALSE; }
bool Maximised(Handle Window) { return IsZoomed(Win(Window)) != FALSE; }

void SetShape(Handle Window, Handle Region, bool Redraw)
{
    // The system owns the region from here on.
    SetWindowRgn(Win(Window), Rgn(Region), Redraw ? TRUE : FALSE);
}

void Invalidate(Handle Window) { InvalidateRect(Win(Window), nullptr, FALSE); }

void Activate(Handle Window)
{
    SetForegroundWindow(Win(Window));
    SetActiveWindow(Win(Window));
    SetFocus(Win(Window));
}

void Enable(Handle Window, bool Enabled) { ::EnableWindow(Win(Window), Enabled ? TRUE : FALSE); }
bool IsEnabled(Handle Window) { return IsWindowEnabled(Win(Window)) != FALSE; }
bool Exists(Handle Window) { return Window && ::IsWindow(Win(Window)); }
void SendClose(Handle Window) { SendMessageW(Win(Window), WM_CLOSE, 0, 0); }

void WorkArea(Handle Window, int& Left, int& Top, int& Right, int& Bottom)
{
    HMONITOR Monitor = nullptr;
    if (Window) {
        Monitor = MonitorFromWindow(Win(Window), MONITOR_DEFAULTTONEAREST);
    } else {
        POINT P{0, 0};
        GetCursorPos(&P);
        Monitor = MonitorFromPoint(P, MONITOR_DEFAULTTOPRIMARY);
    }
    MONITORINFO Info{};
    Info.cbSize = sizeof(Info);
    RECT Area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (Monitor && GetMonitorInfoW(Monitor, &Info))
        Area = Info.rcWork;
    Left = Area.left;
    Top = Area.top;
    Right = Area.right;
    Bottom = Area.bottom;
}

bool SameMonitor(Handle A, Handle B)
{
    return MonitorFromWindow(Win(A), MONITOR_DEFAULTTONEAREST) == MonitorFromWindow(Win(B), MONITOR_DEFAULTTONEAREST);
}

bool CursorPos(int& X, int& Y)
{
    POINT P;
    if (!GetCursorPos(&P))
        return false;
    X = P.x;
    Y = P.y;
    return true;
}

bool PumpOne()
{
    MSG Msg;
    if (GetMessageW(&Msg, nullptr, 0, 0) <= 0)
        return false;
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
    return true;
}

void HoldInput() { ++InputHolds; }

void ReleaseInput() { --InputHolds; }

bool PumpFor(int Milliseconds)
{
    const ULONGLONG End = GetTickCount64() + static_cast<ULONGLONG>(std::max(Milliseconds, 0));
    for (;;) {
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            if (Msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(Msg.wParam));
                return false;
            }
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
        }
        const ULONGLONG Now = GetTickCount64();
        if (Now >= End)
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(End - Now), QS_ALLINPUT);
    }
}

void PostQuit() { PostQuitMessage(0); }

std::uintptr_t StartTimer(int Milliseconds, std::function<void()> Tick)
{
    const UINT_PTR Id = SetTimer(nullptr, 0, static_cast<UINT>(std::max(Milliseconds, USER_TIMER_MINIMUM)), TimerProc);
    if (Id)
        Timers()[Id] = std::move(Tick);
    return Id;
}

void StopTimer(std::uintptr_t Id)
{
    if (!Id)
        return;
    KillTimer(nullptr, Id);
    Timers().erase(Id);
}

void TextSize(const TFace& Face, const std::string& Utf8, int& Width, int& Height)
{
    const TRealisedFont& Font = FontOf(Face);
    HDC DC = MeasuringDC();
    HGDIOBJ Old = SelectObject(DC, Font.Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    const std::wstring Text = Wide(Utf8);
    SIZE Size{0, 0};
    if (!Text.empty())
        GetTextExtentPoint32W(DC, Text.c_str(), static_cast<int>(Text.size()), &Size);
    SelectObject(DC, Old);
    // Overstruck, the last glyph reaches one pixel further.
    Width = Size.cx + (Font.Overstrike && Size.cx > 0 ? 1 : 0);
    Height = Metrics.tmHeight;
}

void TextCoverage(const TFace& Face, const std::string& Utf8, std::vector<std::uint8_t>& Coverage, int& Width,
                  int& Height)
{
    TextSize(Face, Utf8, Width, Height);
    const TRealisedFont& Font = FontOf(Face);
    Render(Font.Font, Font.Overstrike, Wide(Utf8), Width, Height, Coverage);
}

void Box(Handle Owner, const std::string& Text, const std::string& Title, bool IsError)
{
    MessageBoxW(Win(Owner), Wide(Text).c_str(), Wide(Title).c_str(), MB_OK | (IsError ? MB_ICONERROR : 0));
}

int OpenStandardStreams()
{
    int Missing = 0;
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (_get_osfhandle(Fd) < 0)
            Missing |= 1 << Fd;
    }
    if (!Missing)
        return 0;
    // Started from a console (cmd, PowerShell, galdrix.com): what is printed
    // goes there. Refused when the system has attached one already (Wine
    // does for a console program's child), which serves as well.
    const bool Console = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE || GetLastError() == ERROR_ACCESS_DENIED;
    FILE* Ignored = nullptr;
    if (Missing & 1)
        freopen_s(&Ignored, Console ? "CONIN$" : "NUL", "r", stdin);
    if (Missing & 2)
        freopen_s(&Ignored, Console ? "CONOUT$" : "NUL", "w", stdout);
    if (Missing & 4)
        freopen_s(&Ignored, Console ? "CONOUT$" : "NUL", "w", stderr);
    return Console ? 0 : Missing;
}

namespace {

// What follows the program's own name on a command line, as Windows splits
// it: a quoted name ends at the next quote, a bare one at a blank.
const wchar_t* ArgumentsOf(const wchar_t* Line)
{
    if (*Line == L'"') {
        for (++Line; *Line && *Line != L'"'; ++Line) {}
        if (*Line)
            ++Line;
    } else {
        for (; *Line && *Line != L' ' && *Line != L'\t'; ++Line) {}
    }
    while (*Line == L' ' || *Line == L'\t')
        ++Line;
    return Line;
}

std::wstring OwnPath()
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD N = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (N == 0)
            return {};
        if (N < Path.size()) {
            Path.resize(N);
            return Path;
        }
        Path.resize(Path.size() * 2);
    }
}

}  // namespace

int RunGameFromConsole()
{
    std::wstring Program = OwnPath();
    const std::size_t Dot = Program.find_last_of(L'.');
    const std::size_t Slash = Program.find_last_of(L"\\/");
    if (Dot == std::wstring::npos || (Slash != std::wstring::npos && Dot < Slash))
        Program += L".exe";
    else
        Program.replace(Dot, std::wstring::npos, L".exe");
    // The arguments go on as they were typed: the game splits them as it
    // would have.
    const wchar_t* Arguments = ArgumentsOf(GetCommandLineW());
    std::wstring Line = L"\"" + Program + L"\"";
    if (*Arguments)
        Line += std::wstring(L" ") + Arguments;

    // The game, a GUI program, gets no standard streams unless handed them.
    // Before Windows 8 a console's handle means nothing to a process that is
    // not attached to it: the game finds that stream missing and takes it
    // from this console (OpenStandardStreams).
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    Start.dwFlags = STARTF_USESTDHANDLES;
    const DWORD Ids[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE* Slots[] = {&Start.hStdInput, &Start.hStdOutput, &Start.hStdError};
    for (int I = 0; I < 3; ++I) {
        const HANDLE Handle = GetStdHandle(Ids[I]);
        if (Handle && Handle != INVALID_HANDLE_VALUE)
            DuplicateHandle(GetCurrentProcess(), Handle, GetCurrentProcess(), Slots[I], 0, TRUE, DUPLICATE_SAME_ACCESS);
    }
    PROCESS_INFORMATION Game{};
    const bool Started = CreateProcessW(Program.c_str(), Line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &Start, &Game) != FALSE;
    const DWORD Error = GetLastError();
    for (HANDLE* Slot : Slots) {
        if (*Slot)
            CloseHandle(*Slot);
    }
    if (!Started) {
        const std::size_t Name = Slash == std::wstring::npos ? 0 : Slash + 1;
        std::string Utf8(Program.size() * 3, '\0');
        const int N = WideCharToMultiByte(CP_UTF8, 0, Program.c_str() + Name, static_cast<int>(Program.size() - Name),
                                          Utf8.data(), static_cast<int>(Utf8.size()), nullptr, nullptr);
        Utf8.resize(static_cast<std::size_t>(std::max(N, 0)));
        std::fprintf(stderr, "galdrix: cannot start %s (Windows error %lu)\n", Utf8.c_str(),
                     static_cast<unsigned long>(Error));
        return 1;
    }
    CloseHandle(Game.hThread);
    WaitForSingleObject(Game.hProcess, INFINITE);
    DWORD Status = 1;
    GetExitCodeProcess(Game.hProcess, &Status);
    CloseHandle(Game.hProcess);
    return static_cast<int>(Status);
}

}  // namespace Sys
