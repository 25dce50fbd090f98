#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>
#include <memory>

#include "Accessibility.h"
#include "ControlImpl.h"
#include "ControlWidget.h"
#include "FixedWindow.h"
#include "Forms.h"
#include "Memory.h"
#include "Monitors.h"
#include "Startup.h"
#include "Surface.h"

namespace {

// The form whose window holds Widget, if any.
TForm* FormOfWidget(QWidget* Widget)
{
    return Widget ? dynamic_cast<TForm*>(ControlOfWidget(Widget->window())) : nullptr;
}

// The main window's on-screen side, once there is one.
QWidget* GameWidget()
{
    TForm* Main = Application->MainForm();
    return Main ? WidgetOf(*Main) : nullptr;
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

TCaptionDrag* CaptionDrag = nullptr;
// From the toolkit's start to the end of the run.
std::unique_ptr<TStartupGuard> StartupGuard;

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

namespace {

constexpr TToolkitOption QtOptions[] = {
    {"platform", true, false},        {"platformpluginpath", true, false},
    {"platformtheme", true, false},   {"plugin", true, false},
    {"qwindowgeometry", true, false}, {"qwindowicon", true, false},
    {"qwindowtitle", true, false},    {"reverse", false, false},
    {"session", true, false},         {"display", true, false},
    {"geometry", true, false},        {"name", true, false},
    {"title", true, false},           {"icon", true, false},
    {"visual", true, false},          {"cmap", false, false},
    {"sync", false, false},           {"style", true, true},
    {"stylesheet", true, true},       {"widgetcount", false, false},
    {"nograb", false, false},         {"dograb", false, false},
    {"qmljsdebugger", false, true},
};

}  // namespace

std::span<const TToolkitOption> ToolkitOptions() { return QtOptions; }

const char* ToolkitOptionsUsage()
{
    return "  -display NAME     the X display to use instead of $DISPLAY\n"
           "  -platform NAME    the display system: xcb (X11) or wayland\n"
           "The toolkit's other options (-name, -geometry, -style, ...) are accepted too.\n";
}

void TApplication::Initialize(int& Argc, char** Argv)
{
    SettleAllocator();
    if (!QCoreApplication::instance()) {
        // The window class: instance "galdrix" (the program's name), class
        // "Galdrix", with no version in it, so that launchers and window rules
        // keep matching across releases.
        QCoreApplication::setApplicationName(QStringLiteral("Galdrix"));
        TDisplayTarget Display = CheckDisplay(Argc, Argv);
        StartupGuard = std::make_unique<TStartupGuard>(Display);
        // Lives as long as the process: destroyed at exit it would pull the
        // display away from the windows that go with the process.
        static QApplication* const Toolkit = new QApplication(Argc, Argv);
        (void)Toolkit;
        // Only now that the toolkit has its own connection.
        Display.Release();
        StartupGuard->ToolkitStarted();
    }
    RefuseShallowDisplay();
    QApplication::setQuitOnLastWindowClosed(false);
    // Docks and Wayland compositors match windows to the installed launcher
    // and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(GALDRIX_APP_ID));
    // Without the game's own icon installed there is nothing to look up, and
    // the look-up would read every theme's index and scan its folders.
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                QStringLiteral("icons/hicolor/scalable/apps/" GALDRIX_APP_ID ".svg"))
             .isEmpty())
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(GALDRIX_APP_ID)));
    InstallAccessibility();
    SetEventErrorHandler([this](const std::exception& E) { HandleException(E); });
    if (!CaptionDrag) {
        CaptionDrag = new TCaptionDrag;
        CaptionDrag->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(CaptionDrag);
    }
    SetOutOfMemoryHandler(TApplication::OutOfMemory);
    KeepWindowsOnMonitors();
    ReleaseMemoryAfterBursts();
}

void TApplication::Run()
{
    if (FMainForm) {
        CheckScale(FMainForm->Width(), FMainForm->Height());
        WarnMissingFaces();
        FMainForm->Show();
        if (StartupGuard)
            StartupGuard->Playing();
        QApplication::exec();
        StartupGuard.reset();
    }
    DestroyForms();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::ProcessMessages(int Milliseconds)
{
    QElapsedTimer Clock;
    Clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max(Milliseconds, 1));
    } while (Clock.elapsed() < Milliseconds);
}
