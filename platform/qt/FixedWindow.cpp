#include "FixedWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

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

void KeepFixedWindow(QWidget& Window)
{
    if (!Window.windowHandle())
        return;
    for (const QObject* Child : Window.children())
        if (dynamic_cast<const TFixedWindowKeeper*>(Child))
            return;
    new TFixedWindowKeeper(Window);
}
