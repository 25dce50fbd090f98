// The falling piece: where it starts, how it moves and turns, and what stops it.
#include <gtest/gtest.h>

#include <algorithm>

#include "WellFixture.h"

namespace {

// Drives the falling piece through the well that WellTest lays out, then compares where its blocks
// end up, what was painted and which events came. Most tests call StartWith to begin a new game
// with a chosen piece, move, turn or drop it, and read the result from PosX, PosY and the piece's
// matrix. PieceCells turns those into well cells and Extent reduces the cells to a bounding box,
// so expectations can speak of blocks instead of the square that holds them. Painting is observed
// between StartRecording and TakeFigures, so any preparation that paints has to come before the
// recording starts.
struct TExtent {
    int FirstCol, LastCol, FirstRow, LastRow;
    bool operator==(const TExtent&) const = default;
};

// GoogleTest uses this to print both boxes in words when a comparison fails.
std::ostream& operator<<(std::ostream& Out, const TExtent& E)
{
    return Out << "columns " << E.FirstCol << ".." << E.LastCol << ", rows " << E.FirstRow << ".." << E.LastRow;
}

// Needs a current piece, because PieceCells dereferences it without asking.
TExtent Extent(const TDrommel& D)
{
    // The limits start inverted and far outside the well, so the first block replaces all four of
    // them.
    TExtent E{1000, -1000, 1000, -1000};
    for (const TPoint& P : PieceCells(D)) {
        E.FirstCol = std::min(E.FirstCol, P.X);
        E.LastCol = std::max(E.LastCol, P.X);
        E.FirstRow = std::min(E.FirstRow, P.Y);
        E.LastRow = std::max(E.LastRow, P.Y);
    }
    return E;
}

class MotionTest : public WellTest {};

TEST_F(MotionTest, StartPositionsInATwelveColumnWell)
{
    struct Case {
        int Piece;
        int PosX, PosY;
        TExtent Blocks;
    };
    // PosX and PosY place the top left corner of the piece's square, which may be empty. The Stick
    // fills only column 2 of its square, so PosX 6 puts its blocks in column 6 + 2 - 1 = 7. The
    // ten game pieces start with their lowest block in row 1; the added one-cell piece, index 10,
    // starts wholly above the top in row -3.
    const Case Cases[] = {
        {Stick, 6, -2, {7, 7, -2, 1}},    {Block, 6, 0, {6, 7, 0, 1}}, {Z, 6, 0, {6, 8, 0, 1}},
        {T, 6, 0, {6, 8, 0, 1}},          {S, 6, 0, {6, 8, 0, 1}},     {L, 5, -1, {6, 7, -1, 1}},
        {InverseL, 6, -1, {6, 7, -1, 1}}, {SemiL, 6, 0, {6, 7, 0, 1}}, {SuperL, 6, -1, {6, 8, -1, 1}},
        {DobleL, 7, -1, {7, 9, -1, 1}},   {10, 5, -3, {5, 5, -3, -3}},
    };
    std::vector<std::string> Lines = GameDefinitions;
    Lines.push_back("Dot;clRed;1;1");
    UseDefinitions(Lines);
    for (const Case& C : Cases) {
        SCOPED_TRACE(Lines[static_cast<std::size_t>(C.Piece)]);
        StartWith(C.Piece);
        EXPECT_EQ(D.PosX(), C.PosX);
        EXPECT_EQ(D.PosY(), C.PosY);
        EXPECT_EQ(Extent(D), C.Blocks);
    }
}

TEST_F(MotionTest, EveryPieceMovesSidewaysUpToTheWallsAndNoFurther)
{
    for (int Piece = Stick; Piece <= DobleL; ++Piece) {
        SCOPED_TRACE(GameDefinitions[static_cast<std::size_t>(Piece)]);
        StartWith(Piece);
        // The walls stop blocks, not the square: the Stick ends at PosX 0, where its filled second
        // column lies in well column 1.
        while (D.MoveLeft()) {}
        EXPECT_EQ(Extent(D).FirstCol, 1);
        const int PosX = D.PosX();
        StartRecording(*D.Canvas());
        EXPECT_FALSE(D.MoveLeft());
        EXPECT_TRUE(TakeFigures(*D.Canvas()).empty()) << "a refused move paints nothing";
        EXPECT_EQ(D.PosX(), PosX);

        while (D.MoveRight()) {}
        EXPECT_EQ(Extent(D).LastCol, 12);
        // Fits takes an offset from the current position, so this asks about one column further
        // right.
        EXPECT_FALSE(D.Fits(1, 0));
        EXPECT_FALSE(D.MoveRight());
    }
}

TEST_F(MotionTest, APieceAboveTheTopMovesOverOccupiedRowOne)
{
    StartWith(Stick);
    // The Stick starts at PosY -2, so row 3 of its square is well row -2 + 3 - 1 = 0. Upright it
    // would still have a block in row 1, the row filled below.
    D.Rotate(0);  // lying flat in row 3 of its square: well row 0
    ASSERT_EQ(Extent(D), (TExtent{6, 9, 0, 0}));
    FillRow(1, "############");
    EXPECT_TRUE(D.Fits(0, 0));
    EXPECT_FALSE(D.Fits(0, 1));
    while (D.MoveLeft()) {}
    EXPECT_EQ(Extent(D), (TExtent{1, 4, 0, 0}));
    while (D.MoveRight()) {}
    EXPECT_EQ(Extent(D), (TExtent{9, 12, 0, 0}));
}

TEST_F(MotionTest, AMoveRepaintsOnlyThePiecesCells)
{
    // A cell is painted 15 pixels wide and high, because FillRect leaves out the right and bottom
    // edges. Column 7, row 2 gives (97, 17, 112, 32), and the line at pixel 112 stays untouched
    // before column 8 begins at 113.
    const auto CellRect = [](TPoint C) { return Rect((C.X - 1) * 16 + 1, (C.Y - 1) * 16 + 1, C.X * 16, C.Y * 16); };
    const std::function<void()> Moves[] = {
        [this] { EXPECT_TRUE(D.MoveLeft()); },
        [this] { EXPECT_TRUE(D.MoveRight()); },
        [this] { EXPECT_EQ(D.MoveDown(), 1); },
        [this] { D.Rotate(1); },
    };
    for (const auto& Move : Moves) {
        // A new game for each move gives them all the same starting place. Two steps down bring
        // the T from rows 0 and 1 to rows 2 and 3, inside the well.
        StartWith(T);
        D.MoveDown();
        D.MoveDown();
        const std::vector<TPoint> Before = PieceCells(D);
        StartRecording(*D.Canvas());
        Move();
        const std::vector<TFigure> Figures = TakeFigures(*D.Canvas());
        const std::vector<TPoint> After = PieceCells(D);
        ASSERT_NE(Before, After);
        // Four fills erase the old cells and four draw the new ones, in that order. After a move
        // to the left the cells (6, 3) and (7, 3) belong to both sets, so erasing last would leave
        // holes in the piece.
        ASSERT_EQ(Figures.size(), 8u);
        // Figures are matched by index, so painting has to visit the blocks column by column, as
        // PieceCells does.
        for (std::size_t I = 0; I < 4; ++I) {
            EXPECT_EQ(Figures[I].Kind, TFigureKind::FillRect);
            EXPECT_EQ(Figures[I].Rect, CellRect(Before[I]));
            EXPECT_EQ(Figures[I].BrushColor, clBlack);
            EXPECT_EQ(Figures[4 + I].Kind, TFigureKind::FillRect);
            EXPECT_EQ(Figures[4 + I].Rect, CellRect(After[I]));
            EXPECT_EQ(Figures[4 + I].BrushColor, clPurple);
        }
    }
}

TEST_F(MotionTest, TurnsBothWaysComeBackAfterFour)
{
    // The Block is left out because a turn does not change it, which would break the comparison
    // after turns 1 to 3.
    for (int Piece : {Stick, Z, T, L, SuperL}) {
        for (std::uint8_t Direction : {std::uint8_t{0}, std::uint8_t{1}}) {
            SCOPED_TRACE(GameDefinitions[static_cast<std::size_t>(Piece)] + " direction " + std::to_string(Direction));
            StartWith(Piece);
            // Four steps down put the Stick's square in rows 2 to 5, clear of the top and the
            // floor.
            for (int Step = 0; Step < 4; ++Step)
                D.MoveDown();
            const TPieceMatrix Start = D.CurrentPiece()->Matrix;
            const TPoint Pos{D.PosX(), D.PosY()};
            for (int Turn = 1; Turn <= 4; ++Turn) {
                ASSERT_TRUE(D.CanRotate(Direction));
                D.Rotate(Direction);
                // Turns 1 to 3 must differ from the start and turn 4 must equal it. Even the
                // Stick's half turn differs: it stands in column 3 of its square instead of column
                // 2.
                EXPECT_EQ(D.CurrentPiece()->Matrix == Start, Turn == 4) << "turn " << Turn;
                EXPECT_EQ((TPoint{D.PosX(), D.PosY()}), Pos);
            }
        }
    }
    // Only the copy in play turns; the list keeps the piece as defined.
    StartWith(T);
    D.Rotate(0);
    EXPECT_EQ(MatrixText(D.CurrentPiece()->Matrix, 3), "010/110/010");
    EXPECT_EQ(MatrixText(D.PieceList(T).Matrix, 3), "010/111/000");
}

TEST_F(MotionTest, RefusedTurnsChangeNothing)
{
    struct Case {
        const char* Why;
        int Piece;
        // Brings a freshly started piece to the place where the turn is refused.
        std::function<void()> Setup;
        std::uint8_t Direction;
    };
    // Leaves the Stick at PosX 0; lying flat it would need columns 0 to 3.
    const auto LeftWall = [this] {
        while (D.MoveLeft()) {}
    };
    // Leaves the Stick at PosX 11; lying flat it would need columns 11 to 14 of 12.
    const auto RightWall = [this] {
        while (D.MoveRight()) {}
    };
    const Case Cases[] = {
        {"a turned block in column 0", Stick, LeftWall, 0},
        {"a turned block in column 0", Stick, LeftWall, 1},
        {"a turned block beyond the last column", Stick, RightWall, 0},
        {"a turned block below the floor", Stick,
         [this] {
             // The flat Stick comes to rest in row 16 with PosY 14, so standing up it would need
             // rows 14 to 17.
             D.Rotate(0);
             D.Drop();
         },
         0},
        {"a turned block below the floor", Stick,
         [this] {
             D.Rotate(0);
             D.Drop();
         },
         1},
        {"a turned block on a block", T,
         [this] {
             D.MoveDown();
             D.MoveDown();
             // With the T at PosX 6, PosY 2 this is the middle of its square's bottom row: empty
             // now, but filled after a turn either way.
             D.SetCells(7, 4, 2);
         },
         0},
        {"a turned block on a block", T,
         [this] {
             D.MoveDown();
             D.MoveDown();
             D.SetCells(7, 4, 2);
         },
         1},
        {"an unknown direction", T,
         [this] {
             // Here the T has room to turn, so only the direction can be the reason for the
             // refusal.
             D.MoveDown();
             D.MoveDown();
         },
         2},
        {"an unknown direction", L,
         [this] {
             D.MoveDown();
             D.MoveDown();
         },
         255},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Why) + ", direction " + std::to_string(C.Direction));
        StartWith(C.Piece);
        C.Setup();
        const TPieceMatrix Matrix = D.CurrentPiece()->Matrix;
        const TPoint Pos{D.PosX(), D.PosY()};
        EXPECT_FALSE(D.CanRotate(C.Direction));
        StartRecording(*D.Canvas());
        D.Rotate(C.Direction);
        EXPECT_TRUE(TakeFigures(*D.Canvas()).empty());
        EXPECT_EQ(D.CurrentPiece()->Matrix, Matrix);
        EXPECT_EQ((TPoint{D.PosX(), D.PosY()}), Pos);
    }
}

TEST_F(MotionTest, DropRestsThePieceWithoutLandingIt)
{
    StartWith(Block);
    D.SetCells(6, 7, 2);  // five rows below the Block's lower row
    LogEvents();
    EXPECT_TRUE(D.Drop());
    EXPECT_EQ(D.PosY(), 5);
    EXPECT_EQ(Extent(D), (TExtent{6, 7, 5, 6}));
    // A piece in play is not part of the well's cells; they stay empty until it lands.
    EXPECT_EQ(RowText(6), "............");
    EXPECT_TRUE(Log.empty());

    // Resting, it does not move again, but can still be steered.
    EXPECT_TRUE(D.Drop());
    EXPECT_EQ(D.PosY(), 5);
    EXPECT_TRUE(D.MoveRight());
    EXPECT_TRUE(D.MoveLeft());
    EXPECT_TRUE(Log.empty());

    // MoveDown returns 1 for a step and 0 when the piece lands instead. Landing writes its blocks
    // into the cells and brings the next piece.
    EXPECT_EQ(D.MoveDown(), 0);
    EXPECT_EQ(RowText(5), ".....##.....");
    EXPECT_EQ(RowText(6), ".....##.....");
    // A cell holds the piece index plus one, because 0 means empty.
    EXPECT_EQ(D.Cells(6, 5), Block + 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"NewPiece " + std::to_string(D.CurrentIndex)}));
}

TEST_F(MotionTest, NothingMovesBeforeTheFirstGame)
{
    // The definitions are installed as text, but no game has turned them into a piece list yet.
    LogEvents();
    StartRecording(*D.Canvas());
    EXPECT_FALSE(D.Fits(0, 0));
    EXPECT_FALSE(D.CanRotate(0));
    EXPECT_FALSE(D.MoveLeft());
    EXPECT_FALSE(D.MoveRight());
    D.Rotate(0);
    EXPECT_EQ(D.MoveDown(), 0);
    EXPECT_TRUE(D.Drop());
    EXPECT_FALSE(D.FixPiece());
    EXPECT_EQ(D.CurrentPiece(), nullptr);
    EXPECT_TRUE(TakeFigures(*D.Canvas()).empty());
    EXPECT_TRUE(Log.empty());
    // A spawn with no piece list has nothing to choose and must not fail.
    EXPECT_EQ(D.SpawnPiece(), 0);
    EXPECT_EQ(D.CurrentPiece(), nullptr);
    EXPECT_TRUE(Log.empty());
}

}  // namespace
