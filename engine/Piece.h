#pragma once
// A piece as read from its definition line ("T;clPurple;3;010111000"): name,
// colour, size and a 5 x 5 matrix of which only the top-left Size x Size part
// is ever filled. Pieces know nothing of the well; placing, turning in the well
// and painting happen in TDrommel.
#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "Colors.h"
#include "Types.h"

constexpr int MaxPieceSize = 5;

// The cells of a piece, addressed (column, row) from 1 to 5, column to the
// right and row downwards; kept column by column. 1 is a block, 0 empty.
struct TPieceMatrix {
    std::array<std::uint8_t, MaxPieceSize * MaxPieceSize> Cells{};

    std::uint8_t& operator()(int Col, int Row)
    {
        assert(Col >= 1 && Col <= MaxPieceSize && Row >= 1 && Row <= MaxPieceSize);
        return Cells[static_cast<std::size_t>((Col - 1) * MaxPieceSize + (Row - 1))];
    }
    std::uint8_t operator()(int Col, int Row) const
    {
        assert(Col >= 1 && Col <= MaxPieceSize && Row >= 1 && Row <= MaxPieceSize);
        return Cells[static_cast<std::size_t>((Col - 1) * MaxPieceSize + (Row - 1))];
    }
    bool operator==(const TPieceMatrix&) const = default;
};

class TPiece final : public TObject {
public:
    std::string Name;
    TColor Color = clBlack;
    int Size = 1;  // 1 to 5
    TPieceMatrix Matrix;
    // Read from the optional fifth field and carried along; nothing uses them.
    int X = 0;
    int Y = 0;
};

// The N-th field (from 1) of Text cut at Separator; empty when Text has fewer
// fields, when N is 0 or when Separator is empty. "a;;b" has the fields "a",
// "" and "b".
std::string GetField(std::string_view Text, std::string_view Separator, std::uint16_t N);

void ClearMatrix(TPieceMatrix& Matrix);
bool IsMatrixEmpty(const TPieceMatrix& Matrix);

// Bits are the cells row by row, Size characters a row; a short text counts as
// padded with "0", characters past Size x Size are ignored, and any character
// other than "1" is an empty cell. Size is taken within 0 .. 5.
TPieceMatrix BitsToMatrix(std::string_view Bits, int Size);

// Copies every field: Name, Color, Size, the whole matrix, X and Y.
void CopyPiece(TPiece& Destination, const TPiece& Source);

// The Size x Size square turned a quarter about its centre: Direction 1
// clockwise, 0 counter-clockwise, as seen on the screen. Cells outside the
// square come out empty. Any other direction gives the matrix back unturned.
TPieceMatrix RotateMatrix(const TPieceMatrix& Matrix, int Size, std::uint8_t Direction);

// Fills Piece from one non-empty definition line, Index being the line's
// position in its list (for the message). Unknown colour text gives clWhite,
// bad size text 4 (then clamped to 1 .. 5), a bad or out-of-range fifth field
// 0, 0. A colour equal to Background is replaced by Random($FFFFFF) until it
// differs. Throws Exception "Piece %d defines an empty matrix: \"%s\"." when
// the bits fill no cell.
void ReadPiece(const std::string& Line, int Index, TColor Background, TPiece& Piece);
