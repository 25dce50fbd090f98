#include "Piece.h"

#include <algorithm>

#include "SysUtils.h"

std::string GetField(std::string_view Text, std::string_view Separator, std::uint16_t N)
{
    if (N == 0 || Separator.empty())
        return {};
    // The appended separator closes the last field, so "a;b" has two fields
    // and "a;b;" three, the third empty.
    std::string Work(Text);
    Work += Separator;
    std::size_t Start = 0;
    std::string Field;
    for (unsigned Taken = 0; Taken < N; ++Taken) {
        const std::size_t At = Work.find(Separator, Start);
        // Once the separators run out, every further field is empty.
        if (At == std::string::npos)
            return {};
        Field.assign(Work, Start, At - Start);
        Start = At + Separator.size();
    }
    return Field;
}

void ClearMatrix(TPieceMatrix& Matrix) { Matrix.Cells.fill(0); }

bool IsMatrixEmpty(const TPieceMatrix& Matrix)
{
    return std::all_of(Matrix.Cells.begin(), Matrix.Cells.end(), [](std::uint8_t Cell) { return Cell == 0; });
}

TPieceMatrix BitsToMatrix(std::string_view Bits, int Size)
{
    Size = std::clamp(Size, 0, MaxPieceSize);
    TPieceMatrix Matrix;
    for (int Row = 1; Row <= Size; ++Row) {
        for (int Col = 1; Col <= Size; ++Col) {
            // Reading past the end is the same as reading a padding "0".
            const auto At = static_cast<std::size_t>((Row - 1) * Size + (Col - 1));
            Matrix(Col, Row) = (At < Bits.size() && Bits[At] == '1') ? 1 : 0;
        }
    }
    return Matrix;
}

void CopyPiece(TPiece& Destination, const TPiece& Source)
{
    Destination.Color = Source.Color;
    Destination.Size = Source.Size;
    Destination.Name = Source.Name;
    Destination.Matrix = Source.Matrix;
    Destination.X = Source.X;
    Destination.Y = Source.Y;
}

TPieceMatrix RotateMatrix(const TPieceMatrix& Matrix, int Size, std::uint8_t Direction)
{
    if (Direction > 1)
        return Matrix;
    Size = std::clamp(Size, 0, MaxPieceSize);
    TPieceMatrix Turned;
    for (int Col = 1; Col <= Size; ++Col) {
        for (int Row = 1; Row <= Size; ++Row) {
            if (Direction == 1)
                Turned(Size + 1 - Row, Col) = Matrix(Col, Row);
            else
                Turned(Row, Size + 1 - Col) = Matrix(Col, Row);
        }
    }
    return Turned;
}

namespace {

TColor ReadColor(const std::string& Text, TColor Background)
{
    TColor Color = clWhite;
    try {
        Color = StringToColor(Text);
    } catch (const Exception&) {
        // A colour the program cannot read is no reason to refuse the piece.
    }
    // A block in the background colour would be invisible in the well.
    while (Color == Background)
        Color = Random(0xFFFFFF);
    return Color;
}

int ReadSize(const std::string& Text)
{
    int Size = 4;
    try {
        Size = StrToInt(Text);
    } catch (const Exception&) {
    }
    return std::clamp(Size, 1, MaxPieceSize);
}

// The optional "X,Y" field: both numbers or neither.
TPoint ReadOffset(const std::string& Text)
{
    if (Text.empty())
        return {};
    TPoint Offset;
    try {
        Offset.Y = StrToInt(GetField(Text, ",", 2));
        Offset.X = StrToInt(GetField(Text, ",", 1));
    } catch (const Exception&) {
        return {};
    }
    const auto Valid = [](int Value) { return Value >= 0 && Value <= MaxPieceSize; };
    if (!Valid(Offset.X) || !Valid(Offset.Y))
        return {};
    return Offset;
}

}  // namespace

void ReadPiece(const std::string& Line, int Index, TColor Background, TPiece& Piece)
{
    Piece.Name = GetField(Line, ";", 1);
    Piece.Color = ReadColor(GetField(Line, ";", 2), Background);
    Piece.Size = ReadSize(GetField(Line, ";", 3));
    const std::string Bits = GetField(Line, ";", 4);
    Piece.Matrix = BitsToMatrix(Bits, Piece.Size);
    if (IsMatrixEmpty(Piece.Matrix))
        throw Exception("Piece " + IntToStr(Index) + " defines an empty matrix: \"" + Bits + "\".");
    const TPoint Offset = ReadOffset(GetField(Line, ";", 5));
    Piece.X = Offset.X;
    Piece.Y = Offset.Y;
}
