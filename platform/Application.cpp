#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>
#include <cstdio>
#include <vector>

#include "ControlWidget.h"
#include "Forms.h"
#include "Startup.h"
#include "Surface.h"

namespace {

std::function<void(const std::string&)> MessageHook;

// Presses where a form answers HTCAPTION drag the window: through the system
// where it can move windows (a window manager, Wayland), by hand where it
// cannot (a bare X server).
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
        if (Event->button() != Qt::LeftButton)
            return false;
        TForm* Form = FormOfWidget(Widget);
        if (!Form)
            return false;
        int Hit = HTCLIENT;
        Application->Dispatch([&] { Hit = Form->WMNCHitTest(); });
        if (Hit != HTCAPTION)
            return false;
        QWidget* Window = Widget->window();
        if (QWindow* Handle = Window->windowHandle(); Handle && Handle->startSystemMove())
            return true;
        FWindow = Window;
        FOffset = Event->globalPosition().toPoint() - Window->pos();
        return true;
    }

    bool Move(QMouseEvent* Event)
    {
        if (!FWindow)
            return false;
        FWindow->move(Event->globalPosition().toPoint() - FOffset);
        return true;
    }

    bool Release()
    {
        if (!FWindow)
            return false;
        FWindow = nullptr;
        return true;
    }

    QPointer<QWidget> FWindow;
    QPoint FOffset;
};

TApplication TheApplication;
TCaptionDrag* CaptionDrag = nullptr;

// Pixels that cannot be had end the game: the window would show holes. The
// size named is the main window's, which the player chose through the scale.
void OutOfMemory(int Width, int Height)
{
    if (const TForm* Main = Application->MainForm()) {
        Width = Main->Width() * TSurface::DeviceScale();
        Height = Main->Height() * TSurface::DeviceScale();
    }
    std::fflush(stderr);
    std::fprintf(stderr, "galdrix: not enough memory for a %d × %d window\n", Width, Height);
    std::fflush(stderr);
    // Usually inside a paint: leave without running destructors over a
    // half-drawn window.
    _exit(1);
}

// The style gives a standard button its icon anew for every box, and each
// new icon leaves its scaled pixmap in the toolkit's cache: a box's buttons
// show their text alone.
void WithoutButtonIcons(QMessageBox& Box)
{
    for (QAbstractButton* Button : Box.buttons())
        Button->setIcon(QIcon());
}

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
        CheckDisplay(Argc, Argv);
        TStartupGuard Guard;
        new QApplication(Argc, Argv);
    }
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
    SetOutOfMemoryHandler(OutOfMemory);
}

void TApplication::AddForm(TForm* Form)
{
    if (!FMainForm)
        FMainForm = Form;
}

void TApplication::Run()
{
    if (FMainForm) {
        CheckScale(FMainForm->Width(), FMainForm->Height());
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
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(FTitle), QString::fromUtf8(E.what()),
                    QMessageBox::Ok);
    WithoutButtonIcons(Box);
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
    QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Application->Title()), QString::fromStdString(Text),
                    QMessageBox::Ok);
    WithoutButtonIcons(Box);
    Box.exec();
}

void SetShowMessageHook(std::function<void(const std::string& Text)> Hook) { MessageHook = std::move(Hook); }
