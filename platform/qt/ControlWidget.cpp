#include "ControlWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "ControlImpl.h"
#include "Keyboard.h"
#include "QtSurface.h"

namespace {

// The toolkit may speak from any of its threads.
std::mutex HeldMutex;
std::string HeldWords;
// While a widget's painter begins: the toolkit's words about it, on the
// thread that paints, wait for whether it could. Not thread_local: that
// would make the program need the dynamic loader's TLS lookup; painting
// happens on the application's thread only, which is checked instead.
std::atomic<bool> PainterBeginning{false};

bool OnPaintingThread()
{
    const QCoreApplication* App = QCoreApplication::instance();
    return App && QThread::currentThread() == App->thread();
}

void SayHeldWords()
{
    const std::lock_guard Lock(HeldMutex);
    if (HeldWords.empty())
        return;
    std::fflush(stderr);
    std::fputs(HeldWords.c_str(), stderr);
    std::fflush(stderr);
    HeldWords.clear();
}

TMouseButton ToButton(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

TShiftState ToShift(Qt::KeyboardModifiers Mods)
{
    TShiftState Shift = 0;
    if (Mods & Qt::ShiftModifier)
        Shift |= ssShift;
    if (Mods & Qt::AltModifier)
        Shift |= ssAlt;
    if (Mods & Qt::ControlModifier)
        Shift |= ssCtrl;
    return Shift;
}

TShiftState ToShift(const QMouseEvent& Event)
{
    TShiftState Shift = ToShift(Event.modifiers());
    const auto Buttons = Event.buttons();
    if (Buttons & Qt::LeftButton)
        Shift |= ssLeft;
    if (Buttons & Qt::RightButton)
        Shift |= ssRight;
    if (Buttons & Qt::MiddleButton)
        Shift |= ssMiddle;
    return Shift;
}

// The virtual-key code of a key, 0 for keys that have none here. The
// keypad's keys carry the keypad modifier: with Num Lock off they arrive as
// the navigation keys (and the middle one as Clear), without a character.
Word VirtualKey(const QKeyEvent& Event)
{
    const int Key = Event.key();
    const bool Keypad = Event.modifiers() & Qt::KeypadModifier;
    if (Keypad) {
        if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
            return static_cast<Word>(VK_NUMPAD0 + (Key - Qt::Key_0));
        switch (Key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Clear: return VK_CLEAR;
        default: break;
        }
    }
    if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z))
        return static_cast<Word>(Key);
    switch (Key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

// Qt blends an image or fills an area of a hundred spans or so (a span: a row
// of one piece of the region being painted) on a pool of threads, which it
// starts on first use and keeps; a window this small gains nothing from them.
// A piece of the region and 64 rows at a time, every row comes out the same
// on this thread.
template <typename TDraw>
void InBands(const QRegion& Region, const QRect& Area, TDraw Draw)
{
    constexpr int BandRows = 64;
    for (const QRect& Part : Region) {
        const QRect R = Part & Area;
        for (int Top = R.top(); Top <= R.bottom(); Top += BandRows)
            Draw(QRect(R.left(), Top, R.width(), std::min(BandRows, R.bottom() + 1 - Top)));
    }
}

}  // namespace

TControlWidget::TControlWidget(TControl& Control) : FControl(Control)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
}

void HoldUntilPainted(const std::string& Line)
{
    const std::lock_guard Lock(HeldMutex);
    HeldWords += Line;
}

bool HoldWhilePainterBegins(const std::string& Line)
{
    const bool Hold = PainterBeginning && OnPaintingThread();
    if (Hold)
        HoldUntilPainted(Line);
    return Hold;
}

void TControlWidget::paintEvent(QPaintEvent* Event)
{
    // About to be seen: a paint held back while the control could not be
    // seen happens now, once. This event shows the result; no other is due.
    TControlImpl& Impl = FControl.Impl();
    Impl.InPaintEvent = true;
    Dispatch([this] { FControl.PaintIfPending(); });
    Impl.InPaintEvent = false;
    const TSurface* Surface = Impl.Surface;
    if (!Surface)
        return;
    const bool Uniform = Surface->IsUniform();
    if (Uniform ? PixelAlpha(Surface->UniformColor()) == 0 : !Surface->HasPixels())
        return;
    PainterBeginning = true;
    QPainter Painter(this);
    PainterBeginning = false;
    // A painter that cannot begin has no pixels to paint into: the window's,
    // which the toolkit could not have. The game ends as when a surface's
    // cannot be had, with the one line, before every other control's
    // painter complains in turn and before the toolkit's words on it.
    if (!Painter.isActive()) {
        {
            const std::lock_guard Lock(HeldMutex);
            HeldWords.clear();
        }
        const qreal Ratio = devicePixelRatio();
        ReportOutOfMemory(qRound(window()->width() * Ratio), qRound(window()->height() * Ratio));
        return;
    }
    SayHeldWords();
    // The surface already holds device pixels; should the screen be denser
    // still, every pixel becomes a crisp square rather than a blur.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRegion Clip = ShapeClip();
    if (!Clip.isEmpty())
        Painter.setClipRegion(Clip);
    if (FShapeCuts != !Clip.isEmpty()) {
        FShapeCuts = !Clip.isEmpty();
        FollowOpacity();
    }
    const QRect Area(0, 0, Surface->Width(), Surface->Height());
    if (Uniform) {
        const QColor Colour = QColor::fromRgba(qUnpremultiply(Surface->UniformColor()));
        InBands(Event->region(), Area, [&](const QRect& Band) { Painter.fillRect(Band, Colour); });
        return;
    }
    const QImage Image = ImageToShow(*Surface);
    const qreal Ratio = Image.devicePixelRatio();
    InBands(Event->region(), Area, [&](const QRect& Band) {
        Painter.drawImage(QRectF(Band), Image,
                          QRectF(Band.left() * Ratio, Band.top() * Ratio, Band.width() * Ratio, Band.height() * Ratio));
    });
}

QRegion TControlWidget::ShapeClip() const
{
    // A compositor that cannot cut a window to its shape (Wayland) still
    // shows what lies behind where nothing is drawn; the X server cuts it
    // itself. Only the part of the shape over this control counts, and a
    // control wholly inside it needs no clipping at all.
    static const bool ServerCutsShape = QGuiApplication::platformName() == QLatin1String("xcb");
    if (ServerCutsShape)
        return QRegion();
    if (const QRegion Shape = window()->mask(); !Shape.isEmpty()) {
        const QRect Own(mapTo(window(), QPoint(0, 0)), size());
        if (const QRegion Visible = Shape.intersected(Own); Visible != QRegion(Own))
            return Visible.translated(-Own.topLeft());
    }
    return QRegion();
}

void TControlWidget::FollowShape()
{
    FShapeCuts = !ShapeClip().isEmpty();
    FollowOpacity();
}

void TControlWidget::FollowOpacity()
{
    // A window's own background is the backing store's business. A child
    // whose surface is opaque and as large as itself covers its rectangle,
    // unless the shape cuts it: then Qt need not paint its parent first.
    if (isWindow())
        return;
    const TSurface* Surface = FControl.Impl().Surface;
    const bool Opaque =
        Surface && Surface->IsOpaque() && Surface->Width() == width() && Surface->Height() == height() && !FShapeCuts;
    if (testAttribute(Qt::WA_OpaquePaintEvent) != Opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, Opaque);
}

void TControlWidget::mousePressEvent(QMouseEvent* Event)
{
    FPressed = true;
    const QPoint P = Event->position().toPoint();
    const TMouseButton Button = ToButton(Event->button());
    const TShiftState Shift = ToShift(*Event);
    Dispatch([&] { FControl.MouseDown(Button, Shift, P.x(), P.y()); });
}

void TControlWidget::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint P = Event->position().toPoint();
    const TMouseButton Button = ToButton(Event->button());
    const TShiftState Shift = ToShift(*Event);
    const bool WasPressed = std::exchange(FPressed, false);
    QPointer<TControlWidget> Self(this);
    Dispatch([&] { FControl.MouseUp(Button, Shift, P.x(), P.y()); });
    if (Self && WasPressed && Button == TMouseButton::mbLeft && rect().contains(P) && FControl.Enabled())
        Dispatch([&] { FControl.Click(); });
}

void TControlWidget::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint P = Event->position().toPoint();
    const TShiftState Shift = ToShift(*Event);
    Dispatch([&] { FControl.MouseMove(Shift, P.x(), P.y()); });
}

void TControlWidget::enterEvent(QEnterEvent* Event)
{
    (void)Event;
    Dispatch([&] { FControl.CMMouseEnter(); });
}

void TControlWidget::leaveEvent(QEvent* Event)
{
    (void)Event;
    Dispatch([&] { FControl.CMMouseLeave(); });
}

void TControlWidget::keyPressEvent(QKeyEvent* Event)
{
    if (!FControl.TakesKeys()) {
        QWidget::keyPressEvent(Event);
        return;
    }
    QPointer<TControlWidget> Self(this);
    if (Word Code = VirtualKey(*Event)) {
        const TShiftState Shift = ToShift(Event->modifiers());
        Dispatch([&] { FControl.KeyDown(Code, Shift); });
        if (!Self)
            return;
    }
    // Then the typed characters: the main keyboard's digits and the keypad's
    // (with Num Lock) arrive alike. The number row's keys are X (and evdev
    // plus 8) keycodes 10 to 19 whatever the layout, on Wayland too.
    // AltGr counts as Alt here, as it is Ctrl+Alt on Windows: it picks the
    // key's third character on purpose.
    const quint32 Code = Event->nativeScanCode();
    const int Place = Code >= 10 && Code <= 19 ? static_cast<int>(Code) - 9 : 0;
    TShiftState Held = ToShift(Event->modifiers());
    if (Event->modifiers() & Qt::GroupSwitchModifier)
        Held |= ssAlt;
    const std::string Text = PressedCharacters(Event->text().toLatin1().toStdString(), Place, Held);
    for (char Ch : Text) {
        if (!Self)
            break;
        char Key = Ch;
        Dispatch([&] { FControl.KeyPress(Key); });
    }
}

void TControlWidget::closeEvent(QCloseEvent* Event)
{
    Event->accept();
    Dispatch([this] { FControl.WindowClosed(); });
}

void TControlWidget::moveEvent(QMoveEvent* Event)
{
    QWidget::moveEvent(Event);
    if (isWindow()) {
        // The player moved the window: the form follows without moving it again.
        PeerWindowMoved(FControl, x(), y());
    }
}

TControl* ControlOfWidget(QWidget* Widget)
{
    auto* Ours = dynamic_cast<TControlWidget*>(Widget);
    return Ours ? &Ours->Control() : nullptr;
}
