// Play as the window runs it: start, keys, scoring, levels, the two messages.
#include <array>
#include <map>
#include <set>

#include "GamePieces.h"
#include "WindowFixture.h"

namespace {

// Makes EmptyTopRows equal to Empty by putting one block in the row below.
void SetEmptyTopRows(int Empty)
{
    Form1->Drommel1->ClearWell();
    if (Empty < Form1->Drommel1->Rows())
        Form1->Drommel1->SetCells(1, Empty + 1, 1);
}

// Each shape's four positions, row by row, in the order that a quarter turn
// counter-clockwise (as seen on the screen) takes it through.
const std::map<std::string, std::array<std::string, 4>> CounterClockwise = {
    {"Stick", {"0100010001000100", "0000000011110000", "0010001000100010", "0000111100000000"}},
    {"Block", {"1111", "1111", "1111", "1111"}},
    {"Z", {"110011000", "010110100", "000110011", "001011010"}},
    {"S", {"011110000", "100110010", "000011110", "010011001"}},
    {"T", {"010111000", "010110010", "000111010", "010011010"}},
    {"L", {"010010011", "001111000", "110010010", "000111100"}},
    {"Inverse L", {"010010110", "000111001", "011010010", "100111000"}},
};

std::string SpawnBits(const std::string& Name) { return CounterClockwise.at(Name)[0]; }

// The position after Bits, or "" when Bits is not one of the shape's positions.
std::string NextTurn(const std::string& Name, const std::string& Bits)
{
    const auto& Cycle = CounterClockwise.at(Name);
    for (std::size_t i = 0; i < Cycle.size(); ++i)
        if (Cycle[i] == Bits)
            return Cycle[(i + 1) % Cycle.size()];
    return "";
}

std::string MatrixBits(const TPieceMatrix& M, int Size)
{
    std::string Bits;
    for (int Row = 1; Row <= Size; ++Row)
        for (int Col = 1; Col <= Size; ++Col)
            Bits += M(Col, Row) ? '1' : '0';
    return Bits;
}

}  // namespace

// Keys reach a window the player can see: the game is played shown, as the
// program shows it.
class PlayTest : public WindowTest {
protected:
    static void SetUpTestSuite()
    {
        WindowTest::SetUpTestSuite();
        Form1->Show();
    }

    static void TearDownTestSuite() { Form1->Hide(); }
};

TEST_F(PlayTest, StartResetsEverythingAndRunsTheTimer)
{
    Start();
    Form1->LevelPoints = 120;
    GamePoints = 500;
    Level = 4;
    Form1->Timer1->SetInterval(400);
    Start();
    EXPECT_EQ(Level, 1);
    EXPECT_EQ(Form1->LevelPoints, 0);
    EXPECT_EQ(Form1->LevelLines, 0);
    EXPECT_EQ(GamePoints, 0);
    EXPECT_EQ(GameLines, 0);
    EXPECT_EQ(SpeedBase, 0);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 1000u);
    EXPECT_TRUE(Form1->Drommel1->Playing());
    EXPECT_EQ(Form1->Label1->Caption(), "Nivel1");
    EXPECT_EQ(Form1->Label4->Caption(), "Líneas : 0");
    EXPECT_EQ(Form1->Label5->Caption(), "Puntos : 0");
    EXPECT_EQ(Form1->Label2->Caption(), "Líneas : 0");
    EXPECT_EQ(Form1->Label3->Caption(), "Puntos : 0");
    EXPECT_EQ(Form1->Drommel1->Pieces().Count(), 7);
    EXPECT_EQ(Form1->Drommel1->Pieces()[4], "T;clPurple;3;010111000");
}

TEST_F(PlayTest, DigitKeysSteerTheWellAndOtherCharactersDoNothing)
{
    Start();
    TDrommel& D = *Form1->Drommel1;
    const int X = D.PosX();
    const int Y = D.PosY();
    SendKey(*Form1, '4');
    EXPECT_EQ(D.PosX(), X - 1);
    SendKey(*Form1, '6');
    SendKey(*Form1, '6');
    EXPECT_EQ(D.PosX(), X + 1);
    SendKey(*Form1, '2');
    EXPECT_EQ(D.PosY(), Y + 1);
    for (char Other : std::string("3791a \r0"))
        SendKey(*Form1, Other);
    EXPECT_EQ(D.PosX(), X + 1);
    EXPECT_EQ(D.PosY(), Y + 1);
    SendKey(*Form1, '5');
    EXPECT_TRUE(D.Playing());
    EXPECT_FALSE(D.Fits(0, 1));  // resting, not yet landed
    EXPECT_EQ(D.EmptyTopRows(), 16);
    SendKey(*Form1, '2');
    EXPECT_LT(D.EmptyTopRows(), 16);  // landed
}

TEST_F(PlayTest, TurnKeyTurnsCounterClockwise)
{
    // Every shape of the first levels, each turned once from how it spawns,
    // a few rows down where nothing is in its way.
    std::set<std::string> Turned;
    TDrommel& D = *Form1->Drommel1;
    for (std::uint32_t Seed = 1; Seed < 200 && Turned.size() < BasePieces.size(); ++Seed) {
        SetFixedRandomize(Seed);
        Start();
        for (int i = 0; i < 4; ++i)
            D.MoveDown();
        const TPiece& P = *D.CurrentPiece();
        if (Turned.insert(P.Name).second) {
            SendKey(*Form1, '8');
            EXPECT_EQ(P.Matrix, BitsToMatrix(NextTurn(P.Name, SpawnBits(P.Name)), P.Size)) << P.Name;
        }
    }
    EXPECT_EQ(Turned.size(), BasePieces.size());
}

TEST_F(PlayTest, AwardIsEmptyTopRowsPlusFivePerRowLessOne)
{
    Start();
    struct Case {
        int Empty, Lines, Award;
    };
    const Case Cases[] = {{10, 1, 14}, {12, 4, 31}, {0, 1, 4}};
    int Game = 0;
    int Rows = 0;
    for (const Case& C : Cases) {
        SetEmptyTopRows(C.Empty);
        const int Before = Form1->LevelPoints;
        Form1->Drommel1LineFull(Form1->Drommel1, C.Lines);
        Game += C.Award;
        Rows += C.Lines;
        EXPECT_EQ(Form1->LevelPoints - Before, C.Award) << C.Empty << " empty, " << C.Lines << " lines";
    }
    EXPECT_EQ(GamePoints, Game);
    EXPECT_EQ(GameLines, Rows);
    EXPECT_EQ(Form1->LevelLines, Rows);
    EXPECT_EQ(Form1->Label5->Caption(), "Puntos : " + IntToStr(Game));
    EXPECT_EQ(Form1->Label3->Caption(), "Puntos : " + IntToStr(Game));
    EXPECT_EQ(Form1->Label4->Caption(), "Líneas : " + IntToStr(Rows));
    EXPECT_EQ(Form1->Label2->Caption(), "Líneas : " + IntToStr(Rows));
}

TEST_F(PlayTest, ARealLandingThatCompletesARowIsScored)
{
    Start();
    TDrommel& D = *Form1->Drommel1;
    // Leave room in the bottom row exactly under the falling piece's lowest blocks.
    D.SelectPiece(1);  // the 2 x 2 block, at the columns the last spawn chose
    const int Left = D.PosX();
    FillRow(16);
    D.SetCells(Left, 16, 0);
    D.SetCells(Left + 1, 16, 0);
    D.Drop();
    D.MoveDown();
    // One row gone; the block's upper half is left in row 16 with 15 empty rows above.
    EXPECT_EQ(Form1->LevelLines, 1);
    EXPECT_EQ(Form1->LevelPoints, 15 + 5 - 1);
    EXPECT_EQ(Form1->Label5->Caption(), "Puntos : 19");
}

TEST_F(PlayTest, LevelUpAtThreeHundredNotBeforeAndSurplusIsLostForTheLevel)
{
    Start();
    Form1->LevelPoints = 285;
    SetEmptyTopRows(10);
    Form1->Drommel1LineFull(Form1->Drommel1, 1);  // 14 points: 299
    EXPECT_EQ(Level, 1);
    EXPECT_EQ(Form1->LevelPoints, 299);

    Form1->LevelPoints = 290;
    GamePoints = 290;
    SetEmptyTopRows(14);
    Form1->Drommel1LineFull(Form1->Drommel1, 3);  // 28 points: 318
    EXPECT_EQ(Level, 2);
    EXPECT_EQ(Form1->LevelPoints, 0);
    EXPECT_EQ(Form1->LevelLines, 0);
    EXPECT_EQ(GamePoints, 318);
    EXPECT_EQ(Form1->Label1->Caption(), "Nivel 2");
    EXPECT_EQ(Form1->Label5->Caption(), "Puntos : 0");
    EXPECT_EQ(Form1->Label3->Caption(), "Puntos : 318");
    EXPECT_EQ(Form1->Timer1->Interval(), 800u);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    // The new level starts with an empty well.
    EXPECT_EQ(Form1->Drommel1->EmptyTopRows(), 16);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PlayTest, PeriodsAndPieceSetsFromLevelOneToTheWin)
{
    Start();
    const unsigned Periods[] = {1000, 800, 600, 400, 200, 1200, 1000, 800, 600, 400, 200, 0};
    EXPECT_EQ(Form1->Timer1->Interval(), Periods[0]);
    for (int Reached = 2; Reached <= 12; ++Reached) {
        Form1->LevelPoints = 299;
        SetEmptyTopRows(16);
        Form1->Drommel1->SetCells(5, 16, 7);  // a block that a new game would clear
        Form1->Drommel1LineFull(Form1->Drommel1, 1);
        SCOPED_TRACE(Reached);
        EXPECT_EQ(Level, Reached);
        EXPECT_EQ(Form1->Timer1->Interval(), Periods[Reached - 1]);
        EXPECT_EQ(SpeedBase, Reached >= 6 ? 1200 : 0);
        EXPECT_EQ(Form1->Drommel1->Pieces().Count(), Reached >= 6 ? 10 : 7);
        if (Reached < 12) {
            EXPECT_TRUE(Form1->Timer1->Enabled());
            EXPECT_EQ(Form1->Drommel1->Cells(5, 16), 0);
            EXPECT_TRUE(Messages.empty());
        }
    }
    EXPECT_EQ(Form1->Drommel1->Pieces()[9], "Doble L;clTeal;3;001111100");
    // Level 12: the win, the timer off before the message, no new game.
    EXPECT_EQ(Messages, std::vector<std::string>{"Enhorabuena, eres el mejor"});
    EXPECT_EQ(TimerOnAtMessage, std::vector<bool>{false});
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Drommel1->Cells(5, 16), 7);

    // Past the win nothing starts again: the period is negative now.
    Form1->LevelPoints = 299;
    Form1->Drommel1LineFull(Form1->Drommel1, 1);
    EXPECT_EQ(Level, 13);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Form1->Drommel1->Cells(5, 16), 7);

    // "Jugar" goes back to level 1 and the base set.
    Start();
    EXPECT_EQ(Form1->Drommel1->Pieces().Count(), 7);
    EXPECT_EQ(Form1->Timer1->Interval(), 1000u);
    EXPECT_EQ(Form1->Label1->Caption(), "Nivel1");
}

TEST_F(PlayTest, GameEndStopsTheTimerBeforeItsMessageAndKeysStillLand)
{
    Start();
    TDrommel& D = *Form1->Drommel1;
    // A stack up to the top with a hole in every row: the new piece cannot fall.
    for (int Row = 1; Row <= 16; ++Row)
        FillRow(Row, 1);
    const int Points = GamePoints;
    D.MoveDown();
    EXPECT_FALSE(D.Playing());
    EXPECT_EQ(Messages, std::vector<std::string>{"El juego ha terminado"});
    EXPECT_EQ(TimerOnAtMessage, std::vector<bool>{false});
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(GamePoints, Points);

    // After the end "2" still lands the standing piece, and rows it completes count.
    D.ClearWell();
    FillRow(16);
    const int Lines = GameLines;
    SendKey(*Form1, '2');
    EXPECT_EQ(GameLines, Lines + 1);
    EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(PlayTest, KeysThatReachTheGameWhileItsEndIsShownEndNothingAgain)
{
    // Keys that reach the game while its end is shown land pieces, but the
    // game ends once, with one box, not one box inside another for every key.
    Start();
    TDrommel& D = *Form1->Drommel1;
    for (int Row = 1; Row <= 16; ++Row)
        FillRow(Row, 1);
    int Depth = 0, Deepest = 0;
    SetShowMessageHook([&](const std::string& Text) {
        Messages.push_back(Text);
        Deepest = std::max(Deepest, ++Depth);
        for (char K : std::string("2222"))
            SendKey(*Form1, K);
        --Depth;
    });
    D.MoveDown();
    EXPECT_EQ(Messages, std::vector<std::string>{"El juego ha terminado"});
    EXPECT_EQ(Deepest, 1);
    EXPECT_FALSE(D.Playing());
}

TEST_F(PlayTest, KeysBeforeAnyGameAndAfterItAreHarmless)
{
    // A separate well with no game yet, driven by the same handler.
    TDrommel Idle(nullptr);
    TDrommel* Real = Form1->Drommel1;
    Form1->Drommel1 = &Idle;
    for (char K : std::string("46258"))
        SendKey(*Form1, K);
    Form1->Drommel1 = Real;
    EXPECT_FALSE(Idle.Playing());
    EXPECT_EQ(Idle.EmptyTopRows(), Idle.Rows());
}

namespace {

enum class TAct { None, Left, Right, Down, Drop, Turn };

const char* ActName(TAct A)
{
    static const char* const Names[] = {"nothing", "left", "right", "down", "drop", "turn"};
    return Names[static_cast<int>(A)];
}

// What one key did to the falling piece, read from the well.
TAct Observe(const TDrommel& D, int X, int Y, const TPieceMatrix& Before)
{
    const TPiece& P = *D.CurrentPiece();
    if (P.Matrix != Before)
        return MatrixBits(P.Matrix, P.Size) == NextTurn(P.Name, MatrixBits(Before, P.Size)) && D.PosX() == X &&
                       D.PosY() == Y
                   ? TAct::Turn
                   : TAct::None;
    if (D.PosY() == Y)
        return D.PosX() == X - 1 ? TAct::Left : D.PosX() == X + 1 ? TAct::Right : TAct::None;
    if (D.PosX() != X)
        return TAct::None;
    if (D.PosY() == Y + 1 && D.Fits(0, 1))
        return TAct::Down;
    return D.PosY() > Y + 1 && !D.Fits(0, 1) ? TAct::Drop : TAct::None;
}

}  // namespace

// Every key of a full keyboard, with Num Lock on and off and held down: the
// digits act as characters, the number row's keys by their place when they
// type no digit, the cursor keys and the keypad's navigation keys (Num Lock
// off) act as keys, and nothing else does anything.
TEST_F(PlayTest, EveryKeyWithNumLockOnAndOffAndHeldDown)
{
    struct Case {
        std::string Name;
        std::function<void(bool NumLock, bool Held)> Press;
        TAct Act;
    };
    std::vector<Case> Cases;
    const auto Main = [&](char C, TAct A) {
        Cases.push_back({"main '" + std::string(1, C) + "'", [C](bool, bool Held) { SendKey(*Form1, C, Held); }, A});
    };
    const auto Keypad = [&](char C, TAct A) {
        Cases.push_back({"keypad '" + std::string(1, C) + "'",
                         [C](bool NumLock, bool Held) { SendKeypadKey(*Form1, C, NumLock, Held); }, A});
    };
    const auto Cursor = [&](const char* Name, TCursorKey K, TAct A) {
        Cases.push_back({Name, [K](bool, bool Held) { SendCursorKey(*Form1, K, Held); }, A});
    };
    for (char C : std::string("01379"))
        Main(C, TAct::None), Keypad(C, TAct::None);
    for (const auto& [C, A] :
         {std::pair{'4', TAct::Left}, {'6', TAct::Right}, {'2', TAct::Down}, {'5', TAct::Drop}, {'8', TAct::Turn}})
        Main(C, A), Keypad(C, A);
    for (char C : std::string("./*-+\r"))
        Keypad(C, TAct::None);
    for (char C : std::string("ahjklswxz +-%&'(\r\x1b\t"))
        Main(C, TAct::None);
    // The number row by place, whatever it types: the US and German layouts
    // type its digits, the French one symbols unshifted and its digits with
    // Shift, and with Ctrl held it is the desktop's. Each acts once at most.
    const auto Row = [&](const char* Layout, int Place, std::string Typed, TShiftState Shift, TAct A) {
        Cases.push_back({std::string(Layout) + " row key " + std::to_string(Place % 10),
                         [=](bool, bool Held) { SendNumberRowKey(*Form1, Place, Typed, Shift, Held); }, A});
    };
    const std::string Us = "1234567890";
    const std::string UsShifted = "!@#$%^&*()";
    const std::string French = "&\xe9\"'(-\xe8_\xe7\xe0";
    const TAct ByPlace[] = {TAct::None,  TAct::Down, TAct::None, TAct::Left, TAct::Drop,
                            TAct::Right, TAct::None, TAct::Turn, TAct::None, TAct::None};
    for (int Place = 1; Place <= 10; ++Place) {
        const auto I = static_cast<std::size_t>(Place - 1);
        const TAct A = ByPlace[I];
        Row("US", Place, Us.substr(I, 1), 0, A);
        Row("US shifted", Place, UsShifted.substr(I, 1), ssShift, A);
        Row("French", Place, French.substr(I, 1), 0, A);
        Row("French shifted", Place, Us.substr(I, 1), ssShift, A);
        Row("French with Ctrl", Place, "", ssCtrl, TAct::None);
        Row("French with Alt", Place, "", ssAlt, TAct::None);
    }
    // A key that types another digit than its place's acts as the digit typed.
    Row("digits elsewhere", 3, "4", ssShift, TAct::Left);
    Row("digits elsewhere", 9, "5", ssShift, TAct::Drop);
    Row("digits elsewhere", 4, "7", ssShift, TAct::None);
    Cursor("Left", TCursorKey::Left, TAct::Left);
    Cursor("Right", TCursorKey::Right, TAct::Right);
    Cursor("Down", TCursorKey::Down, TAct::Down);
    Cursor("Up", TCursorKey::Up, TAct::Turn);
    Cursor("Home", TCursorKey::Home, TAct::None);
    Cursor("End", TCursorKey::End, TAct::None);
    Cursor("Page Up", TCursorKey::PageUp, TAct::None);
    Cursor("Page Down", TCursorKey::PageDown, TAct::None);
    Cursor("Insert", TCursorKey::Insert, TAct::None);
    Cursor("Delete", TCursorKey::Delete, TAct::None);

    TDrommel& D = *Form1->Drommel1;
    for (const bool NumLock : {true, false}) {
        for (const bool Held : {false, true}) {
            for (const Case& C : Cases) {
                // A piece a few rows down, free to move every way, whose turn shows.
                do {
                    Start();
                    for (int i = 0; i < 4; ++i)
                        D.MoveDown();
                } while (D.CurrentPiece()->Name == "Block");
                const int X = D.PosX();
                const int Y = D.PosY();
                const TPieceMatrix Before = D.CurrentPiece()->Matrix;
                C.Press(NumLock, Held);
                EXPECT_STREQ(ActName(Observe(D, X, Y, Before)), ActName(C.Act))
                    << C.Name << ", Num Lock " << (NumLock ? "on" : "off") << (Held ? ", held" : "");
            }
        }
    }
}
