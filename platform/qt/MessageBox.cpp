// The game's message boxes (see BackendMessageBox in Backend.h).
#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QWindow>

#include "Backend.h"
#include "ControlWidget.h"
#include "FixedWindow.h"
#include "Forms.h"
#include "Memory.h"
#include "Monitors.h"

namespace {

// The main window's on-screen side, once there is one.
QWidget* GameWidget()
{
    TForm* Main = Application->MainForm();
    return Main ? WidgetOf(*Main) : nullptr;
}

// A message box that belongs to the game's window, as the About window does:
// no taskbar entry of its own, kept above the game, centred on the game's
// monitor. It stays modal to the whole program, as an ownerless box is. The
// owner is the window system's only, not a parent widget, so that a box on
// the caller's stack is never deleted by anyone else.
class TMessageBox final : public QMessageBox {
public:
    TMessageBox(Icon AIcon, const QString& Title, const QString& Text, StandardButtons Buttons)
        : QMessageBox(AIcon, Title, Text, Buttons)
    {
        setWindowModality(Qt::ApplicationModal);
        const QWidget* Game = GameWidget();
        if (Game && Game->windowHandle()) {
            winId();
            windowHandle()->setTransientParent(Game->windowHandle());
            windowHandle()->installEventFilter(this);
        }
    }

protected:
    void showEvent(QShowEvent* Event) override
    {
        // The box takes its final size from its text here, before it is mapped.
        QMessageBox::showEvent(Event);
        FPlace = CentredPlace(this, size(), GameWidget());
        move(FPlace);
        KeepFixedWindow(*this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // The window existed before the move, which therefore placed the
        // box's inside; the window manager's frame is what goes at the place,
        // as for the forms. Said last, just before the window is mapped.
        if (Watched == windowHandle() && Event->type() == QEvent::Show)
            windowHandle()->setFramePosition(FPlace);
        return QMessageBox::eventFilter(Watched, Event);
    }

private:
    QPoint FPlace;
};

}  // namespace

void BackendMessageBox(const std::string& Text, bool IsError)
{
    {
        TMessageBox Box(IsError ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QString::fromStdString(Application->Title()), QString::fromStdString(Text), QMessageBox::Ok);
        // The style gives a standard button its icon anew for every box, and
        // each new icon leaves its scaled pixmap in the toolkit's cache: a
        // box's buttons show their text alone.
        for (QAbstractButton* Button : Box.buttons())
            Button->setIcon(QIcon());
        Box.exec();
    }
    ReleaseXlibNotes();
}
