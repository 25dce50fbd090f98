#include "Monitors.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "Placement.h"

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

TRect ToRect(const QRect& R) { return Rect(R.x(), R.y(), R.x() + R.width(), R.y() + R.height()); }

void RescueSoon();

// A minimised window is looked at again when it is restored: moved while
// minimised, it would come back where the window manager kept it, and its
// place is only known again once it is shown.
class TRestoreWatch final : public QObject {
public:
    explicit TRestoreWatch(QWidget& Window) : QObject(&Window)
    {
        setObjectName(Name());
        Window.installEventFilter(this);
    }

    static QString Name() { return QStringLiteral("galdrix-restore-watch"); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::WindowStateChange && !static_cast<QWidget*>(Watched)->isMinimized()) {
            RescueSoon();
            deleteLater();
        }
        return false;
    }
};

void WatchRestore(QWidget& Window)
{
    if (!Window.findChild<QObject*>(TRestoreWatch::Name(), Qt::FindDirectChildrenOnly))
        new TRestoreWatch(Window);
}

void RescueStranded()
{
    QRegion Monitors;
    for (const QScreen* Screen : QGuiApplication::screens())
        Monitors += Screen->geometry();
    if (Monitors.isEmpty())
        return;
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (!Window->isVisible())
            continue;
        if (Window->isMinimized()) {
            WatchRestore(*Window);
            continue;
        }
        const QRect Frame = Window->frameGeometry();
        if (Monitors.intersected(Frame) == QRegion(Frame))
            continue;
        const QList<QScreen*> Screens = QGuiApplication::screens();
        std::vector<TRect> Bounds;
        for (const QScreen* Screen : Screens)
            Bounds.push_back(ToRect(Screen->geometry()));
        const int Nearest = NearestMonitor(Bounds, ToRect(Frame));
        if (Nearest < 0)
            continue;
        const TPoint Place = MoveInside({Frame.x(), Frame.y()}, Frame.width(), Frame.height(),
                                        ToRect(Screens[Nearest]->availableGeometry()));
        if (QPoint(Place.X, Place.Y) != Frame.topLeft())
            Window->move(Place.X, Place.Y);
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
    const TPoint Place = CentreIn(ToRect(Screen->availableGeometry()), Size.width(), Size.height());
    return {Place.X, Place.Y};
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
