/*
 * Runs one fuzz input against the game's well or its number parsing and returns a description of
 * the first rule broken, or an empty text. For piece lines, PlayPieceLines builds a well, records
 * its events as letters, starts a game and lets TPlayer make seeded operations, with the well's
 * cells examined after each step. For number text, CheckNumbers compares StrToInt and
 * StringToColor with an independent reading. Randomness comes from a hash of the input, so the
 * same bytes replay the same run; the fixed seed is shared state that CheckPieceLines must release
 * afterwards.
 */
#include "Checks.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "Colors.h"
#include "Drommel.h"
#include "Graphics.h"
#include "SysUtils.h"

namespace {

// A text with n newlines gives n + 1 lines, so "a\n" gives "a" and an empty line. Empty lines are
// kept because error messages name a line by its index here.
std::vector<std::string> SplitLines(std::string_view Text)
{
    std::vector<std::string> Lines;
    if (Text.empty())
        return Lines;
    std::size_t Start = 0;
    for (;;) {
        const std::size_t End = Text.find('\n', Start);
        Lines.emplace_back(Text.substr(Start, End == std::string_view::npos ? std::string_view::npos : End - Start));
        if (End == std::string_view::npos)
            return Lines;
        Start = End + 1;
    }
}

// "#C,R" with two decimal numbers; anything else is no well line.
bool ReadWellLine(const std::string& Line, int& Columns, int& Rows)
{
    // The shortest well line has four characters, such as "#1,2".
    if (Line.size() < 4 || Line[0] != '#')
        return false;
    const std::size_t Comma = Line.find(',');
    if (Comma == std::string::npos)
        return false;
    try {
        Columns = StrToInt(Line.substr(1, Comma - 1));
        Rows = StrToInt(Line.substr(Comma + 1));
    } catch (const EConvertError&) {
        return false;
    }
    return true;
}

// Counts over the whole matrix, so a turn can be compared before and after without regard to where
// the blocks went.
int FilledCells(const TPieceMatrix& M)
{
    int Count = 0;
    for (std::uint8_t Cell : M.Cells)
        Count += Cell != 0;
    return Count;
}

// The empty-matrix message names a non-empty line of the list and quotes its
// bits field exactly; the pieces of the lines before it stay in the list.
std::string EmptyMatrixFault(const std::string& Message, const std::vector<std::string>& Lines, const TDrommel& D)
{
    const std::string Head = "Piece ";
    if (Message.compare(0, Head.size(), Head) != 0)
        return "unexpected error: " + Message;
    std::size_t At = Head.size();
    int Index = 0;
    // The cap stops the parse before the int can overflow: the largest index that still takes a
    // digit is 999999, which gives at most 9999999.
    while (At < Message.size() && Message[At] >= '0' && Message[At] <= '9' && Index < 1000000)
        Index = Index * 10 + (Message[At++] - '0');
    if (At == Head.size() || Index >= static_cast<int>(Lines.size()) || Lines[Index].empty())
        return "empty-matrix error names no non-empty line: " + Message;
    std::string Expected =
        Head + IntToStr(Index) + " defines an empty matrix: \"" + GetField(Lines[Index], ";", 4) + "\".";
    // An exception's message is a C string: a NUL in the line ends it there.
    Expected.resize(std::min(Expected.find('\0'), Expected.size()));
    if (Message != Expected)
        return "empty-matrix error reads \"" + Message + "\" instead of \"" + Expected + "\"";
    // Empty lines define no piece. With the lines "a", "" and a faulty third one, Index is 2 and
    // the list must hold one piece.
    int Before = 0;
    for (int I = 0; I < Index; ++I)
        Before += !Lines[I].empty();
    if (D.PieceCount() != Before)
        return "after the empty-matrix error of line " + IntToStr(Index) + " the list holds " +
               IntToStr(D.PieceCount()) + " pieces, not " + IntToStr(Before);
    return {};
}

// Filled by the callbacks set in PlayPieceLines and cleared at the start of each step. The
// callbacks also write '0' for a rows event without rows and '?' for a new piece that is not the
// current one; Landing accepts neither.
struct TEvents {
    std::string Text;  // one letter per event: E end, L rows, N new piece
};

// Makes one operation per Step and judges it by its result, the events it raised and the state
// before and after. It keeps a reference, so the well must outlive it.
class TPlayer {
public:
    // Setting the low bit keeps the state from being zero, which the shifts and XORs in Next would
    // never leave.
    TPlayer(TDrommel& D, std::uint64_t Seed) : FD(D), FState(Seed | 1u) {}

    // One operation chosen by the seed; the result describes a broken promise.
    std::string Step(TEvents& Events)
    {
        // These are taken before the operation changes them: Landing needs the old play state,
        // MoveDown's check the old row, and Turned the old matrix.
        const bool WasPlaying = FD.Playing();
        const int Y = FD.PosY();
        const TPieceMatrix Matrix = FD.CurrentPiece() ? FD.CurrentPiece()->Matrix : TPieceMatrix{};
        Events.Text.clear();
        // Out of eight values, one each goes to left, right and down, three to turns and two to
        // drops. The move runs while the arguments are evaluated, so Events is already filled when
        // Sideways reads it.
        switch (Next() % 8) {
        case 0: return Sideways(FD.MoveLeft(), Events);
        case 1: return Sideways(FD.MoveRight(), Events);
        case 2:
        case 3:
        case 4: {
            // Any direction byte: 0 and 1 turn, the rest must change nothing.
            const auto Direction = static_cast<std::uint8_t>(Next() % 3 == 0 ? Next() : Next() % 2);
            FD.Rotate(Direction);
            return Turned(Matrix, Direction, Events);
        }
        case 5: {
            // A result of 1 is a plain step down; anything else counts as a landing. A landing
            // from row 0 must give -1, one from row 1 must not.
            const int Result = FD.MoveDown();
            if (Result == 1)
                return Events.Text.empty() ? std::string() : "a move down raised events " + Events.Text;
            // The end is judged on the square's top row alone.
            if ((Result == -1) != (Y <= 0))
                return "MoveDown gave " + IntToStr(Result) + " for a landing with the square's top at row " +
                       IntToStr(Y);
            return Landing(WasPlaying, Events);
        }
        default:
            // A drop may raise no events at all, but if it raises some they must form a complete
            // landing.
            if (!FD.Drop())
                return "Drop gave false";
            return Events.Text.empty() ? std::string() : Landing(WasPlaying, Events);
        }
    }

private:
    std::uint64_t Next()
    {
        FState ^= FState << 13;
        FState ^= FState >> 7;
        FState ^= FState << 17;
        return FState;
    }

    // A refused move is fine as long as it raised no events; a successful one needs a game in play
    // and must leave the blocks inside the columns.
    std::string Sideways(bool Moved, const TEvents& Events)
    {
        if (!Events.Text.empty())
            return "a sideways move raised events " + Events.Text;
        if (Moved && !FD.Playing())
            return "a piece moved while no game is in play";
        return Moved ? PieceColumnFault(FD) : std::string();
    }

    std::string Turned(const TPieceMatrix& Before, std::uint8_t Direction, const TEvents& Events)
    {
        if (!Events.Text.empty())
            return "a turn raised events " + Events.Text;
        // An unchanged matrix covers both a refused turn and a shape that looks the same when
        // turned, so neither is a fault.
        if (!FD.CurrentPiece() || FD.CurrentPiece()->Matrix == Before)
            return {};
        if (Direction > 1 || !FD.Playing())
            return "a turn with direction " + IntToStr(Direction) + " changed the piece";
        if (FilledCells(FD.CurrentPiece()->Matrix) != FilledCells(Before))
            return "a turn changed the number of blocks";
        return PieceColumnFault(FD);
    }

    // [E] [L] N: the end only while a game was in play, rows at most once, and
    // always one new piece last.
    std::string Landing(bool WasPlaying, const TEvents& Events)
    {
        // The expected letters are stripped from the front until just "N" may remain: "ELN"
        // becomes "LN", then "N", while "LLN" leaves "LN" and fails.
        std::string_view E = Events.Text;
        const bool Ended = !E.empty() && E.front() == 'E';
        if (Ended)
            E.remove_prefix(1);
        if (!E.empty() && E.front() == 'L')
            E.remove_prefix(1);
        if (E != "N")
            return "a landing raised events " + Events.Text;
        if (Ended && !WasPlaying)
            return "the game ended twice";
        if (Ended && FD.Playing())
            return "the game ended but is still in play";
        // Without an end event the play state must stay as it was, including after the game is
        // over.
        if (FD.Playing() != (WasPlaying && !Ended))
            return "play state changed without an end";
        return {};
    }

    TDrommel& FD;
    std::uint64_t FState;
};

// Each byte is XORed in before the multiplication, which wraps at 64 bits, so the order of the
// bytes matters too.
std::uint64_t Hash(const std::uint8_t* Data, std::size_t Size)
{
    std::uint64_t H = 1469598103934665603ull;
    for (std::size_t I = 0; I < Size; ++I)
        H = (H ^ Data[I]) * 1099511628211ull;
    return H;
}

std::string PlayPieceLines(const std::uint8_t* Data, std::size_t Size)
{
    std::vector<std::string> Lines = SplitLines(std::string_view(reinterpret_cast<const char*>(Data), Size));
    int Columns = 12;
    int Rows = 16;
    // The well line is removed before the rest go to Pieces, so indices in Lines match those in
    // the game's list.
    if (!Lines.empty() && ReadWellLine(Lines.front(), Columns, Rows))
        Lines.erase(Lines.begin());

    TDrommel D(nullptr);
    // Two-pixel cells keep the painting cheap; every drawing call still runs.
    D.SetBlockSize(2);
    // The casts keep the low eight bits, so 300 columns are passed on as 44 and -1 as 255.
    D.SetColumns(static_cast<std::uint8_t>(Columns));
    D.SetRows(static_cast<std::uint8_t>(Rows));
    D.Pieces().Clear();
    for (const std::string& Line : Lines)
        D.Pieces().Add(Line);
    TEvents Events;
    D.OnGameEnd = [&Events](TObject*) { Events.Text += 'E'; };
    D.OnLineFull = [&Events](TObject*, int Lines) { Events.Text += Lines > 0 ? 'L' : '0'; };
    TBitmap Preview(12, 12);
    D.OnNewPiece = [&Events, &D, &Preview](TObject*, int Piece) {
        Events.Text += Piece == D.CurrentIndex ? 'N' : '?';
        // As the window's preview boxes do.
        D.PaintPieceOn(Preview.Canvas(), 1, 1, D.NextIndex);
        D.PaintPieceOn(Preview.Canvas(), 1, 1, D.CurrentIndex);
    };

    // Must come before NewGame for its random choices to be repeatable.
    SetFixedRandomize(static_cast<std::uint32_t>(Hash(Data, Size)));
    try {
        D.NewGame();
    } catch (const Exception& E) {
        const std::string Message = E.what();
        // Whatever the message says, a failed start must leave no game in play and no events
        // behind; the message is examined after that.
        if (D.Playing())
            return "NewGame failed with \"" + Message + "\" but a game is in play";
        if (!Events.Text.empty())
            return "a failed NewGame raised events " + Events.Text;
        if (Message == "No pieces to initialize.") {
            for (const std::string& Line : Lines)
                if (!Line.empty())
                    return "\"No pieces to initialize.\" for a list with a piece line";
            return WellFault(D);
        }
        if (Message == "Piece initialization failure; could not start a new game.")
            return WellFault(D);
        if (std::string Fault = EmptyMatrixFault(Message, Lines, D); !Fault.empty())
            return Fault;
        return WellFault(D);
    }
    int PieceLines = 0;
    // Empty lines are left out, so three lines with one empty must give two pieces.
    for (const std::string& Line : Lines)
        PieceLines += !Line.empty();
    if (!D.Playing() || D.PieceCount() != PieceLines || Events.Text != "N")
        return "NewGame started no proper game: " + IntToStr(D.PieceCount()) + " pieces from " + IntToStr(PieceLines) +
               " lines, events " + Events.Text;
    if (D.CurrentIndex < 0 || D.CurrentIndex >= PieceLines || D.NextIndex < 0 || D.NextIndex >= PieceLines)
        return "NewGame chose a piece outside the list";

    TPlayer Player(D, Hash(Data, Size));
    for (int I = 0; I < 96; ++I) {
        if (std::string Fault = Player.Step(Events); !Fault.empty())
            return Fault;
        if (std::string Fault = WellFault(D, true); !Fault.empty())
            return Fault;
    }
    // Only a stray write could touch the cells beyond the live well, and it
    // would stay there: one look at the end finds it.
    return WellFault(D);
}

// The number a text spells, read independently of StrToInt: blanks, a sign,
// then decimal digits or hexadecimal ones after "$", "x" or "0x". Decimal
// must fit the signed 32-bit range; hexadecimal may spell any 32-bit pattern,
// a sign negating it. Nothing means the text is no number.
std::optional<int> Spelled(std::string_view S)
{
    // With nothing but blanks the search gives npos; the minimum turns that into removing the
    // whole text, which is rejected below as empty.
    S.remove_prefix(std::min(S.find_first_not_of(' '), S.size()));
    bool Negative = false;
    if (!S.empty() && (S[0] == '+' || S[0] == '-')) {
        Negative = S[0] == '-';
        S.remove_prefix(1);
    }
    int Base = 10;
    // A prefix counts when something follows it. A bare "0x" therefore stays decimal and fails on
    // its "x".
    for (std::string_view Prefix : {"$", "0x", "0X", "x", "X"}) {
        if (S.size() > Prefix.size() && S.substr(0, Prefix.size()) == Prefix) {
            Base = 16;
            S.remove_prefix(Prefix.size());
            break;
        }
    }
    if (S.empty())
        return std::nullopt;
    const std::string_view Digits = Base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (S.find_first_not_of(Digits) != std::string_view::npos)
        return std::nullopt;
    // Leading zeros go before the length test, so "0000000000007" passes as one digit. A text of
    // zeros becomes empty and reads as 0.
    const std::size_t Significant = std::min(S.find_first_not_of('0'), S.size());
    S.remove_prefix(Significant);
    // At most ten decimal or eight hexadecimal digits remain, which fit 64 bits, so stoll cannot
    // go out of range.
    if (S.size() > (Base == 16 ? 8u : 10u))
        return std::nullopt;
    const std::int64_t Value = S.empty() ? 0 : std::stoll(std::string(S), nullptr, Base);
    if (Base == 16) {
        // Negation wraps in unsigned arithmetic: "-$1" gives the pattern FFFFFFFF, which becomes
        // -1, just as "$FFFFFFFF" does.
        const auto Bits = static_cast<std::uint32_t>(Negative ? 0 - static_cast<std::uint64_t>(Value) : Value);
        return static_cast<int>(Bits);
    }
    const std::int64_t Signed = Negative ? -Value : Value;
    // Checked after the sign is applied, since "-2147483648" fits and "2147483648" does not.
    if (Signed < INT32_MIN || Signed > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(Signed);
}

std::string CheckNumbers(const std::string& Text)
{
    std::optional<int> Number;
    std::string Error;
    try {
        Number = StrToInt(Text);
    } catch (const EConvertError& E) {
        Error = E.what();
    }
    const std::optional<int> Expected = Spelled(Text);
    // Optionals compare equal when both are empty or both hold the same number, so a wrong refusal
    // is caught as well as a wrong value.
    if (Number != Expected)
        return "StrToInt read \"" + Text + "\" as " + (Number ? IntToStr(*Number) : "no number") + " instead of " +
               (Expected ? IntToStr(*Expected) : "no number");
    // An exception's message is a C string: a NUL in the text ends it there.
    const std::string Message = "'" + Text + "' is not a valid integer value";
    if (!Number && Error != Message.substr(0, Message.find('\0')))
        return "StrToInt's error reads \"" + Error + "\"";
    if (Number && StrToInt(IntToStr(*Number)) != *Number)
        return "IntToStr(" + IntToStr(*Number) + ") does not read back";

    TColor Named = 0;
    const bool IsName = IdentToColor(Text, Named);
    std::optional<TColor> Color;
    try {
        Color = StringToColor(Text);
    } catch (const EConvertError& E) {
        // A failure is right when the text is no colour name, and it must carry the same words as
        // StrToInt's error.
        if (IsName || E.what() != Error)
            return "StringToColor raised \"" + std::string(E.what()) + "\" for \"" + Text + "\"";
    }
    const std::optional<TColor> ExpectedColor = IsName ? std::optional<TColor>(Named) : Number;
    if (Color != ExpectedColor)
        return "StringToColor read \"" + Text + "\" unlike its identifier or StrToInt";
    // The result is not compared; the call is made so that an exception or memory error in it
    // would surface.
    if (Color)
        (void)ColorToRGB(*Color);
    return {};
}

}  // namespace

std::string WellFault(const TDrommel& D, bool LiveOnly)
{
    const int Count = D.PieceCount();
    const int LastCol = LiveOnly ? D.Columns() : TWell::MaxColumns;
    const int LastRow = LiveOnly ? D.Rows() : TWell::MaxRows;
    for (int Col = 1; Col <= LastCol; ++Col) {
        for (int Row = 1; Row <= LastRow; ++Row) {
            const int Value = D.Cells(Col, Row);
            const bool Live = Col <= D.Columns() && Row <= D.Rows();
            // With three pieces, a live cell may hold 0 to 3; outside the live well any non-zero
            // value is a fault.
            if (Value != 0 && (!Live || Value < 1 || Value > Count))
                return "cell (" + IntToStr(Col) + ", " + IntToStr(Row) + ") holds " + IntToStr(Value) +
                       (Live ? " with " + IntToStr(Count) + " pieces" : " outside the live well");
        }
    }
    return {};
}

std::string PieceColumnFault(const TDrommel& D)
{
    const TPiece* P = D.CurrentPiece();
    if (!P)
        return {};
    for (int I = 1; I <= P->Size; ++I)
        for (int J = 1; J <= P->Size; ++J)
            if (P->Matrix(I, J) && (D.PosX() + I - 1 < 1 || D.PosX() + I - 1 > D.Columns()))
                return "a block of the falling piece lies in column " + IntToStr(D.PosX() + I - 1);
    return {};
}

std::string CheckPieceLines(const std::uint8_t* Data, std::size_t Size)
{
    // Whatever escapes is a broken promise too, and the input must be
    // reported rather than end the run.
    try {
        std::string Fault = PlayPieceLines(Data, Size);
        // The fixed seed is released on both ways out, so that it does not outlast this input.
        SetFixedRandomize(std::nullopt);
        return Fault;
    } catch (const std::exception& E) {
        SetFixedRandomize(std::nullopt);
        return std::string("escaped exception: ") + E.what();
    }
}

std::string CheckNumberText(const std::uint8_t* Data, std::size_t Size)
{
    // An exception that CheckNumbers does not expect, such as another type from StrToInt, becomes
    // a reported fault here.
    try {
        return CheckNumbers(std::string(reinterpret_cast<const char*>(Data), Size));
    } catch (const std::exception& E) {
        return std::string("escaped exception: ") + E.what();
    }
}
