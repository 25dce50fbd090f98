// Dragging a window by its caption (see CaptionDrag.h).
#include "CaptionDrag.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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
        case QEvent::MouseButtonPress: return Press(Widget, static_cast<QMouseEvent*>(Event));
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
