// The wait for the game's window to come back from minimised (see
// BackendWaitRestored in Backend.h).
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "Backend.h"
#include "ControlWidget.h"

namespace {

// Waits in a loop of its own for the game's window to be restored, taking
// every key and click meant for a widget of the program meanwhile.
class TRestoreWait final : public QObject {
public:
    explicit TRestoreWait(QWidget& Game) : FGame(&Game) { Game.installEventFilter(this); }

    void Run()
    {
        if (!FGame || !FGame->isMinimized())
            return;
        QCoreApplication::instance()->installEventFilter(this);
        FLoop.exec();
        QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::WindowStateChange:
            if (Watched == FGame && !FGame->isMinimized())
                FLoop.quit();
            break;
        case QEvent::Close:
        case QEvent::Destroy:
            if (Watched == FGame)
                FLoop.quit();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            if (Watched->isWidgetType())
                return true;
            break;
        default: break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QPointer<QWidget> FGame;
    QEventLoop FLoop;
};

}  // namespace

bool BackendWaitRestored(TControlPeer& Game)
{
    if (QWidget* Widget = static_cast<TWidgetPeer&>(Game).Widget())
        TRestoreWait(*Widget).Run();
    return true;
}
