#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>

#include "ControlWidget.h"
#include "Forms.h"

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
    if (!QCoreApplication::instance()) {
        static int Argc = 1;
        static char Name[] = "galdrix";
        static char* Argv[] = {Name, nullptr};
        new QApplication(Argc, Argv);
    }
    QApplication::setApplicationName(QString::fromStdString(FTitle));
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
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(FTitle), QString::fromUtf8(E.what()),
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
    QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Application->Title()), QString::fromStdString(Text),
                    QMessageBox::Ok);
    Box.exec();
}

void SetShowMessageHook(std::function<void(const std::string& Text)> Hook) { MessageHook = std::move(Hook); }
