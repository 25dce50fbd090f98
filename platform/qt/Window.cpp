// A form's window on Qt: frame, title, shape, state, place among the
// monitors, ownership by the game's window, and the modal loop.
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "ControlWidget.h"
#include "FixedWindow.h"
#include "Monitors.h"
#include "Regions.h"

namespace {

const QWidget* WidgetOfPeer(const TControlPeer* Peer)
{
    return Peer ? static_cast<const TWidgetPeer*>(Peer)->Widget() : nullptr;
}

}  // namespace

void TWidgetPeer::AcceptFocus()
{
    if (FWidget)
        FWidget->setFocusPolicy(Qt::StrongFocus);
}

void TWidgetPeer::SetTitle(const std::string& Title)
{
    if (FWidget)
        FWidget->setWindowTitle(QString::fromStdString(Title));
}

void TWidgetPeer::SetFrame(bool Frameless, bool SystemMenu, bool Minimize, bool Maximize)
{
    if (!FWidget)
        return;
    Qt::WindowFlags Flags = Qt::Window;
    if (Frameless) {
        Flags |= Qt::FramelessWindowHint;
    } else {
        Flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (SystemMenu)
            Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (Minimize)
            Flags |= Qt::WindowMinimizeButtonHint;
        if (Maximize)
            Flags |= Qt::WindowMaximizeButtonHint;
    }
    FWidget->setWindowFlags(Flags);
}

void TWidgetPeer::SetFixedSize(int Width, int Height)
{
    if (FWidget)
        FWidget->setFixedSize(Width, Height);
}

TPeerState TWidgetPeer::State() const
{
    if (FWidget && FWidget->isMinimized())
        return TPeerState::Minimized;
    if (FWidget && FWidget->isMaximized())
        return TPeerState::Maximized;
    return TPeerState::Normal;
}

void TWidgetPeer::SetState(TPeerState State)
{
    if (!FWidget)
        return;
    switch (State) {
    case TPeerState::Minimized: FWidget->showMinimized(); break;
    case TPeerState::Maximized: FWidget->showMaximized(); break;
    case TPeerState::Normal: FWidget->showNormal(); break;
    }
}

void TWidgetPeer::SetShape(const TRegion* Shape, bool Redraw)
{
    if (!FWidget)
        return;
    // On Wayland the shape only takes the input; the window's pixels outside
    // it must be see-through, which needs an alpha channel from the start.
    if (Shape && !FWidget->testAttribute(Qt::WA_WState_Created) &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        FWidget->setAttribute(Qt::WA_TranslucentBackground);
    if (Shape)
        FWidget->setMask(Shape->Get().Region);
    else
        FWidget->clearMask();
    // Where the shape clips a control, it no longer covers its rectangle.
    for (TControlWidget* Child : FWidget->findChildren<TControlWidget*>())
        Child->FollowShape();
    if (Redraw)
        FWidget->update();
}

TPoint TWidgetPeer::CentredPlace(int Width, int Height, const TControlPeer* Game) const
{
    const QPoint Place = ::CentredPlace(FWidget, QSize(Width, Height), WidgetOfPeer(Game));
    return {Place.x(), Place.y()};
}

bool TWidgetPeer::OnGameMonitor(const TControlPeer* Game) const { return ::OnGameMonitor(FWidget, WidgetOfPeer(Game)); }

void TWidgetPeer::BelongTo(TControlPeer& Owner)
{
    // A dialog of the owner: the transient parent on X11, a child toplevel on
    // Wayland. Set before the window first shows, since that is when the
    // display server is told.
    QWidget* OwnerWidget = static_cast<TWidgetPeer&>(Owner).Widget();
    if (!FWidget || !OwnerWidget)
        return;
    FWidget->setWindowFlags((FWidget->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    OwnerWidget->winId();
    FWidget->winId();
    FWidget->windowHandle()->setTransientParent(OwnerWidget->windowHandle());
}

void TWidgetPeer::KeepFixed()
{
    if (!FWidget)
        return;
    FWidget->winId();
    KeepFixedWindow(*FWidget);
}

TPoint TWidgetPeer::ClientOrigin() const
{
    if (!FWidget)
        return {};
    const QPoint Origin = FWidget->mapToGlobal(QPoint(0, 0));
    return {Origin.x(), Origin.y()};
}

void TWidgetPeer::Activate()
{
    if (!FWidget)
        return;
    FWidget->raise();
    FWidget->activateWindow();
    FWidget->setFocus();
}

void TWidgetPeer::Close()
{
    if (FWidget)
        FWidget->close();
}

void TWidgetPeer::TakeFocusBack() { ReturnFocus(FWidget); }

bool BackendRunModal(TControlPeer& Window, const std::function<void(std::function<void()> End)>& Start)
{
    QWidget* Widget = static_cast<TWidgetPeer&>(Window).Widget();
    if (!Widget)
        return false;
    QEventLoop Loop;
    QPointer<QWidget> Guard(Widget);
    Widget->setWindowModality(Qt::ApplicationModal);
    Start([&Loop] { Loop.quit(); });
    Loop.exec();
    if (!Guard)
        return false;
    Widget->setWindowModality(Qt::NonModal);
    return true;
}

void BackendQuit() { QCoreApplication::quit(); }

bool BackendCursorPos(TPoint& Point)
{
    const QPoint P = QCursor::pos();
    Point = TPoint{P.x(), P.y()};
    return true;
}
