// The application: the toolkit started behind the display check and its
// guard, the event loop. Dragging by the caption, the
// message boxes and the wait for a minimised game are in files of their own
// (CaptionDrag, MessageBox, RestoreWait).
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

#include "Accessibility.h"
#include "CaptionDrag.h"
#include "Forms.h"
#include "Memory.h"
#include "Monitors.h"
#include "Startup.h"
#include "Surface.h"

namespace {

// From the toolkit's start to the end of the run.
std::unique_ptr<TStartupGuard> StartupGuard;

}  // namespace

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
    InstallCaptionDrag();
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
