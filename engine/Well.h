#pragma once
// The grid of the well and the rules that need nothing but the grid: whether a
// piece's matrix fits at a place, writing a landed piece into the cells,
// removing full rows, counting empty rows at the top. No painting, no events,
// no piece list; TDrommel owns one and does those.
#include <array>

#include "Piece.h"

class TWell final {
public:
    static constexpr int MaxColumns = 30;
    static constexpr int MaxRows = 50;
    static constexpr int MinSize = 2;

    // The live well is the top-left Columns x Rows part of the full 30 x 50
    // array; every rule looks only there.
    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    // Clamped to 2 .. 30 and 2 .. 50. Cells beyond keep their content.
    void SetColumns(int Value);
    void SetRows(int Value);

    // Any cell of the full array, column 1 .. 30, row 1 .. 50; 0 is empty, k
    // a block of piece k - 1. Throws EListError outside the array.
    int Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, int Value);

    // Empties the full array, not only the live well.
    void Clear();

    // Whether the blocks of Matrix (Size x Size) with cell (1, 1) at column X
    // and row Y stay within columns 1 .. Columns, not below Rows, and off
    // occupied cells. Rows 0 and less lie above the top and never hold blocks.
    bool Fits(const TPieceMatrix& Matrix, int Size, int X, int Y) const;
    // Writes Value into the live cells under the blocks; blocks above the top
    // or outside the live well are dropped.
    void Fix(const TPieceMatrix& Matrix, int Size, int X, int Y, int Value);
    // Removes every full row in one pass from the bottom, the rows above
    // moving down; the result is the number of rows removed.
    int RemoveFullRows();
    // Empty rows from row 1 down to the first one holding a block.
    int EmptyTopRows() const;

private:
    int& At(int Col, int Row) { return FCells[static_cast<std::size_t>((Col - 1) * MaxRows + (Row - 1))]; }
    int At(int Col, int Row) const { return FCells[static_cast<std::size_t>((Col - 1) * MaxRows + (Row - 1))]; }
    bool IsRowFull(int Row) const;

    std::array<int, MaxColumns * MaxRows> FCells{};  // column by column
    int FColumns = 9;
    int FRows = 20;
};

// Where a new piece starts in a well of Columns columns: its blocks centred a
// little right of the middle and its lowest block row in row 1. This keeps the
// game's own rule for the last column, which is the column of the last block
// met row by row that did not lower the first column, not the rightmost one
// (so "Doble L", 001/111/100, counts as one column wide and starts further
// right); a piece of one block counts as 5 x 5.
TPoint StartPosition(const TPiece& Piece, int Columns);
