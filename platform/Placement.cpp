#include "Placement.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The monitor a window belongs to when it lies on none: the one holding most
// of it, else the closest.
QScreen* NearestMonitor(const QRect& Frame)
{
    QScreen* Best = nullptr;
    long long BestCover = -1;
    long long BestDistance = LLONG_MAX;
    for (QScreen* Screen : QGuiApplication::screens()) {
        const QRect Common = Screen->geometry().intersected(Frame);
        const long long Cover = Common.isEmpty() ? 0 : static_cast<long long>(Common.width()) * Common.height();
        const QRect G = Screen->geometry();
        const long long Dx = std::max({G.left() - Frame.right(), Frame.left() - G.right(), 0});
        const long long Dy = std::max({G.top() - Frame.bottom(), Frame.top() - G.bottom(), 0});
        const long long Distance = Dx * Dx + Dy * Dy;
        if (Cover > BestCover || (Cover == BestCover && Distance < BestDistance)) {
            Best = Screen;
            BestCover = Cover;
            BestDistance = Distance;
        }
    }
    return Best;
}

// The least move that brings a window of Size at Corner wholly into Area; too
// large a window keeps its top and left edges there, where its caption is.
QPoint Inside(const QPoint& Corner, const QSize& Size, const QRect& Area)
{
    const auto Along = [](int At, int Length, int First, int Room) {
        return Length >= Room ? First : std::clamp(At, First, First + Room - Length);
    };
    return {Along(Corner.x(), Size.width(), Area.x(), Area.width()),
            Along(Corner.y(), Size.height(), Area.y(), Area.height())};
}

void RescueStranded()
{
    QRegion Monitors;
    for (const QScreen* Screen : QGuiApplication::screens())
        Monitors += Screen->geometry();
    if (Monitors.isEmpty())
        return;
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (!Window->isVisible() || Window->isMinimized())
            continue;
        const QRect Frame = Window->frameGeometry();
        if (Monitors.intersected(Frame) == QRegion(Frame))
            continue;
        const QScreen* Screen = NearestMonitor(Frame);
        if (!Screen)
            continue;
        const QPoint Place = Inside(Frame.topLeft(), Frame.size(), Screen->availableGeometry());
        if (Place != Frame.topLeft())
            Window->move(Place);
    }
}

// Monitors come and go in bursts (one removed, the screen shrunk, the rest
// moved up): the windows are looked at once the burst has been taken in.
void RescueSoon()
{
    // Owned by the application, which outlives every window.
    static QTimer* const Rescue = [] {
        auto* Timer = new QTimer(qApp);
        Timer->setSingleShot(true);
        Timer->setInterval(0);
        QObject::connect(Timer, &QTimer::timeout, qApp, RescueStranded);
        return Timer;
    }();
    Rescue->start();
}

void WatchMonitor(QScreen* Screen)
{
    QObject::connect(Screen, &QScreen::geometryChanged, qApp, RescueSoon);
    QObject::connect(Screen, &QScreen::availableGeometryChanged, qApp, RescueSoon);
}

// A fixed-size window's answers to its window system.
//
// A window system that makes it fill the monitor (maximised, full screen) is
// answered by taking the state back. On Wayland a maximised window must have
// exactly the size the compositor gives, or the compositor ends the program,
// and a decoration's maximise button sends the request before the program
// can take it back. So the moment the window asks for it, it stops being
// fixed: it takes the compositor's size for one frame, then asks for the
// normal state, and is fixed at its own size again when that comes. (A
// full-screen window may stay smaller and keeps its size throughout.)
//
// The toolkit states an X11 window's shape and size hints in device pixels,
// once, at the density of the monitor it stands on then; they are stated
// again whenever that changes. Wayland takes both in logical pixels.
class TFixedWindowKeeper final : public QObject {
public:
    explicit TFixedWindowKeeper(QWidget& Window) : QObject(&Window), FWindow(&Window)
    {
        QWindow* Handle = Window.windowHandle();
        Handle->installEventFilter(this);
        for (QTimer* Timer : {&FRefit, &FTakeBackTimer}) {
            Timer->setSingleShot(true);
            Timer->setInterval(0);
        }
        connect(&FRefit, &QTimer::timeout, this, &TFixedWindowKeeper::Refit);
        connect(&FTakeBackTimer, &QTimer::timeout, this, &TFixedWindowKeeper::TakeBack);
        if (OnWayland()) {
            connect(Handle, &QWindow::windowStateChanged, this, &TFixedWindowKeeper::Requested);
        } else {
            connect(Handle, &QWindow::screenChanged, this, &TFixedWindowKeeper::ScreenChanged);
            FollowDensity(Handle->screen());
        }
    }

protected:
    // The window system's answer. The normal state is asked for once the
    // window has drawn a frame in the larger one: a compositor takes a
    // request to leave a state the window has not shown yet as nothing to do.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* Handle = qobject_cast<QWindow*>(Watched);
        if (!Handle || !FWindow)
            return false;
        switch (Event->type()) {
        case QEvent::WindowStateChange:
            FTakeBack = static_cast<bool>(Handle->windowStates() & Larger);
            if (FTakeBack)
                FWindow->update();
            else if (FOwnSize.isValid())
                FWindow->setFixedSize(std::exchange(FOwnSize, QSize()));
            break;
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            // Drawn as this event is handled; the request follows it.
            if (std::exchange(FTakeBack, false))
                FTakeBackTimer.start();
            break;
        default: break;
        }
        return false;
    }

private:
    // The program's own request, told while it goes out.
    void Requested(Qt::WindowState State)
    {
        if (State == Qt::WindowMaximized && FWindow && !FOwnSize.isValid()) {
            FOwnSize = FWindow->size();
            FWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }

    void TakeBack()
    {
        if (QWindow* Handle = FWindow ? FWindow->windowHandle() : nullptr; Handle && (Handle->windowStates() & Larger))
            Handle->setWindowStates(Handle->windowStates() & ~Larger);
    }

    void FollowDensity(QScreen* Screen)
    {
        disconnect(FDensity);
        if (Screen)
            FDensity = connect(Screen, &QScreen::logicalDotsPerInchChanged, this, &TFixedWindowKeeper::RefitSoon);
    }

    void ScreenChanged(QScreen* Screen)
    {
        FollowDensity(Screen);
        RefitSoon();
    }

    // After the toolkit has moved the window to its new density.
    void RefitSoon() { FRefit.start(); }

    void Refit()
    {
        QWindow* Handle = FWindow ? FWindow->windowHandle() : nullptr;
        if (!Handle || !FWindow->isVisible())
            return;
        // Setting the same value again is ignored: each goes out anew through
        // an empty one.
        const QSize Min = Handle->minimumSize();
        const QSize Max = Handle->maximumSize();
        Handle->setMinimumSize(QSize());
        Handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        Handle->setMinimumSize(Min);
        Handle->setMaximumSize(Max);
        if (const QRegion Shape = Handle->mask(); !Shape.isEmpty()) {
            Handle->setMask(QRegion());
            Handle->setMask(Shape);
        }
    }

    QPointer<QWidget> FWindow;
    QMetaObject::Connection FDensity;
    static constexpr Qt::WindowStates Larger = Qt::WindowMaximized | Qt::WindowFullScreen;
    // The window's own size while it may be maximised.
    QSize FOwnSize;
    bool FTakeBack = false;
    QTimer FTakeBackTimer;
    QTimer FRefit;
};

}  // namespace

QScreen* GameMonitor(const QWidget* Game)
{
    QScreen* Screen = nullptr;
    if (Game && Game->isVisible()) {
        Screen = QGuiApplication::screenAt(Game->frameGeometry().center());
        if (!Screen)
            Screen = Game->screen();
    } else {
        Screen = QGuiApplication::screenAt(QCursor::pos());
    }
    return Screen ? Screen : QGuiApplication::primaryScreen();
}

QPoint CentredPlace(const QWidget* Window, const QSize& Size, const QWidget* Game)
{
    // The main window opens where the player is, as desktops place new
    // windows; everything else opens over the game, wherever it was dragged.
    const QScreen* Screen = GameMonitor(Game != Window ? Game : nullptr);
    if (!Screen)
        return {0, 0};
    // Too large a window hangs from the top-left corner of the free area, so
    // that its caption, where it is dragged and closed, stays within reach.
    const QRect Area = Screen->availableGeometry();
    return {Area.x() + std::max((Area.width() - Size.width()) / 2, 0),
            Area.y() + std::max((Area.height() - Size.height()) / 2, 0)};
}

bool OnGameMonitor(const QWidget* Window, const QWidget* Game)
{
    const QScreen* Screen = GameMonitor(Game);
    return Screen && Screen->geometry().contains(Window->frameGeometry().center());
}

void KeepFixedWindow(QWidget& Window)
{
    if (!Window.windowHandle())
        return;
    for (const QObject* Child : Window.children())
        if (dynamic_cast<const TFixedWindowKeeper*>(Child))
            return;
    new TFixedWindowKeeper(Window);
}

void KeepWindowsOnMonitors()
{
    static bool Watching = false;
    // A Wayland client cannot place its windows; the compositor keeps them.
    if (std::exchange(Watching, true) || OnWayland())
        return;
    for (QScreen* Screen : QGuiApplication::screens())
        WatchMonitor(Screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [](QScreen* Screen) {
        WatchMonitor(Screen);
        RescueSoon();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, RescueSoon);
}

void ReturnFocus(QWidget* Game)
{
    // A window still shown modally keeps the keyboard; otherwise the game
    // takes it, which a bare X server would leave with the desktop.
    QWidget* Target = QApplication::activeModalWidget();
    if (!Target)
        Target = Game;
    if (Target && Target->isVisible() && !Target->isMinimized())
        Target->activateWindow();
}
