// Where the windows stand on two monitors of Qt's offscreen platform, the
// right one lower and smaller (two-monitors.json): where a window opens,
// where a stranded one goes, and how a fixed-size window answers being
// maximised or moved to another monitor. The numbers are worked out by hand;
// CTest runs these on that pair of monitors (monitors-offscreen).
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <ostream>

#include "FixedWindow.h"
#include "Monitors.h"
#include "TestSupport.h"

// Read as numbers when a test fails.
static void PrintTo(const QPoint& P, std::ostream* Out) { *Out << '(' << P.x() << ", " << P.y() << ')'; }
static void PrintTo(const QSize& S, std::ostream* Out) { *Out << S.width() << " x " << S.height(); }
static void PrintTo(const QRect& R, std::ostream* Out)
{
    *Out << R.width() << " x " << R.height() << " at (" << R.x() << ", " << R.y() << ')';
}

namespace {

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QList<QScreen*> Screens = QGuiApplication::screens();
        if (Screens.size() != 2)
            GTEST_SKIP() << "needs the two monitors of tests/platform/two-monitors.json (ctest -R monitors-offscreen)";
        ASSERT_EQ(Screens[0]->geometry(), QRect(0, 0, 1280, 1024));
        ASSERT_EQ(Screens[1]->geometry(), QRect(1280, 200, 1024, 768));
        Left = Screens[0];
        Right = Screens[1];
    }

    // A frameless window at Frame, shown once it stands there.
    static void ShowAt(QWidget& Window, const QRect& Frame)
    {
        Window.setWindowFlags(Qt::FramelessWindowHint);
        Window.setGeometry(Frame);
        Window.show();
        ASSERT_TRUE(WaitUntil([&] { return Window.isVisible() && Window.frameGeometry() == Frame; }, 2000))
            << "the window never stood at the place asked";
    }

    QScreen* Left = nullptr;
    QScreen* Right = nullptr;
};

using Monitors = TwoMonitors;

TEST_F(Monitors, TheMainWindowOpensCentredOnThePointersMonitor)
{
    QWidget Game;
    // The pointer is read from the primary monitor's cursor: set there.
    QCursor::setPos(QPoint(1500, 500));
    ASSERT_EQ(QCursor::pos(), QPoint(1500, 500));
    EXPECT_EQ(CentredPlace(&Game, QSize(434, 408), &Game), QPoint(1575, 380)) << "centred on the right monitor";
    EXPECT_EQ(CentredPlace(&Game, QSize(1100, 800), &Game), QPoint(1280, 200))
        << "too large: top and left edges on the right monitor";
    QCursor::setPos(QPoint(10, 10));
    EXPECT_EQ(CentredPlace(&Game, QSize(434, 408), &Game), QPoint(423, 308)) << "centred on the left monitor";
}

TEST_F(Monitors, AnotherWindowOpensOverTheGameWhereverThePointerIs)
{
    QWidget Game;
    ShowAt(Game, QRect(1300, 300, 434, 408));
    QCursor::setPos(QPoint(10, 10));
    QWidget About;
    EXPECT_EQ(CentredPlace(&About, QSize(427, 259), &Game), QPoint(1578, 454)) << "centred on the game's monitor";
    About.setWindowFlags(Qt::FramelessWindowHint);
    About.setGeometry(QRect(QPoint(1578, 454), QSize(427, 259)));
    EXPECT_TRUE(OnGameMonitor(&About, &Game));
    About.setGeometry(QRect(QPoint(1000, 454), QSize(427, 259)));  // centre at 1213, on the left monitor
    EXPECT_FALSE(OnGameMonitor(&About, &Game));
}

TEST_F(Monitors, AWindowNoLongerWhollyOnTheMonitorsGoesOntoTheNearestOnesFreeArea)
{
    KeepWindowsOnMonitors();
    struct Case {
        const char* Why;
        QRect Frame;
        QPoint Moved;
    };
    const Case Cases[] = {
        {"past the right monitor's right edge", QRect(2000, 300, 434, 408), QPoint(1870, 300)},
        {"below the left monitor, mostly on it", QRect(100, 900, 434, 408), QPoint(100, 616)},
        {"above the right monitor, mostly right of the left one", QRect(1400, 100, 434, 408), QPoint(1400, 200)},
        {"across both, mostly on the right one", QRect(1200, 700, 434, 408), QPoint(1280, 560)},
        {"wholly on the right monitor stays", QRect(1300, 300, 434, 408), QPoint(1300, 300)},
    };
    for (const Case& C : Cases) {
        QWidget Window;
        ShowAt(Window, C.Frame);
        // A monitor changed: every window is looked at once the change is in.
        emit Right->geometryChanged(Right->geometry());
        EXPECT_TRUE(WaitUntil([&] { return Window.frameGeometry().topLeft() == C.Moved; }, 2000))
            << C.Why << ": at " << Window.frameGeometry().x() << ", " << Window.frameGeometry().y() << ", expected "
            << C.Moved.x() << ", " << C.Moved.y();
    }
}

// A fixed-size window asked to fill its monitor takes the normal state back.
TEST_F(Monitors, AFixedWindowTakesBackAMaximisedOrFullScreenState)
{
    for (const Qt::WindowState State : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        QWidget Window;
        Window.setFixedSize(434, 408);
        ShowAt(Window, QRect(100, 100, 434, 408));
        KeepFixedWindow(Window);
        QWindow* Handle = Window.windowHandle();
        Handle->setWindowStates(State);
        ASSERT_TRUE(WaitUntil([&] { return Handle->windowStates() == State; }, 2000));
        // The offscreen platform draws without asking the window for a frame
        // as a window system does after a state change; asked here.
        Handle->requestUpdate();
        EXPECT_TRUE(WaitUntil([&] { return Handle->windowStates() == Qt::WindowNoState; }, 2000))
            << (State == Qt::WindowMaximized ? "maximised" : "full screen") << " and never taken back";
        // The size comes back after the state, in an event of its own.
        EXPECT_TRUE(WaitUntil([&] { return Window.size() == QSize(434, 408); }, 2000))
            << (State == Qt::WindowMaximized ? "maximised" : "full screen") << ": the size stayed " << Window.width()
            << " x " << Window.height() << ", not 434 x 408";
    }
}

// Moved to another monitor, a fixed window states its size limits and its
// shape again, unchanged.
TEST_F(Monitors, AFixedWindowKeepsItsLimitsAndShapeOnAnotherMonitor)
{
    QWidget Window;
    Window.setFixedSize(434, 408);
    Window.setMask(QRegion(0, 0, 434, 408, QRegion::Ellipse));
    ShowAt(Window, QRect(100, 100, 434, 408));
    KeepFixedWindow(Window);
    QWindow* Handle = Window.windowHandle();
    const QRegion Shape = Handle->mask();
    ASSERT_FALSE(Shape.isEmpty());
    Handle->setScreen(Right);
    bool Settled = false;
    QTimer::singleShot(0, [&] { Settled = true; });  // after the refit the move asked for
    ASSERT_TRUE(WaitUntil([&] { return Settled; }, 2000));
    EXPECT_EQ(Handle->minimumSize(), QSize(434, 408)) << "the smallest size after the move";
    EXPECT_EQ(Handle->maximumSize(), QSize(434, 408)) << "the largest size after the move";
    EXPECT_EQ(Handle->mask(), Shape) << "the shape after the move";
}

}  // namespace
