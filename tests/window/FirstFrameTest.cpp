// What painting the start-up costs: building both windows from their stored
// layouts paints nothing, the main window's first frame paints each of its
// controls exactly once and the hidden About window not at all. Once shown,
// a change still paints at once and a move paints no control anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Layout.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// The form and every control it owns.
std::vector<TControl*> ControlsOf(TForm& Form)
{
    std::vector<TControl*> Result{&Form};
    for (TComponent* C : Form.Components())
        if (auto* Control = dynamic_cast<TControl*>(C))
            Result.push_back(Control);
    return Result;
}

std::string Describe(const TControl& C)
{
    std::ostringstream Out;
    Out << '"' << C.AccessibleName() << "\" at " << C.Left() << "," << C.Top() << " " << C.Width() << "x" << C.Height();
    return Out.str();
}

class FirstFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPaintHook([this](TControl& C) { ++Paints[&C]; });
        Main = std::make_unique<TForm1>(nullptr);
        About = std::make_unique<TForm2>(nullptr);
    }

    void TearDown() override
    {
        SetPaintHook(nullptr);
        About.reset();
        Main.reset();
    }

    // Shows the form and waits for the screen's first frame of it.
    static void ShowAndWaitForFrame(TForm& Form)
    {
        TFrameCounter Frames(Form);
        Form.Show();
        ASSERT_TRUE(WaitUntil([&] { return Frames.Frames() > 0; }, 5000)) << "the window was never drawn";
    }

    int Total() const
    {
        int Sum = 0;
        for (const auto& [Control, Count] : Paints)
            Sum += Count;
        return Sum;
    }

    std::map<const TControl*, int> Paints;
    std::unique_ptr<TForm1> Main;
    std::unique_ptr<TForm2> About;
};

// Threads of this process by the name the system shows for them.
std::multiset<std::string> ThreadNames()
{
    std::multiset<std::string> Names;
    for (const auto& Task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream Comm(Task.path() / "comm");
        std::string Name;
        std::getline(Comm, Name);
        Names.insert(Name);
    }
    return Names;
}

}  // namespace

TEST_F(FirstFrameTest, MainWindowPaintsEachControlOnceAndTheHiddenAboutWindowNothing)
{
    EXPECT_EQ(Total(), 0) << "nothing paints while the windows are built";
    ShowAndWaitForFrame(*Main);

    const std::vector<TControl*> MainControls = ControlsOf(*Main);
    EXPECT_EQ(MainControls.size(), 22u) << "the window and its 21 controls";
    for (const TControl* C : MainControls)
        EXPECT_EQ(Paints[C], 1) << Describe(*C);
    for (const TControl* C : ControlsOf(*About))
        EXPECT_EQ(Paints[C], 0) << Describe(*C);
    EXPECT_EQ(Total(), static_cast<int>(MainControls.size()));

    // The well's first frame is the laid-out well of black cells.
    EXPECT_EQ(int{Main->Drommel1->Columns()}, Layout::WellColumns) << "the well's columns";
    EXPECT_EQ(Main->Drommel1->Canvas()->Pixels(8, 8), clBlack);
}

TEST_F(FirstFrameTest, DrawingTheWindowStartsNoThreads)
{
    // The toolkit blends large images on a pool of threads that, once
    // started, stay for the rest of the game.
    ShowAndWaitForFrame(*Main);
    TFrameCounter Frames(*Main);
    Main->HiperPanel1->Repaint();
    Main->Drommel1->Repaint();
    ASSERT_TRUE(WaitUntil([&] { return Frames.Frames() > 0; }, 5000)) << "the repaint never reached the screen";
    EXPECT_EQ(ThreadNames().count("Thread (pooled)"), 0u);
}

TEST_F(FirstFrameTest, ShownControlsPaintAtOnceHiddenOnesWhenFirstShown)
{
    ShowAndWaitForFrame(*Main);
    const int Shown = Total();

    // A write on a visible control paints before anything else happens.
    THiperBoton& Play = *Main->HiperBoton3;
    Play.SetColorHasta(clRed);
    EXPECT_EQ(Paints[&Play], 2);
    EXPECT_EQ(Total(), Shown + 1);

    // A move redraws the piece's cells without painting any control anew.
    TDrommel& Well = *Main->Drommel1;
    Well.NewGame();
    const int Started = Total();
    ASSERT_TRUE(Well.MoveLeft());
    ASSERT_EQ(Well.MoveDown(), 1);
    Well.Rotate(0);
    EXPECT_EQ(Total(), Started);

    // Writes on the hidden About window wait for its first showing, which
    // paints each of its controls once.
    About->Label8->SetCaption("el equipo");
    About->SetColor(clWhite);
    for (const TControl* C : ControlsOf(*About))
        EXPECT_EQ(Paints[C], 0) << Describe(*C);
    ShowAndWaitForFrame(*About);
    for (const TControl* C : ControlsOf(*About))
        EXPECT_EQ(Paints[C], 1) << Describe(*C);
    EXPECT_EQ(About->Canvas()->Pixels(2, 2), clWhite);
    About->Hide();
}
