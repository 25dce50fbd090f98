#pragma once
// What the fuzz targets and their corpus replay hold the program to. Each
// check runs one input and returns an empty text when every promise held, or
// a description of the first one broken. Memory errors are the sanitizers'
// business; these checks cover what the sanitizers cannot see.
#include <cstddef>
#include <cstdint>
#include <string>

class TDrommel;

// Input: piece definition lines, one per "\n". A first line "#C,R" makes the
// well C columns by R rows instead of the game's 12 x 16. The lines go to a
// new well's Pieces, NewGame reads them, and then a fixed series of moves,
// turns, ticks and drops plays on (past the end of the game as well).
// Promises: NewGame raises nothing but "No pieces to initialize.", the
// empty-matrix error or the initialization failure, and only before a game
// is in play; play raises nothing; the well stays sound (WellFault).
std::string CheckPieceLines(const std::uint8_t* Data, std::size_t Size);

// Input: any text. StrToInt either gives the number the text spells or raises
// EConvertError "'text' is not a valid integer value"; StringToColor gives the
// named colour or whatever StrToInt gives; the number survives IntToStr.
std::string CheckNumberText(const std::uint8_t* Data, std::size_t Size);

// The well's own soundness, for play of any kind: every live cell is empty or
// names a piece of the list (value 1 .. PieceCount), and, unless LiveOnly,
// every cell outside the live well is empty.
std::string WellFault(const TDrommel& D, bool LiveOnly = false);

// Every block of the falling piece lies in columns 1 .. Columns.
std::string PieceColumnFault(const TDrommel& D);
