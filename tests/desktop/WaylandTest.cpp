// The main window on a Wayland compositor (run by wayland.sh under a headless
// Weston). The client's own protocol log (WAYLAND_DEBUG=client, sent to a
// file) shows what the window asked of the compositor: a frameless toplevel
// named after the launcher and cut to its shape, minimised by "_" and gone
// after "X".
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ControlWidget.h"
#include "Layout.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Version.h"

namespace {

std::string LogPath;

// Everything the client has sent or received so far.
std::string ProtocolLog()
{
    std::fflush(stderr);
    std::ifstream In(LogPath);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

int Count(const std::string& Text, const std::string& Pattern)
{
    const std::regex Re(Pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(Text.begin(), Text.end(), Re), std::sregex_iterator()));
}

QWidget* Window() { return WidgetOf(*Form1); }

}  // namespace

TEST(Wayland, MainWindowIsAFramelessToplevelNamedAfterTheLauncher)
{
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    Form1->Show();
    ASSERT_TRUE(WaitUntil([] { return Window()->windowHandle() && Window()->windowHandle()->isExposed(); }, 10000));
    // No decorations drawn by the client around the shaped window.
    EXPECT_EQ(Window()->windowHandle()->frameMargins(), QMargins());
    const std::string Log = ProtocolLog();
    EXPECT_EQ(Count(Log, R"(xdg_surface@\d+\.get_toplevel\()"), 1);
    EXPECT_EQ(Count(Log, R"(xdg_toplevel@\d+\.set_app_id\("org\.galdrix\.Galdrix"\))"), 1);
    EXPECT_EQ(Count(Log, R"(xdg_toplevel@\d+\.set_title\("Galdrix )" +
                             std::regex_replace(std::string(GALDRIX_VERSION), std::regex(R"(\.)"), R"(\.)") + R"("\))"),
              1);
    const std::string Size = std::to_string(Layout::WindowWidth) + ", " + std::to_string(Layout::WindowHeight);
    EXPECT_EQ(Count(Log, R"(xdg_toplevel@\d+\.set_(min|max)_size\()" + Size + R"(\))"), 2)
        << "the window's fixed size, " << Size << ", as its smallest and largest";
    // The shape goes to the compositor as the input region: presses outside
    // it reach whatever lies behind the window.
    EXPECT_EQ(Count(Log, R"(wl_surface@\d+\.set_input_region\(wl_region@\d+\))"), 1);
}

TEST(Wayland, UnderscoreAsksTheCompositorToMinimise)
{
    ASSERT_TRUE(Window()->isVisible());
    EXPECT_EQ(Count(ProtocolLog(), R"(set_minimized\(\))"), 0);
    SendClick(*Form1->HiperBoton8, 10, 10);
    // A Wayland client cannot minimise itself or learn that it was: the
    // request is all there is, and it must have gone out.
    EXPECT_TRUE(WaitUntil([] { return Count(ProtocolLog(), R"(xdg_toplevel@\d+\.set_minimized\(\))") == 1; }, 5000));
    Form1->SetWindowState(TWindowState::wsNormal);
}

TEST(Wayland, AboutWindowIsAChildOfTheMainWindowAndEscapeClosesIt)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntil([] { return Window()->isVisible(); }, 5000));
    const std::regex Toplevel(R"(get_toplevel\(new id xdg_toplevel@(\d+)\))");
    std::smatch Main;
    const std::string Before = ProtocolLog();
    ASSERT_TRUE(std::regex_search(Before, Main, Toplevel));
    const std::regex Child(R"(xdg_toplevel@\d+\.set_parent\(xdg_toplevel@)" + Main.str(1) + R"(\))");
    // Once the compositor has been told whose child the About window is, Escape
    // closes it; a deadline closes it anyway, so that the test ends.
    bool Told = false;
    int Ticks = 0;
    TTimer Watch(nullptr);
    Watch.SetInterval(50);
    Watch.OnTimer = [&](TObject*) {
        Told = std::regex_search(ProtocolLog(), Child);
        if (Told || ++Ticks > 100) {
            Watch.SetEnabled(false);
            SendKey(*Form2, '\x1b');
            if (!Told)
                Form2->Close();
        }
    };
    Form1->HiperBoton9Click(Form1->HiperBoton9);
    EXPECT_TRUE(Told) << "no set_parent naming the main window's toplevel xdg_toplevel@" << Main.str(1);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Window()->isVisible());
}

namespace {

// What a decoration's maximise button does (it asks the window for the
// state), then the same for full screen: each request goes to the compositor,
// which would answer with a configure of the monitor's size. A fixed window
// takes the request back, answers within the protocol and keeps its size; a
// client that drew its own size in a maximised state would be ended by the
// compositor. Failures are collected for the caller, since this runs inside
// a modal showing.
std::string RefuseLargerStates(QWidget& Window)
{
    std::string Failures;
    QWindow* Handle = Window.windowHandle();
    if (!Handle)
        return "no window handle";
    const QSize Before = Window.size();
    const std::string Configure = R"(xdg_toplevel@\d+\.configure\()";
    for (const auto& [State, Request] :
         {std::pair{Qt::WindowMaximized, "set_maximized"}, std::pair{Qt::WindowFullScreen, "set_fullscreen"}}) {
        const std::string Sent = std::string(R"(-> xdg_toplevel@\d+\.)") + Request + R"(\()";
        const int Asked = Count(ProtocolLog(), Sent);
        const int Answers = Count(ProtocolLog(), Configure);
        Handle->setWindowStates(State);
        // The compositor answers with the larger state, then with the normal
        // one the window asks for again; the window is back at its size. It
        // keeps drawing meanwhile, as a window does under a moving pointer:
        // a frame of the wrong size in the maximised state would end the
        // program here.
        const bool Back = WaitUntil(
            [&] {
                Window.update();
                const std::string Log = ProtocolLog();
                return Count(Log, Sent) > Asked && Count(Log, Configure) >= Answers + 2 && Window.size() == Before &&
                       !(Handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
            },
            5000);
        if (!Back)
            Failures += std::string(Request) + ": not back at " + std::to_string(Before.width()) + " x " +
                        std::to_string(Before.height()) + " in the normal state (" + std::to_string(Window.width()) +
                        " x " + std::to_string(Window.height()) + "); ";
    }
    return Failures;
}

}  // namespace

TEST(Wayland, FixedWindowsTurnDownMaximiseAndFullScreenAndTheGameGoesOn)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntil([] { return Window()->isVisible(); }, 5000));
    std::string About = "not run";
    QTimer::singleShot(0, [&] {
        QWidget* Widget = WidgetOf(*Form2);
        if (!WaitUntil([&] { return Widget->windowHandle() && Widget->windowHandle()->isExposed(); }, 10000))
            About = "the About window was never exposed";
        else
            About = RefuseLargerStates(*Widget);
        Form2->Close();
    });
    Form1->HiperBoton9Click(Form1->HiperBoton9);
    EXPECT_EQ(About, "");
    EXPECT_EQ(WidgetOf(*Form2)->size(), QSize(427, 259));
    // Fixed: the compositor is told so, and offers no maximise of its own.
    EXPECT_GE(Count(ProtocolLog(), R"(xdg_toplevel@\d+\.set_min_size\(427, 259\))"), 1);
    EXPECT_GE(Count(ProtocolLog(), R"(xdg_toplevel@\d+\.set_max_size\(427, 259\))"), 1);

    std::string Box = "not run";
    QSize BoxSize;
    QTimer::singleShot(0, [&] {
        QWidget* Modal = nullptr;
        if (!WaitUntil(
                [&] {
                    Modal = QApplication::activeModalWidget();
                    return Modal && Modal->windowHandle() && Modal->windowHandle()->isExposed();
                },
                10000)) {
            Box = "the message box was never exposed";
            return;
        }
        BoxSize = Modal->size();
        Box = RefuseLargerStates(*Modal);
        Modal->close();
    });
    ShowMessage("El juego ha terminado");
    EXPECT_EQ(Box, "");
    const std::string BoxSizeText = std::to_string(BoxSize.width()) + ", " + std::to_string(BoxSize.height());
    EXPECT_GE(Count(ProtocolLog(), R"(set_min_size\()" + BoxSizeText + R"(\))"), 1);
    EXPECT_GE(Count(ProtocolLog(), R"(set_max_size\()" + BoxSizeText + R"(\))"), 1);

    // Still connected, still playing: a new game starts and a piece falls.
    SendClick(*Form1->HiperBoton3, 10, 10);
    const int Row = Form1->Drommel1->PosY();
    EXPECT_TRUE(WaitUntil([&] { return Form1->Drommel1->PosY() != Row; }, 5000));
    EXPECT_EQ(Count(ProtocolLog(), R"(wl_display@\d+\.error\()"), 0);
}

TEST(Wayland, XClosesTheWindow)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntil([] { return Window()->isVisible(); }, 5000));
    SendClick(*Form1->HiperBoton7, 10, 10);
    EXPECT_TRUE(WaitUntil([] { return Count(ProtocolLog(), R"(xdg_toplevel@\d+\.destroy\(\))") >= 1; }, 5000));
    EXPECT_FALSE(Window()->isVisible());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROTOCOL_LOG\n", argv[0]);
        return 2;
    }
    LogPath = argv[1];
    // The protocol log goes to stderr from the first connection on; the test
    // reads it back from the file. Its own report stays on stdout.
    if (!std::freopen(LogPath.c_str(), "w", stderr))
        return 2;
    setenv("WAYLAND_DEBUG", "client", 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    const int Result = RUN_ALL_TESTS();
    Application->DestroyForms();
    return Result;
}
