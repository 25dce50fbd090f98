#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QWindow>
#include <cstdio>
#include <vector>

#include "ControlWidget.h"
#include "Forms.h"

namespace {

std::function<void(const std::string&)> MessageHook;

// Presses where a form answers HTCAPTION drag the window: through the system
// where it can move windows (a window manager, Wayland), by hand where it
// cannot (a bare X server).
//
// The drag starts at the first motion with the button held, not on the press:
// a window manager that takes a move request grabs the pointer and waits for a
// release, and a quick click has released before the request arrives, leaving
// the window stuck to the pointer. Any motion at all starts it, not only one
// past the desktop's drag distance, so that a drag by a few pixels still moves
// the window by those pixels, as it always has. Before handing over, the
// window is first put where the pointer has taken it since the press: a
// window manager moves the window from where the pointer is when it reads the
// request, so without this it would lag the pointer by that first motion.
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
        if (FByHand) {
            FWindow->move(Event->globalPosition().toPoint() - FOffset);
            return true;
        }
        QWidget* Window = FWindow;
        QWindow* Handle = Window->windowHandle();
        Window->move(QCursor::pos() - FOffset);
        if (Handle && Handle->startSystemMove()) {
            // The system has the pointer now and ends the move on the release.
            FWindow = nullptr;
            return true;
        }
        FByHand = true;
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
        TForm* Main = Application->MainForm();
        const QWidget* Game = Main ? Main->Impl().Widget.data() : nullptr;
        if (Game && Game->windowHandle()) {
            // A box that comes while the game is minimised is minimised with
            // it: a window manager then brings back the game and its box
            // together, the box above. Shown on its own, the box would stand
            // alone and take every attempt to restore the game for itself.
            if (Game->isMinimized())
                setWindowState(windowState() | Qt::WindowMinimized);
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
        FPlace = CentredPlace(this, size());
        move(FPlace);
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

// While the toolkit looks for a display, all it says is held back, both its
// messages and what the display libraries write to standard error. If no
// display can be reached, the toolkit would abort with advice to reinstall;
// one line naming what was tried and exit status 1 take its place. If one is
// reached, what was held goes out as it came.
class TStartupGuard {
public:
    TStartupGuard()
    {
        std::fflush(stderr);
        FCapture = memfd_create("galdrix-startup", MFD_CLOEXEC);
        FStderr = FCapture >= 0 ? fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
        if (FStderr >= 0)
            dup2(FCapture, 2);
        Active = this;
        FPrevious = qInstallMessageHandler(Hold);
    }

    ~TStartupGuard()
    {
        qInstallMessageHandler(FPrevious);
        Active = nullptr;
        std::fflush(stderr);
        if (FStderr >= 0) {
            dup2(FStderr, 2);
            close(FStderr);
            char Buffer[4096];
            lseek(FCapture, 0, SEEK_SET);
            for (ssize_t N; (N = read(FCapture, Buffer, sizeof Buffer)) > 0;)
                if (write(2, Buffer, static_cast<size_t>(N)) < 0)
                    break;
        }
        if (FCapture >= 0)
            close(FCapture);
        for (const THeld& M : FHeld) {
            const QMessageLogContext Context(M.File.constData(), M.Line, M.Function.constData(),
                                             M.Category.constData());
            qt_message_output(M.Type, Context, M.Text);
        }
    }

    TStartupGuard(const TStartupGuard&) = delete;
    TStartupGuard& operator=(const TStartupGuard&) = delete;

private:
    struct THeld {
        QtMsgType Type;
        QByteArray File, Function, Category;
        int Line;
        QString Text;
    };

    static void Hold(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
    {
        TStartupGuard* Self = Active;
        if (!Self)
            return;
        if (Type == QtFatalMsg)
            Self->Fail(Text);
        Self->FHeld.push_back({Type, Context.file, Context.function, Context.category, Context.line, Text});
    }

    [[noreturn]] void Fail(const QString& Fatal)
    {
        const QByteArray Line = "galdrix: " + WhatWasTried(Fatal).toLocal8Bit() + "\n";
        const int Out = FStderr >= 0 ? FStderr : 2;
        if (write(Out, Line.constData(), static_cast<size_t>(Line.size())) < 0) {
            // Nothing more can be said.
        }
        _exit(1);
    }

    // The displays the toolkit tried, from what its platform plugins said.
    QString WhatWasTried(const QString& Fatal) const
    {
        static const QRegularExpression Plugin(
            QStringLiteral("Could not (load|find) the Qt platform plugin \"([^\"]*)\""));
        static const QRegularExpression XDisplay(QStringLiteral("could not connect to display ?(.*)$"));
        QString XName;
        bool TriedX = false;
        QStringList Tried;
        for (const THeld& M : FHeld) {
            if (const auto X = XDisplay.match(M.Text); X.hasMatch()) {
                XName = X.captured(1).trimmed();
                continue;
            }
            const auto P = Plugin.match(M.Text);
            if (!P.hasMatch())
                continue;
            const QString Name = P.captured(2);
            if (P.captured(1) == QLatin1String("find")) {
                Tried << QStringLiteral("no display platform \"%1\"").arg(Name);
            } else if (Name == QLatin1String("xcb")) {
                TriedX = true;
                Tried << (XName.isEmpty() ? QStringLiteral("no X display given (DISPLAY is unset)")
                                          : QStringLiteral("cannot open display \"%1\"").arg(XName));
            } else if (Name.startsWith(QLatin1String("wayland"))) {
                QString Socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
                if (!Socket.startsWith(QLatin1Char('/'))) {
                    const QString Dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
                    Socket = Dir.isEmpty() ? QLatin1Char('"') + Socket + QStringLiteral("\" (XDG_RUNTIME_DIR is unset)")
                                           : QLatin1Char('"') + Dir + QLatin1Char('/') + Socket + QLatin1Char('"');
                } else {
                    Socket = QLatin1Char('"') + Socket + QLatin1Char('"');
                }
                const QString Text = QStringLiteral("cannot connect to Wayland display %1").arg(Socket);
                if (!Tried.contains(Text))
                    Tried << Text;
            } else {
                Tried << QStringLiteral("cannot start display platform \"%1\"").arg(Name);
            }
        }
        if (Tried.size() == 1 && TriedX && XName.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return QStringLiteral("no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                                  "start it from a desktop session.");
        if (Tried.isEmpty())
            return QStringLiteral("cannot start: ") + Fatal.section(QLatin1Char('\n'), 0, 0);
        return Tried.join(QStringLiteral("; "));
    }

    static inline TStartupGuard* Active = nullptr;
    int FCapture = -1;
    int FStderr = -1;
    QtMessageHandler FPrevious = nullptr;
    std::vector<THeld> FHeld;
};

TApplication TheApplication;
TCaptionDrag* CaptionDrag = nullptr;

}  // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    // By now the toolkit may be gone; windows still open at exit go with the process.
    AbandonComponents();
}

void TApplication::DestroyForms()
{
    FMainForm = nullptr;
    DestroyComponents();
}

void TApplication::Initialize()
{
    static int Argc = 1;
    static char Name[] = "galdrix";
    static char* Argv[] = {Name, nullptr};
    Initialize(Argc, Argv);
}

void TApplication::Initialize(int& Argc, char** Argv)
{
    if (!QCoreApplication::instance()) {
        // The window class: instance "galdrix" (the program's name), class
        // "Galdrix", with no version in it, so that launchers and window rules
        // keep matching across releases.
        QCoreApplication::setApplicationName(QStringLiteral("Galdrix"));
        TStartupGuard Guard;
        new QApplication(Argc, Argv);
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
    if (!CaptionDrag) {
        CaptionDrag = new TCaptionDrag;
        CaptionDrag->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(CaptionDrag);
    }
}

void TApplication::AddForm(TForm* Form)
{
    if (!FMainForm)
        FMainForm = Form;
}

void TApplication::Run()
{
    if (FMainForm) {
        FMainForm->Show();
        QApplication::exec();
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

void TApplication::HandleException(const std::exception& E)
{
    if (OnException) {
        OnException(E);
        return;
    }
    TMessageBox Box(QMessageBox::Critical, QString::fromStdString(FTitle), QString::fromUtf8(E.what()),
                    QMessageBox::Ok);
    Box.exec();
}

void TApplication::Dispatch(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const std::exception& E) {
        HandleException(E);
    } catch (...) {
        HandleException(Exception("Unknown error"));
    }
}

void ShowMessage(const std::string& Text)
{
    if (MessageHook) {
        MessageHook(Text);
        return;
    }
    TMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Application->Title()), QString::fromStdString(Text),
                    QMessageBox::Ok);
    Box.exec();
}

void SetShowMessageHook(std::function<void(const std::string& Text)> Hook) { MessageHook = std::move(Hook); }
