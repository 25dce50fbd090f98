// The well as a control: creation, properties, the piece list and painting.
// The rules of play are in DrommelPlay.cpp.
#include "Drommel.h"

#include <algorithm>

#include "SysUtils.h"

namespace {

constexpr const char* BuiltInPieces[] = {
    "Stick;clWhite;4;0100010001000100",
    "Block;clRed;2;1111",
    "Z;clLime;3;110011000",
    "S;clAqua;3;011110000",
    "T;clFuchsia;3;010111000",
    "L;clBlue;3;010010011",
    "Inverse L;clYellow;3;010010110",
};

}  // namespace

TDrommel::TDrommel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    for (const char* Line : BuiltInPieces)
        FDefaultPieces.Add(Line);
    FPieces.Assign(FDefaultPieces);
    SetColor(clBlack);
    FGridColor = clWhite;
    FWell.SetColumns(9);
    FWell.SetRows(20);
    SetBlockSize(16);
    NextIndex = -1;
}

TDrommel::~TDrommel() = default;

void TDrommel::SetGridColor(TColor Value)
{
    FGridColor = Value;
    RequestPaint();
}

void TDrommel::SetBlockSize(std::uint8_t Value)
{
    if (FPlaying)
        return;
    FBlockSize = Value;
    SetBounds(Left(), Top(), FWell.Columns() * FBlockSize + 1, FWell.Rows() * FBlockSize + 1);
}

void TDrommel::SetRows(std::uint8_t Value)
{
    if (FPlaying)
        return;
    FWell.SetRows(Value);
    SetHeight(FWell.Rows() * FBlockSize + 1);
}

void TDrommel::SetColumns(std::uint8_t Value)
{
    if (FPlaying)
        return;
    FWell.SetColumns(Value);
    SetWidth(FWell.Columns() * FBlockSize + 1);
}

void TDrommel::SetDrawGrid(bool Value)
{
    FDrawGrid = Value;
    RequestPaint();
}

void TDrommel::SetPieces(const TStringList& Value)
{
    if (!FPlaying)
        FPieces.Assign(Value);
}

bool TDrommel::ParsePieces()
{
    const TStringList& Source = FUseDefaultPieces ? FDefaultPieces : FPieces;
    // Only running out of memory can fail here; NewGame turns the false into
    // its own error.
    try {
        ReleasePieces();
        FPieceList.reserve(static_cast<std::size_t>(Source.Count()));
    } catch (const std::exception&) {
        return false;
    }
    if (Source.Count() == 0)
        throw Exception("No pieces to initialize.");
    for (int Index = 0; Index < Source.Count(); ++Index) {
        const std::string& Line = Source[Index];
        // An empty line still counts, so messages name the line as listed.
        if (Line.empty())
            continue;
        auto Piece = std::make_unique<TPiece>();
        ReadPiece(Line, Index, Color(), *Piece);
        FPieceList.push_back(std::move(Piece));
    }
    return true;
}

void TDrommel::ReleasePieces() { FPieceList.clear(); }

void TDrommel::CheckPieceIndex(int Index) const
{
    if (Index < 0 || Index >= PieceCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

const TPiece& TDrommel::PieceList(int Index) const
{
    CheckPieceIndex(Index);
    return *FPieceList[static_cast<std::size_t>(Index)];
}

void TDrommel::SelectPiece(int Index)
{
    if (Index < 0 || Index >= PieceCount())
        return;
    if (!FCurrentPiece)
        FCurrentPiece = std::make_unique<TPiece>();
    CopyPiece(*FCurrentPiece, *FPieceList[static_cast<std::size_t>(Index)]);
    CurrentIndex = Index;
}

TRect TDrommel::CellRect(int Col, int Row) const
{
    const int B = FBlockSize;
    // Right column and bottom row stay out: that is the gap between cells.
    return Rect((Col - 1) * B + 1, (Row - 1) * B + 1, Col * B, Row * B);
}

TColor TDrommel::CellColor(int Value) const
{
    if (Value == 0)
        return Color();
    // A block can outlive its piece when a new game failed to read its list;
    // it is shown as background rather than read from outside the list.
    const int Index = Value - 1;
    if (Index < 0 || Index >= PieceCount())
        return Color();
    return FPieceList[static_cast<std::size_t>(Index)]->Color;
}

void TDrommel::Paint()
{
    TCanvas& Canvas = *this->Canvas();
    const int B = FBlockSize;
    const int ColCount = FWell.Columns();
    const int RowCount = FWell.Rows();
    // Cells and gaps together cover the grid; where nothing lies they are all
    // the well's colour. That colour laid first keeps an empty well without an
    // image, as each empty cell and gap after it changes nothing.
    Canvas.Brush().Color = Color();
    Canvas.FillRect(Rect(0, 0, ColCount * B + 1, RowCount * B + 1));
    for (int Col = 1; Col <= ColCount; ++Col) {
        for (int Row = 1; Row <= RowCount; ++Row) {
            Canvas.Brush().Color = CellColor(FWell.Cell(Col, Row));
            Canvas.FillRect(CellRect(Col, Row));
        }
    }
    // The gaps go over the whole control, also where a size written through
    // Width and Height leaves room beyond the cells.
    Canvas.Pen().Color = Color();
    for (int K = 0; K <= ColCount; ++K) {
        Canvas.MoveTo(K * B, 0);
        Canvas.LineTo(K * B, Height() + 1);
    }
    for (int K = 0; K <= RowCount; ++K) {
        Canvas.MoveTo(0, K * B);
        Canvas.LineTo(Width() + 1, K * B);
    }
    // Dots only where four cells meet; the border stays plain.
    if (FDrawGrid) {
        for (int Col = 1; Col < ColCount; ++Col)
            for (int Row = 1; Row < RowCount; ++Row)
                Canvas.SetPixel(Col * B, Row * B, FGridColor);
    }
    if (FPlaying)
        DrawCurrentPiece();
}

void TDrommel::RepaintWell() { Repaint(); }

void TDrommel::DrawPiece(TCanvas& Canvas, int X, int Y, const TPiece* Piece, bool Erase)
{
    if (!Piece)
        return;
    const int Size = std::clamp(Piece->Size, 0, MaxPieceSize);
    for (int I = 1; I <= Size; ++I) {
        for (int J = 1; J <= Size; ++J) {
            if (!Piece->Matrix(I, J))
                continue;
            Canvas.Brush().Color = Erase ? Color() : Piece->Color;
            Canvas.FillRect(CellRect(X + I - 1, Y + J - 1));
        }
    }
}

void TDrommel::DrawCurrentPiece() { DrawPiece(*Canvas(), FPosX, FPosY, FCurrentPiece.get(), false); }

void TDrommel::EraseCurrentPiece() { DrawPiece(*Canvas(), FPosX, FPosY, FCurrentPiece.get(), true); }

void TDrommel::PaintPieceOn(TCanvas& Canvas, int X, int Y, int Index)
{
    CheckPieceIndex(Index);
    DrawPiece(Canvas, X, Y, FPieceList[static_cast<std::size_t>(Index)].get(), false);
}
