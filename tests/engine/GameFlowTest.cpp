// What the well does at a landing: writing the piece, removing rows, the end of
// the game, the events and their order, and handlers that call back in.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "WellFixture.h"

namespace {

// The centre pixel of a cell on the well's own surface.
TColor ShownColor(TDrommel& D, int Col, int Row) { return D.Canvas()->Pixels((Col - 1) * 16 + 8, (Row - 1) * 16 + 8); }

class GameFlowTest : public WellTest {};

TEST_F(GameFlowTest, LandingWritesOnlyTheBlocksInsideTheWell)
{
    StartWith(Stick);
    D.SetCells(7, 3, 2);
    EXPECT_EQ(D.MoveDown(), 1);  // rows -1 .. 2
    EXPECT_EQ(D.MoveDown(), -1);
    EXPECT_EQ(D.Cells(7, 1), Stick + 1);
    EXPECT_EQ(D.Cells(7, 2), Stick + 1);
    EXPECT_EQ(RowText(1), "......#.....");
    EXPECT_EQ(RowText(2), "......#.....");
}

TEST_F(GameFlowTest, FullRowsAreRemovedInOnePassWithOneEvent)
{
    struct Case {
        const char* Why;
        std::vector<std::string> Bottom;  // the lowest rows, top to bottom, before the landing
        int Lines;
        std::vector<std::string> After;  // the same rows after it
        int Shift = 0;  // columns the Stick is moved right of 7 (left when negative)
    };
    // A vertical Stick falls into column 7 + Shift onto the highest block there.
    // The edge columns matter: a row whose last or first cell is the one
    // filled must count as full.
    const Case Cases[] = {
        {"four full rows under a partial one",
         {"#.#.........", "######.#####", "######.#####", "######.#####", "######.#####"},
         4,
         {"............", "............", "............", "............", "#.#........."}},
        {"rows 18 and 20 full, row 19 not",
         {"............", "######.#####", ".#####.#####", "######.#####"},
         2,
         {"............", "............", "......#.....", ".###########"}},
        {"no full row", {"......######", "#####.#####."}, 0, {"......######", "#####.#####."}},
        {"rows open only in the last column, one below where the Stick stops",
         {"###########.", "###########.", "#.##########", "###########."},
         2,
         {"...........#", "...........#", "#.##########", "###########."},
         5},
        {"rows open only in the first column, one below where the Stick stops",
         {".###########", ".###########", "#.##########", ".###########"},
         2,
         {"#...........", "#...........", "#.##########", ".###########"},
         -6},
    };
    D.SetRows(20);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Why);
        StartWith(Stick);
        const int First = 20 - static_cast<int>(C.Bottom.size()) + 1;
        for (std::size_t I = 0; I < C.Bottom.size(); ++I)
            FillRow(First + static_cast<int>(I), C.Bottom[I]);
        for (int I = 0; I < C.Shift; ++I)
            ASSERT_TRUE(D.MoveRight());
        for (int I = 0; I > C.Shift; --I)
            ASSERT_TRUE(D.MoveLeft());
        LogEvents();
        Log.clear();
        D.Drop();
        EXPECT_EQ(D.MoveDown(), 0);
        for (std::size_t I = 0; I < C.After.size(); ++I)
            EXPECT_EQ(RowText(First + static_cast<int>(I)), C.After[I]) << "row " << First + static_cast<int>(I);
        std::vector<std::string> Expected;
        if (C.Lines > 0)
            Expected.push_back("LineFull " + std::to_string(C.Lines));
        Expected.push_back("NewPiece " + std::to_string(D.CurrentIndex));
        EXPECT_EQ(Log, Expected);
    }
}

TEST_F(GameFlowTest, EmptyTopRowsLooksOnlyAtTheLiveWell)
{
    StartWith(Block);
    EXPECT_EQ(D.EmptyTopRows(), 16);
    D.SetCells(13, 1, 2);  // beyond Columns
    D.SetCells(1, 17, 2);  // below Rows
    EXPECT_EQ(D.EmptyTopRows(), 16);
    D.SetCells(12, 9, 2);
    EXPECT_EQ(D.EmptyTopRows(), 8);
    D.SetCells(3, 1, 2);
    EXPECT_EQ(D.EmptyTopRows(), 0);
    // A new game clears the whole array, the cells outside the live well too.
    D.NewGame();
    EXPECT_EQ(D.Cells(13, 1), 0);
    EXPECT_EQ(D.Cells(1, 17), 0);
    EXPECT_EQ(D.Cells(30, 50), 0);
    EXPECT_THROW(D.Cells(31, 1), EListError);
    EXPECT_THROW(D.Cells(1, 0), EListError);
}

TEST_F(GameFlowTest, GameOverIsJudgedOnTheSquaresTopRowAlone)
{
    // The Block lands with its top in row 1: the game goes on.
    StartWith(Block);
    LogEvents();
    FillRow(3, ".....##.....");
    EXPECT_EQ(D.MoveDown(), 1);
    EXPECT_EQ(D.PosY(), 1);
    EXPECT_EQ(D.MoveDown(), 0);
    EXPECT_TRUE(D.Playing());
    EXPECT_EQ(RowText(1), ".....##.....");
    EXPECT_EQ(Log.size(), 1u);

    // The flat Stick lies in the third row of its square: all four blocks land
    // in row 1, yet the square's top is above the well, and that ends the game.
    StartWith(Stick);
    Log.clear();
    D.Rotate(0);
    FillRow(2, ".....####...");
    EXPECT_EQ(D.MoveDown(), 1);
    EXPECT_EQ(D.PosY(), -1);
    EXPECT_EQ(D.MoveDown(), -1);
    EXPECT_FALSE(D.Playing());
    EXPECT_EQ(RowText(1), ".....####...");
    EXPECT_EQ(Log, (std::vector<std::string>{"GameEnd", "NewPiece " + std::to_string(D.CurrentIndex)}));
}

TEST_F(GameFlowTest, OrderOfEventsWhenTheFirstPieceEndsTheGame)
{
    StartWith(Block);
    FillRow(2, ".....##.....");
    D.OnGameEnd = [this](TObject*) {
        Log.push_back("GameEnd");
        EXPECT_TRUE(D.Playing());
        EXPECT_EQ(RowText(1), "............") << "not yet written";
    };
    D.OnNewPiece = [this](TObject*, int Piece) {
        Log.push_back("NewPiece " + std::to_string(Piece));
        EXPECT_FALSE(D.Playing());
        EXPECT_EQ(RowText(1), ".....##.....");
    };
    EXPECT_EQ(D.MoveDown(), -1);
    // A new current and next piece are chosen even though the game is over.
    EXPECT_EQ(Log, (std::vector<std::string>{"GameEnd", "NewPiece " + std::to_string(D.CurrentIndex)}));
    EXPECT_EQ(D.PosY(), StartPosition(*D.CurrentPiece(), 12).Y);
}

TEST_F(GameFlowTest, AfterTheEndOnlyLandingsGoOn)
{
    StartWith(Block);
    FillRow(2, ".....##.....");
    D.NextIndex = Stick;
    EXPECT_EQ(D.MoveDown(), -1);
    ASSERT_FALSE(D.Playing());
    ASSERT_EQ(D.CurrentIndex, Stick);

    LogEvents();
    const TPoint Pos{D.PosX(), D.PosY()};
    EXPECT_FALSE(D.Fits(0, 0));
    EXPECT_FALSE(D.CanRotate(0));
    EXPECT_FALSE(D.MoveLeft());
    EXPECT_FALSE(D.MoveRight());
    D.Rotate(0);
    EXPECT_EQ((TPoint{D.PosX(), D.PosY()}), Pos);
    EXPECT_TRUE(Log.empty());

    // MoveDown lands the Stick where it stands: its lowest block in row 1.
    D.NextIndex = Stick;
    EXPECT_EQ(D.MoveDown(), -1);
    EXPECT_EQ(D.Cells(7, 1), Stick + 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"NewPiece 0"}));

    // Drop raises it one row first, so it lands wholly above the well.
    Log.clear();
    D.SetCells(7, 1, 0);
    EXPECT_TRUE(D.Drop());
    EXPECT_EQ(RowText(1), ".....#......");
    EXPECT_EQ(Log, (std::vector<std::string>{"NewPiece " + std::to_string(D.CurrentIndex)}));

    // Rows completed after the end are still removed and reported, and the
    // end is not announced again.
    Log.clear();
    FillRow(1, "############");
    EXPECT_EQ(D.MoveDown(), -1);
    EXPECT_EQ(Log, (std::vector<std::string>{"LineFull 1", "NewPiece " + std::to_string(D.CurrentIndex)}));
    EXPECT_FALSE(D.Playing());
}

TEST_F(GameFlowTest, OrderAtALandingThatRemovesRows)
{
    StartWith(Stick);
    for (int Row = 13; Row <= 16; ++Row)
        FillRow(Row, "######.#####");
    D.Repaint();
    D.Drop();
    ASSERT_EQ(ShownColor(D, 7, 16), clWhite);
    // Inside OnLineFull the rows are gone from the cells but still on screen;
    // the repaint comes before the next piece.
    D.OnLineFull = [this](TObject*, int Lines) {
        Log.push_back("LineFull " + std::to_string(Lines));
        EXPECT_EQ(RowText(16), "............");
        EXPECT_EQ(D.EmptyTopRows(), 16);
        EXPECT_EQ(ShownColor(D, 1, 16), clRed);
    };
    D.OnNewPiece = [this](TObject*, int Piece) {
        Log.push_back("NewPiece " + std::to_string(Piece));
        EXPECT_EQ(ShownColor(D, 1, 16), clBlack);
    };
    EXPECT_EQ(D.MoveDown(), 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"LineFull 4", "NewPiece " + std::to_string(D.CurrentIndex)}));
}

TEST_F(GameFlowTest, ANewGameStartedFromOnLineFullIsReplacedByTheLandingsSpawn)
{
    StartWith(Stick);
    FillRow(16, "######.#####");
    int Announced = -1;
    D.OnLineFull = [this](TObject*, int) {
        Log.push_back("LineFull");
        // The new level brings more shapes: the piece list is rebuilt with
        // another size while the landing is still on the stack.
        D.Pieces().Add("Dot;clRed;1;1");
        D.NewGame();
    };
    D.OnNewPiece = [this, &Announced](TObject*, int Piece) {
        Log.push_back("NewPiece " + std::to_string(Piece));
        if (Announced < 0)
            Announced = D.NextIndex;
    };
    D.Drop();
    EXPECT_EQ(D.MoveDown(), 0);
    ASSERT_EQ(Log.size(), 3u);
    EXPECT_EQ(Log[0], "LineFull");
    // The piece NewGame placed never falls: the one it announced comes first.
    EXPECT_EQ(D.CurrentIndex, Announced);
    EXPECT_EQ(Log[2], "NewPiece " + std::to_string(Announced));
    EXPECT_EQ(D.PieceCount(), 11);
    EXPECT_TRUE(D.Playing());
    for (int Row = 1; Row <= 16; ++Row)
        EXPECT_EQ(RowText(Row), "............") << "row " << Row;
    EXPECT_EQ(D.PosY(), StartPosition(*D.CurrentPiece(), 12).Y);
}

TEST_F(GameFlowTest, AThrowingOnLineFullStopsTheRepaintButNotTheSpawn)
{
    StartWith(Stick);
    FillRow(16, "######.#####");
    D.Repaint();
    D.Drop();
    D.OnLineFull = [](TObject*, int) { throw Exception("handler failed"); };
    D.OnNewPiece = [this](TObject*, int Piece) {
        Log.push_back("NewPiece " + std::to_string(Piece));
        EXPECT_EQ(ShownColor(D, 1, 16), clRed) << "the landing's repaint was skipped";
    };
    EXPECT_EQ(D.MoveDown(), 0);
    EXPECT_EQ(Log.size(), 1u);
    EXPECT_EQ(RowText(16), "......#.....");
    EXPECT_EQ(ShownColor(D, 1, 16), clBlack) << "MoveDown's own repaint still runs";

    // FixPiece reports the failure instead of passing it on.
    FillRow(16, "############");
    EXPECT_FALSE(D.FixPiece());
    D.OnLineFull = nullptr;
    FillRow(16, "############");
    EXPECT_TRUE(D.FixPiece());
}

TEST_F(GameFlowTest, AHandlerMayReplaceItselfWhileItRuns)
{
    StartWith(Stick);
    FillRow(16, "######.#####");
    D.Drop();
    int Calls = 0;
    D.OnLineFull = [this, &Calls](TObject*, int) {
        ++Calls;
        D.OnLineFull = nullptr;
    };
    D.OnNewPiece = [this, &Calls](TObject*, int) {
        ++Calls;
        D.OnNewPiece = nullptr;
    };
    EXPECT_EQ(D.MoveDown(), 0);
    EXPECT_EQ(Calls, 2);
}

TEST_F(GameFlowTest, TheAnnouncedNextPieceOpensTheNextGameWithinIndex255)
{
    // A list of 300 one-block pieces: indices above 255 are never carried
    // over, so they give the same random first piece as no announcement.
    std::vector<std::string> Lines;
    for (int I = 0; I < 300; ++I) {
        std::string Line = "P";
        Line += std::to_string(I);
        Line += ";clRed;1;1";
        Lines.push_back(std::move(Line));
    }
    UseDefinitions(Lines);
    const auto FirstPiece = [this](int Next) {
        D.NextIndex = Next;
        D.NewGame();
        return D.CurrentIndex;
    };
    EXPECT_EQ(FirstPiece(255), 255);
    EXPECT_EQ(FirstPiece(0), 0);
    const int Random = FirstPiece(-1);
    ASSERT_TRUE(Random != 256 && Random != 299) << "the seed must tell the cases apart";
    EXPECT_EQ(FirstPiece(256), Random);
    EXPECT_EQ(FirstPiece(299), Random);
    EXPECT_EQ(FirstPiece(300), Random);

    // Every next piece announced is the one that comes, also after the end.
    UseDefinitions(GameDefinitions);
    D.NewGame();
    for (int Landing = 0; Landing < 20; ++Landing) {
        const int Next = D.NextIndex;
        ASSERT_GE(Next, 0);
        ASSERT_LT(Next, D.PieceCount());
        while (D.MoveDown() == 1) {}
        EXPECT_EQ(D.CurrentIndex, Next);
    }
}

}  // namespace
