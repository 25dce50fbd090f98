#pragma once
// A well laid out as the game window lays it out (12 x 16 cells of 16 pixels)
// with the game's ten piece definitions, a fixed random seed so every game is
// reproducible, and small helpers to set up and read rows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Drommel.h"
#include "GamePieces.h"
#include "SysUtils.h"
#include "TestSupport.h"

// The game's definitions, in the order the window installs them.
inline const std::vector<std::string> GameDefinitions = [] {
    std::vector<std::string> Lines(BasePieces.begin(), BasePieces.end());
    Lines.insert(Lines.end(), ExtraPieces.begin(), ExtraPieces.end());
    return Lines;
}();

enum GamePiece { Stick, Block, Z, S, T, L, InverseL, SemiL, SuperL, DobleL };

class WellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFixedRandomize(20240u);
        D.SetColumns(12);
        D.SetRows(16);
        UseDefinitions(GameDefinitions);
    }
    void TearDown() override { SetFixedRandomize(std::nullopt); }

    void UseDefinitions(const std::vector<std::string>& Lines)
    {
        D.Pieces().Clear();
        for (const std::string& Line : Lines)
            D.Pieces().Add(Line);
    }

    // A new game whose first piece is Index: an announced next piece carries
    // over into the new game.
    void StartWith(int Index)
    {
        D.NextIndex = Index;
        D.NewGame();
        ASSERT_TRUE(D.Playing());
        ASSERT_EQ(D.CurrentIndex, Index);
    }

    // Pattern characters per column from 1: '.' empty, anything else a block
    // (a block of piece 1, the "Block").
    void FillRow(int Row, std::string_view Pattern)
    {
        for (std::size_t I = 0; I < Pattern.size(); ++I)
            D.SetCells(static_cast<int>(I) + 1, Row, Pattern[I] == '.' ? 0 : 2);
    }
    std::string RowText(int Row) const
    {
        std::string Text;
        for (int Col = 1; Col <= D.Columns(); ++Col)
            Text += D.Cells(Col, Row) == 0 ? '.' : '#';
        return Text;
    }

    // Records the well's events in the order they come.
    void LogEvents()
    {
        D.OnLineFull = [this](TObject* Sender, int Lines) {
            EXPECT_EQ(Sender, &D);
            Log.push_back("LineFull " + std::to_string(Lines));
        };
        D.OnGameEnd = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &D);
            Log.push_back("GameEnd");
        };
        D.OnNewPiece = [this](TObject* Sender, int Piece) {
            EXPECT_EQ(Sender, &D);
            Log.push_back("NewPiece " + std::to_string(Piece));
        };
    }

    TDrommel D{nullptr};
    std::vector<std::string> Log;
};

// The well cells under the current piece's blocks, as (column, row).
inline std::vector<TPoint> PieceCells(const TDrommel& D)
{
    std::vector<TPoint> Cells;
    const TPiece& P = *D.CurrentPiece();
    for (int I = 1; I <= P.Size; ++I)
        for (int J = 1; J <= P.Size; ++J)
            if (P.Matrix(I, J))
                Cells.push_back(TPoint{D.PosX() + I - 1, D.PosY() + J - 1});
    return Cells;
}

// The matrix as rows of '0'/'1' joined by '/', e.g. "010/111/000".
inline std::string MatrixText(const TPieceMatrix& M, int Size)
{
    std::string Text;
    for (int Row = 1; Row <= Size; ++Row) {
        if (Row > 1)
            Text += '/';
        for (int Col = 1; Col <= Size; ++Col)
            Text += M(Col, Row) ? '1' : '0';
    }
    return Text;
}
