/*
 * Keeps the grid as one flat array and answers questions about it by scanning the live rows and
 * columns. A landing goes through Fits, then Fix, then RemoveFullRows, all reading and writing the
 * same cells. Fix overwrites whatever it meets, so it relies on the caller having placed the piece
 * with Fits.
 */
#include "Well.h"

#include <algorithm>

#include "SysUtils.h"

// The clamp keeps every loop up to FColumns inside the array, since At checks nothing.
void TWell::SetColumns(int Value) { FColumns = std::clamp(Value, MinSize, MaxColumns); }

void TWell::SetRows(int Value) { FRows = std::clamp(Value, MinSize, MaxRows); }

int TWell::Cell(int Col, int Row) const
{
    // Without this test, row 51 of column 1 would give index 50, which is row 1 of column 2.
    if (Col < 1 || Col > MaxColumns || Row < 1 || Row > MaxRows)
        throw EListError("Cell index out of bounds (" + IntToStr(Col) + ", " + IntToStr(Row) + ")");
    return At(Col, Row);
}

void TWell::SetCell(int Col, int Row, int Value)
{
    if (Col < 1 || Col > MaxColumns || Row < 1 || Row > MaxRows)
        throw EListError("Cell index out of bounds (" + IntToStr(Col) + ", " + IntToStr(Row) + ")");
    At(Col, Row) = Value;
}

void TWell::Clear() { FCells.fill(0); }

bool TWell::Fits(const TPieceMatrix& Matrix, int Size, int X, int Y) const
{
    Size = std::clamp(Size, 0, MaxPieceSize);
    for (int I = 1; I <= Size; ++I) {
        for (int J = 1; J <= Size; ++J) {
            if (!Matrix(I, J))
                continue;
            const int Col = X + I - 1;
            const int Row = Y + J - 1;
            // Columns are tested above the top too, so a piece can't hang over a side wall.
            if (Col < 1 || Col > FColumns || Row > FRows)
                return false;
            // A piece may hang above the top whatever the column holds below.
            if (Row >= 1 && At(Col, Row) != 0)
                return false;
        }
    }
    return true;
}

void TWell::Fix(const TPieceMatrix& Matrix, int Size, int X, int Y, int Value)
{
    Size = std::clamp(Size, 0, MaxPieceSize);
    for (int I = 1; I <= Size; ++I) {
        for (int J = 1; J <= Size; ++J) {
            const int Col = X + I - 1;
            const int Row = Y + J - 1;
            if (Matrix(I, J) && Col >= 1 && Col <= FColumns && Row >= 1 && Row <= FRows)
                At(Col, Row) = Value;
        }
    }
}

bool TWell::IsRowFull(int Row) const
{
    for (int Col = 1; Col <= FColumns; ++Col)
        if (At(Col, Row) == 0)
            return false;
    return true;
}

int TWell::RemoveFullRows()
{
    int Count = 0;
    int Row = FRows;
    while (Row > 0) {
        if (!IsRowFull(Row)) {
            --Row;
            continue;
        }
        for (int Col = 1; Col <= FColumns; ++Col) {
            // Copying runs upwards from Row, so each cell is read before it is overwritten.
            for (int K = Row; K >= 2; --K)
                At(Col, K) = At(Col, K - 1);
            // The emptied top row also ends the loop: each removal leaves one full row fewer to
            // find.
            At(Col, 1) = 0;
        }
        ++Count;
        // Row now holds what was above it, which may be full as well.
    }
    return Count;
}

int TWell::EmptyTopRows() const
{
    int Count = 0;
    for (int Row = 1; Row <= FRows; ++Row) {
        for (int Col = 1; Col <= FColumns; ++Col)
            if (At(Col, Row) != 0)
                return Count;
        ++Count;
    }
    return Count;
}

TPoint StartPosition(const TPiece& Piece, int Columns)
{
    const int Size = std::clamp(Piece.Size, 0, MaxPieceSize);
    // 9 exceeds any index, so the first block always sets both firsts.
    int FirstRow = 9;
    int LastRow = 5;
    int FirstCol = 9;
    int LastCol = 5;
    for (int Row = 1; Row <= Size; ++Row) {
        for (int Col = 1; Col <= Size; ++Col) {
            if (!Piece.Matrix(Col, Row))
                continue;
            if (Row < FirstRow)
                FirstRow = Row;
            else
                LastRow = Row;
            if (Col < FirstCol)
                FirstCol = Col;
            else
                LastCol = Col;
        }
    }
    const int Height = LastRow - FirstRow + 1;
    const int Width = LastCol - FirstCol + 1;
    // For 010/111/000 in 9 columns, Width is 3 and Height 2, giving X = 4 - 1 + 2 - 1 = 4 and Y =
    // 0.
    return TPoint{Columns / 2 - Width / 2 + 2 - FirstCol, 2 - Height};
}
