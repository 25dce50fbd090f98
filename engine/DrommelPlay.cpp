// The rules of play: moves and turns, new games, spawning, landing and the
// three events. Handlers may call back into the well (a level change starts a
// new game from inside OnLineFull), so nothing here holds a reference into
// the piece list across an event.
#include <algorithm>

#include "Drommel.h"
#include "SysUtils.h"

namespace {

// A NextIndex is taken over only within the first 256 indices; beyond that a
// random piece is drawn even from a longer list.
constexpr int MaxCarriedIndex = 255;

}  // namespace

bool TDrommel::Fits(int DX, int DY) const
{
    if (!FCurrentPiece || !FPlaying)
        return false;
    return FWell.Fits(FCurrentPiece->Matrix, FCurrentPiece->Size, FPosX + DX, FPosY + DY);
}

void TDrommel::ShowAt(int X, int Y)
{
    EraseCurrentPiece();
    FPosX = X;
    FPosY = Y;
    DrawCurrentPiece();
}

bool TDrommel::MoveLeft()
{
    if (!Fits(-1, 0))
        return false;
    ShowAt(FPosX - 1, FPosY);
    return true;
}

bool TDrommel::MoveRight()
{
    if (!Fits(1, 0))
        return false;
    ShowAt(FPosX + 1, FPosY);
    return true;
}

int TDrommel::MoveDown()
{
    // Before the first piece there is nothing to move or land.
    if (!FCurrentPiece)
        return 0;
    if (Fits(0, 1)) {
        ShowAt(FPosX, FPosY + 1);
        return 1;
    }
    // The end is judged on the square's top row alone, before the piece is
    // written, so a piece with an empty top row can end the game with all its
    // blocks inside the well.
    int Result = 0;
    if (FPosY <= 0) {
        Result = -1;
        if (FPlaying) {
            if (const TOnGameEnd Handler = OnGameEnd)
                Handler(this);
        }
        FPlaying = false;
    }
    FixPiece();
    SpawnPiece();
    RepaintWell();
    return Result;
}

bool TDrommel::Drop()
{
    if (!FCurrentPiece)
        return true;
    // No piece can fall further than from its row to below the floor; the
    // bound also keeps a piece without blocks from falling forever.
    const int MaxFall = FWell.Rows() - FPosY;
    int K = 1;
    while (K <= MaxFall && Fits(0, K))
        ++K;
    // One row short of the resting place: MoveDown takes the last row, so the
    // piece rests there without landing and can still be steered.
    ShowAt(FPosX, FPosY + K - 2);
    MoveDown();
    return true;
}

bool TDrommel::CanRotate(std::uint8_t Direction) const
{
    if (!FCurrentPiece || !FPlaying || Direction > 1)
        return false;
    const TPieceMatrix Turned = RotateMatrix(FCurrentPiece->Matrix, FCurrentPiece->Size, Direction);
    return FWell.Fits(Turned, FCurrentPiece->Size, FPosX, FPosY);
}

void TDrommel::Rotate(std::uint8_t Direction)
{
    if (!FCurrentPiece || !CanRotate(Direction))
        return;
    EraseCurrentPiece();
    FCurrentPiece->Matrix = RotateMatrix(FCurrentPiece->Matrix, FCurrentPiece->Size, Direction);
    DrawCurrentPiece();
}

void TDrommel::NewGame()
{
    Randomize();
    FPlaying = false;
    ClearWell();
    RepaintWell();
    if (!ParsePieces())
        throw Exception("Piece initialization failure; could not start a new game.");
    // A list of empty lines parses without error but gives nothing to play.
    if (PieceCount() == 0)
        throw Exception("No pieces to initialize.");
    FPlaying = true;
    SpawnPiece();
}

int TDrommel::SpawnPiece()
{
    const int Count = PieceCount();
    // With no piece to choose (a new game failed inside a handler) the old
    // piece stays where it is and nobody is told of a new one.
    if (Count == 0) {
        NextIndex = -1;
        return CurrentIndex;
    }
    if (NextIndex >= 0 && NextIndex <= MaxCarriedIndex && NextIndex < Count)
        SelectPiece(NextIndex);
    else
        SelectPiece(Random(Count));
    NextIndex = Random(Count);
    const TPoint Start = StartPosition(*FCurrentPiece, FWell.Columns());
    FPosX = Start.X;
    FPosY = Start.Y;
    // A copy, so that a handler may reassign the event while it runs.
    if (const TOnNewPiece Handler = OnNewPiece)
        Handler(this, CurrentIndex);
    return CurrentIndex;
}

bool TDrommel::FixPiece()
{
    if (!FCurrentPiece)
        return false;
    // A landing must always go on to the next piece, whatever a handler of
    // OnLineFull throws; the owner hears nothing of it.
    try {
        FWell.Fix(FCurrentPiece->Matrix, FCurrentPiece->Size, FPosX, FPosY, CurrentIndex + 1);
        RemoveFullRows();
        RepaintWell();
    } catch (...) {
        return false;
    }
    return true;
}

void TDrommel::RemoveFullRows()
{
    const int Lines = FWell.RemoveFullRows();
    if (Lines > 0) {
        if (const TOnLineFull Handler = OnLineFull)
            Handler(this, Lines);
    }
}
