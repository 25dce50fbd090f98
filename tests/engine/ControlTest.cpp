// The well as a control: its properties, their limits, and the exact pixels it
// paints on its own surface and on other canvases.
#include <gtest/gtest.h>

#include "WellFixture.h"

namespace {

// A well's width is Columns times BlockSize plus one closing gap line, so 9 x 16 + 1 gives 145,
// and its height 20 x 16 + 1 gives 321.
TEST(DrommelDefaultsTest, ANewWell)
{
    TDrommel D(nullptr);
    EXPECT_EQ(D.Width(), 145);
    EXPECT_EQ(D.Height(), 321);
    EXPECT_EQ(D.Columns(), 9);
    EXPECT_EQ(D.Rows(), 20);
    EXPECT_EQ(D.BlockSize(), 16);
    EXPECT_EQ(D.Color(), clBlack);
    EXPECT_EQ(D.GridColor(), 0xFFFFFF);
    EXPECT_FALSE(D.DrawGrid());
    EXPECT_FALSE(D.UseDefaultPieces());
    EXPECT_EQ(D.Pieces().Items(), D.DefaultPieces().Items());
    EXPECT_EQ(D.Pieces().Count(), 7);
    // The starting list holds the same items as the default list but is a separate object, so a
    // change to one need not show in the other.
    EXPECT_NE(&D.Pieces(), &D.DefaultPieces());
    // No piece is announced yet; index 0 would be a real piece, so -1 marks the absence.
    EXPECT_EQ(D.NextIndex, -1);
    EXPECT_EQ(D.CurrentIndex, 0);
    EXPECT_FALSE(D.Playing());
    EXPECT_EQ(D.PosX(), 0);
    EXPECT_EQ(D.PosY(), 0);
    EXPECT_EQ(D.PieceCount(), 0);
    EXPECT_EQ(D.CurrentPiece(), nullptr);
    EXPECT_FALSE(D.OnLineFull || D.OnGameEnd || D.OnNewPiece);
    // The cell array has its full 30 by 50 extent whatever Columns and Rows say, so cells outside
    // the 9 by 20 live well can be read and start empty.
    for (int Col = 1; Col <= 30; ++Col)
        for (int Row = 1; Row <= 50; ++Row)
            ASSERT_EQ(D.Cells(Col, Row), 0);
    // Painted at creation: the corner gap and a cell are in the background.
    EXPECT_EQ(D.Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(D.Canvas()->Pixels(8, 8), clBlack);
}

TEST(DrommelSizeTest, SizeFollowsColumnsRowsAndBlockSize)
{
    struct Case {
        const char* Write;
        std::function<void(TDrommel&)> Apply;
        int Columns, Rows, BlockSize, Width, Height;
    };
    // Out-of-range values are clamped, not refused: columns to 2..30 and rows to 2..50, so 60 rows
    // become 50 and the height 50 x 16 + 1 = 801. A BlockSize of 0 is accepted and leaves only the
    // closing gap line, 1 by 1.
    const Case Cases[] = {
        {"Columns 12", [](TDrommel& D) { D.SetColumns(12); }, 12, 20, 16, 193, 321},
        {"Rows 16", [](TDrommel& D) { D.SetRows(16); }, 9, 16, 16, 145, 257},
        {"Rows 1", [](TDrommel& D) { D.SetRows(1); }, 9, 2, 16, 145, 33},
        {"Rows 60", [](TDrommel& D) { D.SetRows(60); }, 9, 50, 16, 145, 801},
        {"Columns 0", [](TDrommel& D) { D.SetColumns(0); }, 2, 20, 16, 33, 321},
        {"Columns 31", [](TDrommel& D) { D.SetColumns(31); }, 30, 20, 16, 481, 321},
        {"BlockSize 0", [](TDrommel& D) { D.SetBlockSize(0); }, 9, 20, 0, 1, 1},
        {"BlockSize 10", [](TDrommel& D) { D.SetBlockSize(10); }, 9, 20, 10, 91, 201},
        {"BlockSize 32", [](TDrommel& D) { D.SetBlockSize(32); }, 9, 20, 32, 289, 641},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Write);
        // A new well for each case keeps one write from affecting the next.
        TDrommel D(nullptr);
        // A position other than the origin shows that resizing leaves the top left corner in
        // place.
        D.SetLeft(43);
        D.SetTop(53);
        C.Apply(D);
        EXPECT_EQ(D.Columns(), C.Columns);
        EXPECT_EQ(D.Rows(), C.Rows);
        EXPECT_EQ(D.BlockSize(), C.BlockSize);
        EXPECT_EQ(D.Width(), C.Width);
        EXPECT_EQ(D.Height(), C.Height);
        EXPECT_EQ(D.Left(), 43);
        EXPECT_EQ(D.Top(), 53);
    }
}

class DrommelControlTest : public WellTest {
protected:
    // What every pixel of a well of 16-pixel cells should show: background on
    // the gap lines, otherwise the colour of the cell's piece.
    void ExpectWellPixels(TColor Background, const std::function<TColor(int Col, int Row)>& BlockColor)
    {
        int Wrong = 0;
        for (int Y = 0; Y < D.Height(); ++Y) {
            for (int X = 0; X < D.Width(); ++X) {
                const bool Gap = X % 16 == 0 || Y % 16 == 0;
                // Pixel 17 belongs to column 17 / 16 + 1 = 2. The last gap line, X = 192 in a well
                // of 12 columns, would give column 13, but gap pixels never reach BlockColor.
                const TColor Expected = Gap ? Background : BlockColor(X / 16 + 1, Y / 16 + 1);
                // The count rises only on a mismatch, since && stops early otherwise. The first
                // five are reported one by one and the rest only counted, so a wholly wrong
                // picture doesn't flood the output.
                if (D.Canvas()->Pixels(X, Y) != Expected && ++Wrong <= 5)
                    ADD_FAILURE() << "pixel " << X << ", " << Y << " is " << std::hex << D.Canvas()->Pixels(X, Y)
                                  << ", expected " << Expected;
            }
        }
        EXPECT_EQ(Wrong, 0);
    }
};

TEST_F(DrommelControlTest, CellsFillTheirSquareAndLeaveTheGapInTheBackground)
{
    // A finished game: the piece list is there, the falling piece not drawn.
    StartWith(Block);
    // Row 2 is blocked under the Block's two columns, so the first MoveDown cannot lower it and
    // returns -1, the end of the game.
    FillRow(2, ".....##.....");
    ASSERT_EQ(D.MoveDown(), -1);
    D.ClearWell();
    // A cell holds the piece's index plus one, because 0 means empty.
    D.SetCells(1, 1, Block + 1);
    D.SetCells(3, 2, Stick + 1);
    D.SetCells(12, 16, T + 1);
    D.Repaint();
    ExpectWellPixels(clBlack, [](int Col, int Row) {
        if (Col == 1 && Row == 1)
            return clRed;
        if (Col == 3 && Row == 2)
            return clWhite;
        if (Col == 12 && Row == 16)
            return clPurple;
        return clBlack;
    });
    // The corners of the two cells the checks name.
    EXPECT_EQ(D.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(D.Canvas()->Pixels(15, 15), clRed);
    EXPECT_EQ(D.Canvas()->Pixels(16, 15), clBlack);
    // Column 3 covers X from 2 x 16 + 1 = 33 to 47 and row 2 covers Y from 17 to 31; X = 48 and Y
    // = 32 are already gap lines.
    EXPECT_EQ(D.Canvas()->Pixels(33, 17), clWhite);
    EXPECT_EQ(D.Canvas()->Pixels(47, 31), clWhite);
    EXPECT_EQ(D.Canvas()->Pixels(48, 31), clBlack);
    EXPECT_EQ(D.Canvas()->Pixels(47, 32), clBlack);
}

TEST_F(DrommelControlTest, GridDotsOnlyAtInnerCorners)
{
    D.SetGridColor(clLime);
    EXPECT_EQ(D.Canvas()->Pixels(16, 16), clBlack) << "no dots without DrawGrid";
    D.SetDrawGrid(true);
    int Dots = 0;
    for (int Y = 0; Y < D.Height(); ++Y) {
        for (int X = 0; X < D.Width(); ++X) {
            // Dots belong where two gap lines cross, but not on the outer edges, which lie at 0
            // and at 192 across or 256 down.
            const bool Inner = X % 16 == 0 && Y % 16 == 0 && X > 0 && X < 192 && Y > 0 && Y < 256;
            const TColor Pixel = D.Canvas()->Pixels(X, Y);
            EXPECT_EQ(Pixel, Inner ? clLime : clBlack) << X << ", " << Y;
            Dots += Pixel == clLime;
        }
    }
    // 12 columns have 11 inner lines and 16 rows have 15, and 11 x 15 = 165.
    EXPECT_EQ(Dots, 165);
    D.SetDrawGrid(false);
    EXPECT_EQ(D.Canvas()->Pixels(16, 16), clBlack);
}

TEST_F(DrommelControlTest, GapLinesCoverASizeSetThroughWidthAndHeight)
{
    // The cells need only 193 by 257, so this size leaves a strip at the right and at the bottom.
    // Columns and Rows do not follow it.
    D.SetWidth(250);
    D.SetHeight(300);
    EXPECT_EQ(D.Columns(), 12);
    EXPECT_EQ(D.Rows(), 16);
    TCanvas& C = *D.Canvas();
    EXPECT_EQ(C.Pixels(240, 16), clBlack) << "row lines run over the whole width";
    EXPECT_EQ(C.Pixels(249, 256), clBlack);
    EXPECT_EQ(C.Pixels(16, 290), clBlack) << "column lines run over the whole height";
    // X = 240 is a multiple of 16, yet no column line is drawn past Columns. Y = 20 lies between
    // row lines, so nothing has painted this pixel.
    EXPECT_EQ(C.Pixels(240, 20), clNone) << "no cell beyond Columns";
    EXPECT_EQ(C.Pixels(20, 270), clNone) << "no cell below Rows";
    EXPECT_EQ(C.Pixels(191, 255), clBlack);
}

TEST_F(DrommelControlTest, SizeListAndPiecesWritesWaitForTheEndOfTheGame)
{
    TStringList Other;
    Other.Add("Dot;clRed;1;1");
    StartWith(Block);
    // While a game is played these four setters leave the well as it was, which keeps the cells
    // and the falling piece consistent with its size. SetUseDefaultPieces, further down, is taken
    // at once.
    D.SetRows(10);
    D.SetColumns(20);
    D.SetBlockSize(8);
    D.SetPieces(Other);
    EXPECT_EQ(D.Rows(), 16);
    EXPECT_EQ(D.Columns(), 12);
    EXPECT_EQ(D.BlockSize(), 16);
    EXPECT_EQ(D.Width(), 193);
    EXPECT_EQ(D.Height(), 257);
    EXPECT_EQ(D.Pieces().Count(), 10);
    // The list itself may be changed in place at any time.
    D.Pieces().Add("Dot;clRed;1;1");
    EXPECT_EQ(D.Pieces().Count(), 11);
    D.SetUseDefaultPieces(true);
    EXPECT_TRUE(D.UseDefaultPieces());

    FillRow(2, ".....##.....");
    ASSERT_EQ(D.MoveDown(), -1);
    ASSERT_FALSE(D.Playing());
    // With the game over the same kind of write takes effect: 10 rows give a height of 161.
    D.SetRows(10);
    D.SetPieces(Other);
    EXPECT_EQ(D.Rows(), 10);
    EXPECT_EQ(D.Height(), 161);
    EXPECT_EQ(D.Pieces().Items(), Other.Items());
    // SetPieces copies the items and doesn't keep the caller's list, so Other may go out of scope
    // before the well.
    EXPECT_NE(&D.Pieces(), &Other);
}

TEST_F(DrommelControlTest, ColourWritesRepaintAtOnceAndPiecesKeepTheirColours)
{
    StartWith(Block);
    // Naming the next piece before the landing fixes which one spawns, so the colours below don't
    // depend on chance.
    D.NextIndex = Stick;
    D.Drop();
    D.MoveDown();  // a red Block at the bottom, columns 6 and 7
    ASSERT_EQ(D.CurrentIndex, Stick);  // the falling piece, white, in column 7
    D.SetColor(clNavy);
    TCanvas& C = *D.Canvas();
    EXPECT_EQ(C.Pixels(0, 0), clNavy);
    EXPECT_EQ(C.Pixels(8, 8), clNavy);
    EXPECT_EQ(C.Pixels(96, 248), clNavy) << "gap between the landed cells";
    // X = 88 and Y = 248 are the centre of column 6, row 16. No Repaint is called here, so the new
    // background can only come from SetColor itself.
    EXPECT_EQ(C.Pixels(88, 248), clRed);
    EXPECT_EQ(C.Pixels(104, 8), clWhite) << "the falling piece";
    EXPECT_EQ(D.PieceList(Block).Color, clRed);

    D.SetGridColor(clYellow);
    D.SetDrawGrid(true);
    EXPECT_EQ(C.Pixels(16, 16), clYellow);
    EXPECT_EQ(C.Pixels(88, 248), clRed);
    EXPECT_TRUE(D.Playing());
}

TEST_F(DrommelControlTest, PaintPieceOnDrawsTheDefinedPieceOnAnotherCanvas)
{
    StartWith(Stick);
    D.Rotate(0);  // the turn is the falling copy's, not the list's
    TBitmap Box(80, 80);
    // Recording starts just before the call, so the figures taken are those of PaintPieceOn alone.
    StartRecording(Box.Canvas());
    D.PaintPieceOn(Box.Canvas(), 1, 1, Stick);
    const std::vector<TFigure> Figures = TakeFigures(Box.Canvas());
    // The Stick occupies the second column of its square, so at position 1 it starts at X = 17.
    // The right and bottom edges are exclusive: 17 to 32 fills pixels 17 to 31.
    const TRect Expected[] = {Rect(17, 1, 32, 16), Rect(17, 17, 32, 32), Rect(17, 33, 32, 48), Rect(17, 49, 32, 64)};
    ASSERT_EQ(Figures.size(), 4u);
    for (std::size_t I = 0; I < 4; ++I) {
        EXPECT_EQ(Figures[I].Kind, TFigureKind::FillRect);
        EXPECT_EQ(Figures[I].Rect, Expected[I]);
        EXPECT_EQ(Figures[I].BrushColor, clWhite);
    }
    for (int Y = 0; Y < 80; ++Y) {
        for (int X = 0; X < 80; ++X) {
            // Rows 16, 32 and 48 stay unpainted between the blocks: the piece is drawn without a
            // background, and the caller's canvas shows through.
            const bool Inside = X >= 17 && X <= 31 && Y >= 1 && Y <= 63 && Y % 16 != 0;
            ASSERT_EQ(Box.Canvas().Pixels(X, Y), Inside ? clWhite : clNone) << X << ", " << Y;
        }
    }
    // Another position, nothing cleared first.
    D.PaintPieceOn(Box.Canvas(), 3, 2, Block);
    // Position 3, 2 starts at X = 2 x 16 + 1 = 33 and Y = 17; two cells each way end at 63 and 47.
    // The Stick's pixel checked last shows that the earlier drawing survives.
    EXPECT_EQ(Box.Canvas().Pixels(33, 17), clRed);
    EXPECT_EQ(Box.Canvas().Pixels(63, 47), clRed);
    EXPECT_EQ(Box.Canvas().Pixels(20, 5), clWhite);
}

TEST_F(DrommelControlTest, PaintPieceOnRefusesIndicesOutsideTheList)
{
    TBitmap Box(80, 80);
    try {
        D.PaintPieceOn(Box.Canvas(), 1, 1, 0);  // no list before the first game
        // Reached only if the call didn't throw; FAIL also leaves the test here.
        FAIL() << "no exception";
    } catch (const EListError& E) {
        EXPECT_STREQ(E.what(), "List index out of bounds (0)");
    }
    // The first game builds the piece list, so from here on the two indices just outside it, -1
    // and PieceCount, are tested against a filled list.
    D.NewGame();
    EXPECT_THROW(D.PaintPieceOn(Box.Canvas(), 1, 1, -1), EListError);
    EXPECT_THROW(D.PaintPieceOn(Box.Canvas(), 1, 1, D.PieceCount()), EListError);
    EXPECT_EQ(Box.Canvas().Pixels(20, 5), clNone);
}

}  // namespace
