#pragma once
// TDrommel is the well as a windowless control: it reads its piece definitions
// at every new game, lets one piece fall at a time, lands it, removes full
// rows, tells its owner through three events and paints itself. It keeps no
// score and has no timer: the owner calls MoveDown periodically and reads
// EmptyTopRows to score.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Controls.h"
#include "Piece.h"
#include "Well.h"

using TOnLineFull = std::function<void(TObject* Sender, int Lines)>;
using TOnGameEnd = std::function<void(TObject* Sender)>;
using TOnNewPiece = std::function<void(TObject* Sender, int Piece)>;

class TDrommel final : public TGraphicControl {
public:
    // 9 columns by 20 rows of 16-pixel cells (145 x 321), black with a white
    // grid colour, the seven built-in pieces in Pieces, no next piece yet.
    explicit TDrommel(TComponent* AOwner);
    ~TDrommel() override;
    // Announced to screen readers as the game's playing area.
    std::string AccessibleName() const override { return "Tablero"; }
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::GameArea; }

    // --- Properties. Color is the base control's: writing it
    // stores it and repaints at once (in a hidden window: once, before it is
    // next seen), pieces keeping their colours; so do the grid writes.
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor Value);
    // Block size, rows, columns and the piece list are fixed while a game is
    // in play: these writes are dropped then. Otherwise the first three resize
    // the control to whole cells plus one pixel. BlockSize is not range-tested (0 gives a 1 x 1 control).
    std::uint8_t BlockSize() const { return FBlockSize; }
    void SetBlockSize(std::uint8_t Value);
    std::uint8_t Rows() const { return static_cast<std::uint8_t>(FWell.Rows()); }
    void SetRows(std::uint8_t Value);  // clamped to 2 .. 50
    std::uint8_t Columns() const { return static_cast<std::uint8_t>(FWell.Columns()); }
    void SetColumns(std::uint8_t Value);  // clamped to 2 .. 30
    bool DrawGrid() const { return FDrawGrid; }
    void SetDrawGrid(bool Value);
    // The well's own definition list: the owner may change it in place at any
    // time, the change counting from the next NewGame. SetPieces copies all
    // lines of Value, except during a game.
    TStringList& Pieces() { return FPieces; }
    void SetPieces(const TStringList& Value);
    const TStringList& DefaultPieces() const { return FDefaultPieces; }
    // When set, games use DefaultPieces and ignore Pieces.
    bool UseDefaultPieces() const { return FUseDefaultPieces; }
    void SetUseDefaultPieces(bool Value) { FUseDefaultPieces = Value; }

    TOnLineFull OnLineFull;  // after full rows were removed, once per landing
    TOnGameEnd OnGameEnd;  // a piece landed with its square's top row above the well
    TOnNewPiece OnNewPiece;  // after every new piece; Piece is CurrentIndex

    // Index in the piece list of the piece that comes next (-1 until the first
    // spawn) and of the falling one. NextIndex carries over to the next game
    // when it is still a valid index there.
    int NextIndex = -1;
    int CurrentIndex = 0;

    // --- Play. Moves and turns act only while Playing; MoveDown and Drop also
    // land the standing piece after a game has ended.
    // Clears the well, reads the definitions and spawns the first piece.
    // Throws "No pieces to initialize." when the list has no piece, the
    // empty-matrix error of a faulty line, or "Piece initialization failure;
    // could not start a new game."; then no game is in play.
    void NewGame();
    bool MoveLeft();
    bool MoveRight();
    // 1 moved one row, 0 landed, -1 landed with the game over (the top-left
    // cell of the piece's square above the well). Before any piece exists
    // nothing happens and the result is 0.
    int MoveDown();
    // While a game is in play, lowers the piece onto what lies beneath without
    // landing it, so that it can still be steered. After a game has ended
    // nothing fits, so the standing piece lands one row above where it stood,
    // and the next one spawns. Always true.
    bool Drop();
    // 0 a counter-clockwise quarter turn, 1 clockwise; refused without a
    // sideways nudge when the turned piece does not fit where it stands, and
    // for any other direction.
    void Rotate(std::uint8_t Direction);
    // The number of empty rows from row 1 down to the first one holding a
    // block; Rows for an empty well.
    int EmptyTopRows() const { return FWell.EmptyTopRows(); }
    // Paints piece Index of the piece list with its cell (1, 1) at cell
    // (X, Y) of Canvas, in this well's BlockSize, without clearing first.
    // Throws EListError for an index outside the list.
    void PaintPieceOn(TCanvas& Canvas, int X, int Y, int Index);

    // --- The steps play is made of. Public so that a single step can be
    // driven and checked on its own.
    bool Playing() const { return FPlaying; }
    int PosX() const { return FPosX; }
    int PosY() const { return FPosY; }
    const TPiece* CurrentPiece() const { return FCurrentPiece.get(); }
    // Cells of the full 30 x 50 array; EListError outside it.
    int Cells(int Col, int Row) const { return FWell.Cell(Col, Row); }
    void SetCells(int Col, int Row, int Value) { FWell.SetCell(Col, Row, Value); }
    void ClearWell() { FWell.Clear(); }

    // Rebuilds the piece list from the active definitions. False only when
    // the list itself could not be made; the errors of faulty lines pass out,
    // the pieces of the lines before staying in the list.
    bool ParsePieces();
    void ReleasePieces();
    int PieceCount() const { return static_cast<int>(FPieceList.size()); }
    // Piece Index of the list; EListError outside it.
    const TPiece& PieceList(int Index) const;
    // Copies piece Index into the current piece; an invalid index is ignored.
    void SelectPiece(int Index);
    bool Fits(int DX, int DY) const;
    bool CanRotate(std::uint8_t Direction) const;
    // Takes the next piece as the current one, draws a new next one and
    // places it at the top; the result is CurrentIndex.
    int SpawnPiece();
    // Writes the current piece into the cells, removes full rows and
    // repaints; never throws (false when something failed, OnLineFull's
    // handler included).
    bool FixPiece();
    void RemoveFullRows();

    void DrawPiece(TCanvas& Canvas, int X, int Y, const TPiece* Piece, bool Erase);
    void DrawCurrentPiece();
    void EraseCurrentPiece();

protected:
    void Paint() override;

private:
    TRect CellRect(int Col, int Row) const;
    TColor CellColor(int Value) const;
    void CheckPieceIndex(int Index) const;
    void ShowAt(int X, int Y);
    void RepaintWell();

    TStringList FDefaultPieces;
    TStringList FPieces;
    std::vector<std::unique_ptr<TPiece>> FPieceList;
    // Created at the first selection and reused: handlers may rebuild the
    // piece list while a landing is on the stack, but never this piece.
    std::unique_ptr<TPiece> FCurrentPiece;
    TWell FWell;
    int FPosX = 0;
    int FPosY = 0;
    bool FPlaying = false;
    TColor FGridColor = clWhite;
    std::uint8_t FBlockSize = 0;
    bool FDrawGrid = false;
    bool FUseDefaultPieces = false;
};
