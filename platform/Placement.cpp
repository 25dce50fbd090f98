#include "Placement.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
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
