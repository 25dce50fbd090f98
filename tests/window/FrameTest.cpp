// The window as laid out at start-up: the well fitted into its panel, the
// shape cut from the rounded rectangles, the caption area for dragging.
#include <sstream>

#include "Layout.h"
#include "Version.h"
#include "WindowFixture.h"

using FrameTest = WindowTest;

namespace {

// A control's bounds in its window's pixels.
TRect InWindow(const TControl& C)
{
    TRect R = Rect(C.Left(), C.Top(), C.Left() + C.Width(), C.Top() + C.Height());
    for (const TControl* P = C.Parent(); P && P->Parent(); P = P->Parent()) {
        R.Left += P->Left();
        R.Right += P->Left();
        R.Top += P->Top();
        R.Bottom += P->Top();
    }
    return R;
}

std::string Crop(const TRect& R)
{
    std::ostringstream Text;
    Text << R.Right - R.Left << 'x' << R.Bottom - R.Top << '+' << R.Left << '+' << R.Top;
    return Text.str();
}

TRect RectOf(const Layout::Crop& C) { return Rect(C.X, C.Y, C.X + C.W, C.Y + C.H); }

}  // namespace

// The end-to-end scripts and the page's test click, crop and read pixels by
// these numbers; one changed layout must not leave them aiming at the old
// places.
TEST_F(FrameTest, LayoutFileMatchesTheWindows)
{
    const TDrommel& D = *Form1->Drommel1;
    const TRect Well = InWindow(D);
    const TRect Panel = InWindow(*Form1->HiperPanel1);
    EXPECT_EQ(Layout::WindowWidth, Form1->Width()) << "WINDOW_W";
    EXPECT_EQ(Layout::WindowHeight, Form1->Height()) << "WINDOW_H";
    EXPECT_EQ(Layout::AboutWidth, Form2->Width()) << "ABOUT_W";
    EXPECT_EQ(Layout::AboutHeight, Form2->Height()) << "ABOUT_H";
    EXPECT_EQ(Layout::Panel.X, Panel.Left) << "PANEL_X";
    EXPECT_EQ(Layout::Panel.Y, Panel.Top) << "PANEL_Y";
    EXPECT_EQ(Layout::Well.X, Well.Left) << "WELL_X";
    EXPECT_EQ(Layout::Well.Y, Well.Top) << "WELL_Y";
    EXPECT_EQ(Layout::Cell, int{D.BlockSize()}) << "CELL";
    EXPECT_EQ(Layout::WellColumns, int{D.Columns()}) << "WELL_COLUMNS";
    EXPECT_EQ(Layout::WellRows, int{D.Rows()}) << "WELL_ROWS";
    const std::pair<const char*, std::pair<Layout::Crop, const TControl*>> Boxes[] = {
        {"NEXT_BOX", {Layout::NextBox, Form1->NextWin}},
        {"CURRENT_BOX", {Layout::CurrentBox, Form1->CurrWin}},
    };
    for (const auto& [Name, Box] : Boxes)
        EXPECT_EQ(Crop(RectOf(Box.first)), Crop(InWindow(*Box.second))) << Name;
    const TRect Level = InWindow(*Form1->Label1);
    EXPECT_EQ(Layout::LevelText.X, Level.Left) << "LEVEL_TEXT";
    EXPECT_EQ(Layout::LevelText.Y, Level.Top) << "LEVEL_TEXT";
    const TRect Holder = RectOf(Layout::LevelLabel);
    EXPECT_TRUE(Holder.Left <= Level.Left && Holder.Top <= Level.Top && Holder.Right >= Level.Right &&
                Holder.Bottom >= Level.Bottom)
        << "LEVEL_LABEL " << Crop(Holder) << " does not hold the level label at " << Crop(Level);
    const std::pair<const char*, std::pair<Layout::Point, const TControl*>> Points[] = {
        {"JUGAR", {Layout::Jugar, Form1->HiperBoton3}},       {"HELP", {Layout::Help, Form1->HiperBoton9}},
        {"MINIMISE", {Layout::Minimise, Form1->HiperBoton8}}, {"CLOSE", {Layout::Close, Form1->HiperBoton7}},
        {"TITLE", {Layout::Title, Form1->HiperBoton1}},
    };
    for (const auto& [Name, Place] : Points) {
        const auto [P, Control] = Place;
        const TRect R = InWindow(*Control);
        EXPECT_TRUE(P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom)
            << Name << " (" << P.X << ", " << P.Y << ") is not on " << Control->Caption() << " at " << Crop(R);
    }
}

TEST_F(FrameTest, WellIsFittedToWholeCellsInsideItsPanel)
{
    const TDrommel& D = *Form1->Drommel1;
    EXPECT_EQ(D.Parent(), Form1->HiperPanel1);
    // Read as numbers, so that a failure prints them as such.
    EXPECT_EQ(D.Left(), Layout::WellLeft) << "the well's left edge in its panel";
    EXPECT_EQ(D.Top(), Layout::WellTop) << "the well's top edge in its panel";
    EXPECT_EQ(D.Width(), Layout::WellWidth) << "the well's width";
    EXPECT_EQ(D.Height(), Layout::WellHeight) << "the well's height";
    EXPECT_EQ(int{D.Columns()}, Layout::WellColumns) << "the well's columns";
    EXPECT_EQ(int{D.Rows()}, Layout::WellRows) << "the well's rows";
    EXPECT_EQ(int{D.BlockSize()}, Layout::Cell) << "the well's cell size";
    EXPECT_EQ(Form1->ClientWidth(), Layout::WindowWidth) << "the window's width";
    EXPECT_EQ(Form1->ClientHeight(), Layout::WindowHeight) << "the window's height";
    EXPECT_EQ(Form1->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_TRUE(Form1->KeyPreview());
    EXPECT_EQ(Form1->Caption(), "Galdrix " GALDRIX_VERSION);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 1000u);
}

TEST_F(FrameTest, ShapeIsTheExclusiveOrOfTheRoundedControls)
{
    const TRegion* Shape = Form1->WindowRegion();
    ASSERT_NE(Shape, nullptr);
    struct Probe {
        int X, Y;
        bool Inside;
        const char* Where;
    };
    const Probe Probes[] = {
        {144, 15, true, "title strip"},
        {144, 200, true, "well panel"},
        {340, 15, true, "caption buttons strip"},
        {340, 40, true, "next-piece heading"},
        {340, 100, true, "next-piece box"},
        {340, 156, true, "current-piece heading"},
        {340, 200, true, "current-piece box"},
        {360, 293, true, "score heading"},
        {360, 350, true, "score box"},
        {0, 0, false, "rounded corner of the title strip"},
        {287, 31, false, "rounded corner of the panel"},
        {340, 49, false, "seam: next heading meets its box"},
        {340, 147, false, "seam: next box meets the current heading"},
        {340, 165, false, "seam: current heading meets its box"},
        {360, 306, false, "seam: score heading meets its box"},
        {410, 100, false, "strip right of the side column"},
        {340, 270, false, "gap above the score heading"},
        {100, 406, false, "rows below the panels"},
        {433, 407, false, "bottom-right corner"},
    };
    for (const Probe& P : Probes)
        EXPECT_EQ(Shape->Contains(P.X, P.Y), P.Inside) << P.Where << " (" << P.X << ", " << P.Y << ")";
    // The seams run along the whole shared row but where the corners curve away.
    EXPECT_TRUE(Shape->Contains(340, 48));
    EXPECT_TRUE(Shape->Contains(340, 50));
}

TEST_F(FrameTest, OnlyTheInsideOfTheTitleStripDragsTheWindow)
{
    Form1->SetBounds(100, 50, Form1->Width(), Form1->Height());
    struct Probe {
        int X, Y, Expected;
    };
    const Probe Probes[] = {
        {1, 1, HTCAPTION},   {287, 30, HTCAPTION}, {144, 15, HTCAPTION}, {0, 15, HTCLIENT},    {144, 0, HTCLIENT},
        {288, 15, HTCLIENT}, {144, 31, HTCLIENT},  {340, 15, HTCLIENT},  {144, 200, HTCLIENT},
    };
    for (const Probe& P : Probes) {
        SetCursorPos(100 + P.X, 50 + P.Y);
        EXPECT_EQ(Form1->WMNCHitTest(), P.Expected) << P.X << ", " << P.Y;
    }
}

TEST_F(FrameTest, ThePaintedWindowShowsTheFrameAndAnEmptyBlackWell)
{
    Form1->Show();
    const auto Picture = GrabWindow(*Form1);
    TCanvas& C = Picture->Canvas();
    // Inside the well: the black background, cells and gaps alike.
    const auto [WellX, WellY] = Layout::Well;
    EXPECT_EQ(C.Pixels(WellX + Layout::Cell / 2, WellY + Layout::Cell / 2), clBlack) << "inside the first cell";
    EXPECT_EQ(C.Pixels(WellX + Layout::Cell, WellY + Layout::Cell), clBlack) << "on the grid line after it";
    // Each control shows its own surface at its place in the window.
    EXPECT_EQ(C.Pixels(144, 2), Form1->HiperBoton1->Canvas()->Pixels(144, 2));
    EXPECT_EQ(C.Pixels(20, 31 + 200), Form1->HiperPanel1->Canvas()->Pixels(20, 200));
    EXPECT_EQ(C.Pixels(288 + 50, 49 + 5), Form1->HiperPanel2->Canvas()->Pixels(50, 5));
    // The windowed panel is opaque wherever it paints.
    EXPECT_NE(C.Pixels(20, 31 + 200), clNone);
    Form1->Hide();
}

TEST_F(FrameTest, NewPieceRedrawsBothPreviewBoxes)
{
    Start();
    const TDrommel& D = *Form1->Drommel1;
    const auto ColourOf = [&](int Index) { return D.PieceList(Index).Color; };
    // Every shape of the set has a block in its matrix's first or second column
    // of the first three rows; find the first painted cell and compare.
    const auto FirstBlock = [](TCanvas& Canvas) {
        for (int Y = 0; Y < 62; ++Y)
            for (int X = 0; X < 57; ++X)
                if (Canvas.Pixels(X, Y) != clBlack)
                    return Canvas.Pixels(X, Y);
        return clBlack;
    };
    EXPECT_EQ(FirstBlock(*Form1->NextWin->Canvas()), ColourOf(D.NextIndex));
    EXPECT_EQ(FirstBlock(*Form1->CurrWin->Canvas()), ColourOf(D.CurrentIndex));
    EXPECT_EQ(Form1->NextWin->Canvas()->Pixels(0, 0), clBlack);
    // Turning the falling piece leaves the current-piece box as it was.
    const TColor Corner = Form1->CurrWin->Canvas()->Pixels(20, 20);
    for (int i = 0; i < 4; ++i) {
        Form1->Drommel1->MoveDown();
        Form1->Drommel1->Rotate(0);
        Form1->Drommel1->MoveDown();
    }
    ASSERT_EQ(D.EmptyTopRows(), 16);  // still the same piece
    EXPECT_EQ(Form1->CurrWin->Canvas()->Pixels(20, 20), Corner);
}

TEST_F(FrameTest, HelpOpensTheAboutWindowModallyWhileTheTimerRuns)
{
    Start();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(Form2->Caption(), "Acerca de ...");
    EXPECT_EQ(Form2->ClientWidth(), 427);
    EXPECT_EQ(Form2->ClientHeight(), 259);
    EXPECT_EQ(Form2->Color(), 0xE2FEE7);
    EXPECT_EQ(Form2->Label1->Caption(), "Controles (Teclado numérico):");
    EXPECT_EQ(Form2->Label6->Caption(), "8 Rotar");

    // A piece keeps falling while the About window is open; a second timer
    // closes the window once the fall has been seen.
    Form1->Timer1->SetInterval(50);
    const int StartY = Form1->Drommel1->PosY();
    bool SeenOpen = false;
    TTimer Closer(nullptr);
    Closer.SetInterval(300);
    Closer.OnTimer = [&](TObject*) {
        SeenOpen = Form2->Visible();
        Closer.SetEnabled(false);
        Form2->Close();
    };
    SendClick(*Form1->HiperBoton9, 10, 10);
    EXPECT_TRUE(SeenOpen);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_GT(Form1->Drommel1->PosY(), StartY);
}

TEST_F(FrameTest, AboutWindowBelongsToTheMainWindowAndEscapeClosesIt)
{
    Start();
    // Should Escape not close it, a second timer does, so the test ends.
    bool SeenOpen = false;
    bool Owned = false;
    TTimer Escape(nullptr);
    Escape.SetInterval(100);
    Escape.OnTimer = [&](TObject*) {
        Escape.SetEnabled(false);
        SeenOpen = ActiveModal().Open && ActiveModal().Caption == "Acerca de ...";
        Owned = WindowOwnedBy(*Form2, *Form1);
        SendKey(*Form2, '\x1b');
    };
    bool Rescued = false;
    TTimer Rescue(nullptr);
    Rescue.SetInterval(3000);
    Rescue.OnTimer = [&](TObject*) {
        Rescue.SetEnabled(false);
        Rescued = true;
        Form2->Close();
    };
    Form1->HiperBoton9Click(Form1->HiperBoton9);
    Rescue.SetEnabled(false);
    EXPECT_TRUE(SeenOpen);
    EXPECT_TRUE(Owned);
    EXPECT_FALSE(Rescued);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(ActiveModal().Open);
    EXPECT_EQ(Form2->Caption(), "Acerca de ...");

    // The main window is no dialog: Escape leaves it and the game alone.
    Form1->Show();
    const int X = Form1->Drommel1->PosX();
    // The key is handled as it is sent; whatever it might have posted (a
    // close, a hide) is handled once the queue is drained.
    SendKey(*Form1, '\x1b');
    Application->ProcessMessages();
    EXPECT_TRUE(Form1->Visible());
    Form1->Hide();
    EXPECT_TRUE(Form1->Drommel1->Playing());
    EXPECT_EQ(Form1->Drommel1->PosX(), X);
    EXPECT_EQ(Form1->Caption(), "Galdrix " GALDRIX_VERSION);
}

TEST_F(FrameTest, ABoxForAMinimisedGameWaitsUntilTheGameIsBack)
{
    // The real box this time, not the captured message.
    SetShowMessageHook(nullptr);
    Form1->Show();
    Form1->Drommel1->NewGame();
    Form1->SetWindowState(TWindowState::wsMinimized);
    ASSERT_TRUE(WaitUntil([] { return Form1->WindowState() == TWindowState::wsMinimized; }, 2000));

    // While the game stays minimised no box opens, the timers go on and keys
    // reach the game no more than behind the open box; once it is restored
    // the box opens, and closing it returns from ShowMessage.
    int Ticks = 0;
    bool OpenWhileMinimised = true;
    int Moved = -1;
    bool OpenAfterRestore = false;
    TTimer Restore(nullptr);
    TTimer Close(nullptr);
    Restore.SetInterval(200);
    Restore.OnTimer = [&](TObject*) {
        Restore.SetEnabled(false);
        OpenWhileMinimised = ActiveModal().Open;
        const int X = Form1->Drommel1->PosX();
        SendKey(*Form1, '4');
        SendKey(*Form1, '4');
        Moved = Form1->Drommel1->PosX() - X;
        Form1->SetWindowState(TWindowState::wsNormal);
        Close.SetEnabled(true);
    };
    TTimer Ticker(nullptr);
    Ticker.SetInterval(10);
    Ticker.OnTimer = [&](TObject*) { ++Ticks; };
    Close.SetEnabled(false);
    Close.SetInterval(300);
    Close.OnTimer = [&](TObject*) {
        Close.SetEnabled(false);
        OpenAfterRestore = ActiveModal().Open && ActiveModal().Text == "El juego ha terminado";
        CloseActiveModal();
    };
    ShowMessage("El juego ha terminado");
    EXPECT_FALSE(OpenWhileMinimised);
    EXPECT_EQ(Moved, 0);
    EXPECT_TRUE(OpenAfterRestore);
    EXPECT_GT(Ticks, 5);
    EXPECT_NE(Form1->WindowState(), TWindowState::wsMinimized);
    Form1->Hide();
}
