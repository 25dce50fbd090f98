// Dragging a window by its caption (see CaptionDrag.h).
#include "CaptionDrag.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include "ControlWidget.h"
#include "Forms.h"

namespace {

// The form whose window holds Widget, if any.
TForm* FormOfWidget(QWidget* Widget)
{
    return Widget ? dynamic_cast<TForm*>(ControlOfWidget(Widget->window())) : nullptr;
}

// Presses where a form answers HTCAPTION drag the window: by hand on X11,
// with or without a window manager, and through the system where a program
// cannot place its own windows (Wayland).
//
// On X11 the window follows every motion itself, so the grabbed point stays
// under the pointer from the first motion to the last. Handed to a window
// manager, the move would start from where the toolkit believes the pointer
// to be, which lags the pointer by the first motion once the window has
// moved, and a quick click would release before the request arrived, leaving
// the window stuck to the pointer.
//
// The drag starts at the first motion with the button held, not on the press,
// and any motion at all starts it, not only one past the desktop's drag
// distance, so that a drag by a few pixels still moves the window by those
// pixels, as it always has.
class TCaptionDrag final : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* Widget = qobject_cast<QWidget*>(Watched);
        if (!Widget)
            return false;
        switch (Event->type()) {
        // The second press of a double click drags as well: a player may
        // take the strip again at once where the last drag let go.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return Press(Widget, static_cast<QMouseEvent*>(Event));
        case QEvent::MouseMove: return Move(static_cast<QMouseEvent*>(Event));
        case QEvent::MouseButtonRelease: return Release();
        default: return false;
        }
    }

private:
    bool Press(QWidget* Widget, QMouseEvent* Event)
    {
        FWindow = nullptr;
        FByHand = false;
        if (Event->button() != Qt::LeftButton)
            return false;
        TForm* Form = FormOfWidget(Widget);
        if (!Form)
            return false;
        int Hit = HTCLIENT;
        Application->Dispatch([&] { Hit = Form->WMNCHitTest(); });
        if (Hit != HTCAPTION)
            return false;
        FWindow = Widget->window();
        FOffset = Event->globalPosition().toPoint() - FWindow->pos();
        FNativeOffset = (Event->scenePosition() * Scale()).toPoint();
        return true;
    }

    qreal Scale() const { return FWindow->windowHandle() ? FWindow->windowHandle()->devicePixelRatio() : 1.0; }

    // A window dragged onto a monitor of another density changes its size
    // there, which the toolkit's own move follows.
    static bool EveryScreenAt(qreal S)
    {
        const QList<QScreen*> Screens = QGuiApplication::screens();
        return std::all_of(Screens.begin(), Screens.end(),
                           [S](const QScreen* Screen) { return Screen->devicePixelRatio() == S; });
    }

    // Logical pixels that are not whole device pixels cannot say every place
    // a window may stand (at twice the density only every other one), and the
    // toolkit's global positions come rounded to them. So there the window
    // is placed in the screen's own pixels, at the pointer the display reports
    // less the press's place in the window (which the toolkit keeps exact):
    // its frame's corner, as the window manager takes it.
    bool MoveNatively()
    {
        auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        const qreal S = Scale();
        if (!X11 || S == 1.0 || !EveryScreenAt(S))
            return false;
        xcb_connection_t* Connection = X11->connection();
        const auto Window = static_cast<xcb_window_t>(FWindow->winId());
        xcb_query_pointer_reply_t* Pointer =
            xcb_query_pointer_reply(Connection, xcb_query_pointer(Connection, Window), nullptr);
        if (!Pointer)
            return false;
        const QMargins Frame = FWindow->windowHandle()->frameMargins();
        const QPoint Corner = QPoint(Pointer->root_x, Pointer->root_y) - FNativeOffset -
                              QPoint(qRound(Frame.left() * S), qRound(Frame.top() * S));
        std::free(Pointer);
        const std::uint32_t Values[] = {static_cast<std::uint32_t>(Corner.x()), static_cast<std::uint32_t>(Corner.y())};
        xcb_configure_window(Connection, Window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, Values);
        xcb_flush(Connection);
        return true;
    }

    bool Move(QMouseEvent* Event)
    {
        if (!FWindow)
            return false;
        if (!(Event->buttons() & Qt::LeftButton)) {
            // The release went elsewhere: nothing is being dragged any more.
            FWindow = nullptr;
            return false;
        }
        static const bool ByHand = QGuiApplication::platformName() == QLatin1String("xcb");
        if (!FByHand && !ByHand) {
            if (QWindow* Handle = FWindow->windowHandle(); Handle && Handle->startSystemMove()) {
                // The system has the pointer now and ends the move on the release.
                FWindow = nullptr;
                return true;
            }
        }
        FByHand = true;
        if (!ByHand || !MoveNatively())
            FWindow->move(Event->globalPosition().toPoint() - FOffset);
        return true;
    }

    bool Release()
    {
        if (!FWindow)
            return false;
        FWindow = nullptr;
        FByHand = false;
        return true;
    }

    QPointer<QWidget> FWindow;
    QPoint FOffset;
    // The press's place in the window, in device pixels.
    QPoint FNativeOffset;
    bool FByHand = false;
};

TCaptionDrag* CaptionDrag = nullptr;

}  // namespace

void InstallCaptionDrag()
{
    if (CaptionDrag)
        return;
    CaptionDrag = new TCaptionDrag;
    CaptionDrag->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(CaptionDrag);
}
