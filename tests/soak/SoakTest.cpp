// A long, seeded, headless run of the real main window: thousands of games
// of typed digits and timer ticks, delivered the way the platform delivers
// them, some by a careless player, some by one who clears rows. Level-ups
// restart the well from inside OnLineFull, some games end on a landing that
// also completes rows, keys go on after the end, and the well's Color, Rows
// and Columns are written during play. After every step the well, the events
// and the window's state are checked against what the events imply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Checks.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// GALDRIX_SOAK_GAMES=<n> in the environment plays n games instead, for a
// longer run by hand.
constexpr int DefaultGames = 2000;
constexpr std::uint32_t FirstSeed = 0x5eed0000u;
// The window's 12 x 16 well in cells of 4 pixels instead of 16: the rules and
// every drawing call are the same, and the whole run is cheap enough to be
// repeated under the sanitizers. Painting at full size has its own tests.
constexpr int Block = 4;

const std::string EndMessage = "El juego ha terminado";
const std::string WinMessage = "Enhorabuena, eres el mejor";

enum class TStep { Jugar, Tick, Key, ColorWrite, SizeWrite, Nudge };

// The points of one removal, by the empty rows left above the stack (0 to 16,
// the well's height) and the rows removed at once (1 to 4).
constexpr int Awards[17][4] = {
    {4, 9, 14, 19},   {5, 10, 15, 20},  {6, 11, 16, 21},  {7, 12, 17, 22},  {8, 13, 18, 23},  {9, 14, 19, 24},
    {10, 15, 20, 25}, {11, 16, 21, 26}, {12, 17, 22, 27}, {13, 18, 23, 28}, {14, 19, 24, 29}, {15, 20, 25, 30},
    {16, 21, 26, 31}, {17, 22, 27, 32}, {18, 23, 28, 33}, {19, 24, 29, 34}, {20, 25, 30, 35},
};

// What reaching each level brings. Past the win the period is negative: the
// timer holds it read back unsigned, and the level is won again.
struct TLevel {
    int SpeedBase;
    std::uint32_t Interval;
    int PieceLines;
    bool Wins;
};
constexpr TLevel Levels[] = {
    {0, 1000, 7, false},  // 1, set by the start
    {0, 800, 7, false},  // 2
    {0, 600, 7, false},  // 3
    {0, 400, 7, false},  // 4
    {0, 200, 7, false},  // 5
    {1200, 1200, 10, false},  // 6, three more shapes
    {1200, 1000, 10, false},  // 7
    {1200, 800, 10, false},  // 8
    {1200, 600, 10, false},  // 9
    {1200, 400, 10, false},  // 10
    {1200, 200, 10, false},  // 11
    {1200, 0, 10, true},  // 12, the win
    {1200, 4294967096u, 10, true},  // 13, -200 read back unsigned
    {1200, 4294966896u, 10, true},  // 14, -400
    {1200, 4294966696u, 10, true},  // 15, -600
    {1200, 4294966496u, 10, true},  // 16, -800
};
constexpr int LevelsKnown = static_cast<int>(std::size(Levels));

// One event as the well raised it; Depth 1 is inside an OnLineFull handler.
struct TEvent {
    char Kind;  // 'E' game end, 'L' rows removed, 'N' new piece
    int Depth;
};

// What the window should show, worked out from the events alone.
struct TModel {
    bool Playing = false;
    bool TimerOn = false;
    int Level = 0;
    int LevelLines = 0;
    int LevelPoints = 0;
    int GameLines = 0;
    int GamePoints = 0;
    int SpeedBase = 0;
    std::uint32_t Interval = 1000;
    int PieceLines = 7;
    // Per step: the messages due, and whether each row removal began a new
    // game (1) or not (0), in order.
    std::vector<std::string> Messages;
    std::vector<int> NewGames;
};

struct TStats {
    long Steps = 0;
    long Landings = 0;
    long Rows = 0;
    long LevelUps = 0;
    long Wins = 0;
    long Ends = 0;
    long EndsWithRows = 0;
    long KeysAfterEnd = 0;
    long ColorWrites = 0;
    long SizeWrites = 0;
    int TopLevel = 0;
};

// A greedy player: for the falling piece, the turn and column whose landing
// leaves the lowest, flattest stack with the fewest holes. Rows are kept as
// bit masks, one bit a column, row 0 the top.
std::deque<char> PlanKeys(const TDrommel& D)
{
    const int Columns = D.Columns();
    const int Rows = D.Rows();
    const std::uint32_t FullRow = (1u << Columns) - 1u;
    TWell W;
    W.SetColumns(Columns);
    W.SetRows(Rows);
    std::vector<std::uint32_t> Grid(static_cast<std::size_t>(Rows));
    for (int Col = 1; Col <= Columns; ++Col) {
        for (int Row = 1; Row <= Rows; ++Row) {
            const int Value = D.Cells(Col, Row);
            W.SetCell(Col, Row, Value);
            if (Value != 0)
                Grid[static_cast<std::size_t>(Row - 1)] |= 1u << (Col - 1);
        }
    }
    const TPiece& P = *D.CurrentPiece();
    TPieceMatrix M = P.Matrix;
    double Best = -1e9;
    int BestTurns = 0;
    int BestX = D.PosX();
    std::vector<std::uint32_t> Landed(Grid.size());
    for (int Turns = 0; Turns < 4; ++Turns, M = RotateMatrix(M, P.Size, 0)) {
        for (int X = D.PosX() - Columns; X <= D.PosX() + Columns; ++X) {
            if (!W.Fits(M, P.Size, X, D.PosY()))
                continue;
            int Y = D.PosY();
            while (W.Fits(M, P.Size, X, Y + 1))
                ++Y;
            Landed = Grid;
            for (int I = 1; I <= P.Size; ++I)
                for (int J = 1; J <= P.Size; ++J)
                    if (M(I, J) && Y + J - 1 >= 1)
                        Landed[static_cast<std::size_t>(Y + J - 2)] |= 1u << (X + I - 2);
            const auto Kept = std::remove(Landed.begin(), Landed.end(), FullRow);
            const int Lines = static_cast<int>(Landed.end() - Kept);
            std::fill(Kept, Landed.end(), 0u);
            std::rotate(Landed.begin(), Kept, Landed.end());
            int Height = 0;
            int Holes = 0;
            int Bumps = 0;
            int Previous = -1;
            for (int Col = 0; Col < Columns; ++Col) {
                const std::uint32_t Bit = 1u << Col;
                int Top = Rows;
                for (int Row = 0; Row < Rows; ++Row) {
                    if (Landed[static_cast<std::size_t>(Row)] & Bit)
                        Top = std::min(Top, Row);
                    else if (Row > Top)
                        ++Holes;
                }
                const int H = Rows - Top;
                Height += H;
                if (Previous >= 0)
                    Bumps += std::abs(H - Previous);
                Previous = H;
            }
            double Score = 0.76 * Lines - 0.51 * Height - 0.36 * Holes - 0.18 * Bumps;
            if (Y <= 0)
                Score -= 1000;
            if (Score > Best) {
                Best = Score;
                BestTurns = Turns;
                BestX = X;
            }
        }
    }
    std::deque<char> Keys(static_cast<std::size_t>(BestTurns), '8');
    for (int X = D.PosX(); X != BestX; X += BestX > X ? 1 : -1)
        Keys.push_back(BestX > X ? '6' : '4');
    Keys.push_back('5');
    Keys.push_back('2');
    return Keys;
}

class SoakTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!Form1) {
            Application->CreateForm(Form1);
            Application->CreateForm(Form2);
        }
        Form1->Drommel1->SetBlockSize(Block);
    }

    void SetUp() override
    {
        SetShowMessageHook([this](const std::string& Text) {
            Messages.push_back(Text);
            TimerAtMessage.push_back(Form1->Timer1->Enabled());
        });
        SetExceptionHook([this](const std::string& Message) { Escaped.push_back(Message); });
        TDrommel& D = *Form1->Drommel1;
        const TOnLineFull LineFull = D.OnLineFull;
        const TOnGameEnd GameEnd = D.OnGameEnd;
        const TOnNewPiece NewPiece = D.OnNewPiece;
        D.OnGameEnd = [this, GameEnd](TObject* Sender) {
            Log.push_back({'E', Depth});
            if (!Model.Playing)
                Log.push_back({'!', Depth});
            ++Stats.Ends;
            Model.Playing = false;
            Model.TimerOn = false;
            Model.Messages.push_back(EndMessage);
            GameEnd(Sender);
        };
        D.OnLineFull = [this, LineFull](TObject* Sender, int Lines) {
            Log.push_back({'L', Depth});
            Score(Lines);
            ++Depth;
            LineFull(Sender, Lines);
            --Depth;
        };
        D.OnNewPiece = [this, NewPiece](TObject* Sender, int Piece) {
            Log.push_back({Piece == Form1->Drommel1->CurrentIndex ? 'N' : '?', Depth});
            NewPiece(Sender, Piece);
        };
        Saved = {LineFull, GameEnd, NewPiece};
    }

    void TearDown() override
    {
        TDrommel& D = *Form1->Drommel1;
        D.OnLineFull = Saved.LineFull;
        D.OnGameEnd = Saved.GameEnd;
        D.OnNewPiece = Saved.NewPiece;
        D.SetColor(clBlack);
        Form1->Timer1->SetEnabled(false);
        SetExceptionHook(nullptr);
        SetShowMessageHook(nullptr);
        SetFixedRandomize(std::nullopt);
    }

    // The window's scoring as the events imply it, worked out before the
    // window's own handler runs (it sees the same well).
    void Score(int Lines)
    {
        TModel& M = Model;
        const int Above = Form1->Drommel1->EmptyTopRows();
        if (Above < 0 || Above > 16 || Lines < 1 || Lines > 4) {
            ModelFault = "a removal of " + IntToStr(Lines) + " rows under " + IntToStr(Above) +
                         " empty ones is beyond the award table";
            return;
        }
        const int Award = Awards[Above][Lines - 1];
        M.LevelLines += Lines;
        M.GameLines += Lines;
        M.LevelPoints += Award;
        M.GamePoints += Award;
        Stats.Rows += Lines;
        if (M.LevelPoints < 300) {
            M.NewGames.push_back(0);
            return;
        }
        ++Stats.LevelUps;
        M.TimerOn = false;
        ++M.Level;
        Stats.TopLevel = std::max(Stats.TopLevel, M.Level);
        if (M.Level > LevelsKnown) {
            ModelFault = "level " + IntToStr(M.Level) + " is beyond the level table";
            return;
        }
        const TLevel& Reached = Levels[M.Level - 1];
        M.SpeedBase = Reached.SpeedBase;
        M.PieceLines = Reached.PieceLines;
        M.Interval = Reached.Interval;
        M.LevelLines = 0;
        M.LevelPoints = 0;
        if (Reached.Wins) {
            ++Stats.Wins;
            M.Messages.push_back(WinMessage);
            M.NewGames.push_back(0);
            return;
        }
        M.Playing = true;
        M.TimerOn = true;
        M.NewGames.push_back(1);
    }

    // Runs one step through the platform's dispatcher, as the event loop
    // would, and checks everything after it. The result names the first
    // broken promise.
    std::string Step(TStep Kind, char Key = 0)
    {
        TDrommel& D = *Form1->Drommel1;
        TForm1& F = *Form1;
        Log.clear();
        Messages.clear();
        TimerAtMessage.clear();
        Model.Messages.clear();
        Model.NewGames.clear();
        ModelFault.clear();
        ++Stats.Steps;
        switch (Kind) {
        case TStep::Jugar:
            Model = TModel{};
            Model.Playing = Model.TimerOn = true;
            Model.Level = 1;
            Application->Dispatch([&] { F.HiperBoton3->Click(); });
            break;
        case TStep::Tick:
            // Ticks come only while the timer runs.
            if (F.Timer1->Enabled())
                Application->Dispatch([&] { F.Timer1->OnTimer(F.Timer1); });
            break;
        case TStep::Key:
            if (!Model.Playing)
                ++Stats.KeysAfterEnd;
            Application->Dispatch([&] { F.KeyPress(Key); });
            break;
        case TStep::ColorWrite: {
            static constexpr TColor Palette[] = {clBlack, clNavy, clWhite, clRed, clGray, clBtnFace, clTeal};
            ++Stats.ColorWrites;
            D.SetColor(Palette[Random(7)]);
            break;
        }
        case TStep::SizeWrite: {
            // Only during a game, where the well must ignore them.
            if (!D.Playing())
                break;
            ++Stats.SizeWrites;
            const int Before[] = {D.Rows(), D.Columns(), D.BlockSize(), D.Width(), D.Height()};
            const int Rows = Random(256);
            const int Columns = Random(256);
            const int BlockSize = Random(256);
            D.SetRows(static_cast<std::uint8_t>(Rows));
            D.SetColumns(static_cast<std::uint8_t>(Columns));
            D.SetBlockSize(static_cast<std::uint8_t>(BlockSize));
            const int After[] = {D.Rows(), D.Columns(), D.BlockSize(), D.Width(), D.Height()};
            static constexpr const char* Names[] = {"Rows", "Columns", "BlockSize", "Width", "Height"};
            for (std::size_t I = 0; I < std::size(Names); ++I)
                if (After[I] != Before[I])
                    return "writing Rows " + IntToStr(Rows) + ", Columns " + IntToStr(Columns) + ", BlockSize " +
                           IntToStr(BlockSize) + " during a game changed " + Names[I] + " from " + IntToStr(Before[I]) +
                           " to " + IntToStr(After[I]);
            break;
        }
        case TStep::Nudge:
            // As if the level's points had been earned: the next row levels up.
            F.LevelPoints = Model.LevelPoints = 299 - Random(10);
            break;
        }
        if (!Escaped.empty())
            return "an exception escaped a handler: " + Escaped.front();
        if (!ModelFault.empty())
            return ModelFault;
        if (std::string Fault = EventFault(Kind, Key); !Fault.empty())
            return Fault;
        // Cells are written by landings and new games alone, and those always
        // raise events: after them the whole array is searched for a stray
        // block, after any other step the live well.
        if (std::string Fault = WellFault(D, Log.empty()); !Fault.empty())
            return Fault;
        if (std::string Fault = PieceColumnFault(D); !Fault.empty())
            return Fault;
        if (std::string Fault = WindowFault(Kind); !Fault.empty())
            return Fault;
        if (Kind != TStep::Jugar && !Log.empty())
            return PaintFault();
        return {};
    }

    // The events of one step in their documented order: a landing (a tick,
    // "2" or "5") raises [GameEnd] [LineFull [NewPiece of a new level]]
    // NewPiece; a new game one NewPiece; anything else nothing. Events inside
    // an OnLineFull handler are written in lower case.
    std::string EventFault(TStep Kind, char Key)
    {
        std::string Text;
        for (const TEvent& E : Log)
            Text += E.Depth == 0 ? E.Kind : static_cast<char>(std::tolower(E.Kind));
        if (Text.find('!') != std::string::npos)
            return "the game ended while none was in play: events " + Text;
        if (Kind == TStep::Jugar)
            return Text == "N" ? std::string() : "a new game raised " + Text;
        if (Text.empty())
            return {};
        const bool MayLand = Kind == TStep::Tick || (Kind == TStep::Key && (Key == '2' || Key == '5'));
        if (!MayLand)
            return "a step that lands nothing raised " + Text;
        std::string_view Rest = Text;
        const bool Ended = Rest.front() == 'E';
        if (Ended)
            Rest.remove_prefix(1);
        const bool Rows = !Rest.empty() && Rest.front() == 'L';
        if (Rows) {
            Rest.remove_prefix(1);
            const bool Nested = !Rest.empty() && Rest.front() == 'n';
            if (Nested)
                Rest.remove_prefix(1);
            if (Model.NewGames.size() != 1 || Model.NewGames.front() != (Nested ? 1 : 0))
                return "a row removal " + std::string(Nested ? "began" : "did not begin") +
                       " a new game against the score: events " + Text;
            if (Ended)
                ++Stats.EndsWithRows;
        }
        if (Rest != "N")
            return "a landing raised " + Text;
        ++Stats.Landings;
        return {};
    }

    std::string WindowFault(TStep Kind)
    {
        const TForm1& F = *Form1;
        const TDrommel& D = *F.Drommel1;
        const TModel& M = Model;
        if (D.Playing() != M.Playing)
            return std::string("the well is ") + (D.Playing() ? "" : "not ") + "in play against the events";
        if (F.Timer1->Enabled() != M.TimerOn)
            return std::string("the timer is ") + (M.TimerOn ? "off" : "on") + " against the events";
        if (F.Timer1->Enabled() && F.Timer1->Interval() != M.Interval)
            return "the timer runs at " + IntToStr(F.Timer1->Interval()) + " ms on level " + IntToStr(M.Level);
        if (Level != M.Level || F.LevelLines != M.LevelLines || F.LevelPoints != M.LevelPoints ||
            GameLines != M.GameLines || GamePoints != M.GamePoints || SpeedBase != M.SpeedBase)
            return "the score differs from the rows reported: level " + IntToStr(Level) + ", points " +
                   IntToStr(F.LevelPoints) + "/" + IntToStr(GamePoints) + ", expected level " + IntToStr(M.Level) +
                   ", points " + IntToStr(M.LevelPoints) + "/" + IntToStr(M.GamePoints);
        // The labels are written when rows are scored and at the start; a
        // nudge of the level's points shows only with the next rows.
        const bool Scored = std::any_of(Log.begin(), Log.end(), [](const TEvent& E) { return E.Kind == 'L'; });
        if ((Scored || Kind == TStep::Jugar) && (F.Label5->Caption() != "Puntos : " + IntToStr(M.LevelPoints) ||
                                                 F.Label4->Caption() != "Líneas : " + IntToStr(M.LevelLines) ||
                                                 F.Label3->Caption() != "Puntos : " + IntToStr(M.GamePoints) ||
                                                 F.Label2->Caption() != "Líneas : " + IntToStr(M.GameLines)))
            return "the score labels do not show the score";
        if (F.Drommel1->Pieces().Count() != M.PieceLines)
            return "the well holds " + IntToStr(F.Drommel1->Pieces().Count()) + " definitions on level " +
                   IntToStr(M.Level);
        if (Messages != M.Messages)
            return "messages shown differ from the events: " + IntToStr(static_cast<int>(Messages.size())) +
                   " shown, " + IntToStr(static_cast<int>(M.Messages.size())) + " due";
        if (std::find(TimerAtMessage.begin(), TimerAtMessage.end(), true) != TimerAtMessage.end())
            return "a message was shown with the timer running";
        return {};
    }

    // After a landing the well has just been painted whole: every cell shows
    // its block's colour, the background, or the falling piece in play.
    std::string PaintFault()
    {
        TDrommel& D = *Form1->Drommel1;
        std::vector<TColor> Expected(static_cast<std::size_t>(D.Columns() * D.Rows()));
        for (int Col = 1; Col <= D.Columns(); ++Col) {
            for (int Row = 1; Row <= D.Rows(); ++Row) {
                const int Value = D.Cells(Col, Row);
                Expected[static_cast<std::size_t>((Col - 1) * D.Rows() + Row - 1)] =
                    Value == 0 ? D.Color() : D.PieceList(Value - 1).Color;
            }
        }
        if (D.Playing()) {
            const TPiece& P = *D.CurrentPiece();
            for (int I = 1; I <= P.Size; ++I)
                for (int J = 1; J <= P.Size; ++J)
                    if (P.Matrix(I, J) && D.PosY() + J - 1 >= 1 && D.PosY() + J - 1 <= D.Rows())
                        Expected[static_cast<std::size_t>((D.PosX() + I - 2) * D.Rows() + D.PosY() + J - 2)] = P.Color;
        }
        TCanvas& C = *D.Canvas();
        for (int Col = 1; Col <= D.Columns(); ++Col) {
            for (int Row = 1; Row <= D.Rows(); ++Row) {
                const TColor Want = ColorToRGB(Expected[static_cast<std::size_t>((Col - 1) * D.Rows() + Row - 1)]);
                if (C.Pixels((Col - 1) * Block + Block / 2, (Row - 1) * Block + Block / 2) != Want)
                    return "cell (" + IntToStr(Col) + ", " + IntToStr(Row) + ") is painted unlike the well";
            }
        }
        return {};
    }

    // The brink of a game: every row full but for one gap, row 1 open just
    // under the falling piece, so it cannot fall and its landing both ends
    // the game and completes row 1.
    void Brink(std::mt19937& Rng)
    {
        TDrommel& D = *Form1->Drommel1;
        for (int Row = 1; Row <= D.Rows(); ++Row)
            for (int Col = 1; Col <= D.Columns(); ++Col)
                D.SetCells(Col, Row, 1 + static_cast<int>(Rng() % 7));
        const TPiece& P = *D.CurrentPiece();
        std::vector<bool> Under(static_cast<std::size_t>(D.Columns() + 1));
        for (int I = 1; I <= P.Size; ++I) {
            for (int J = 1; J <= P.Size; ++J) {
                if (!P.Matrix(I, J))
                    continue;
                const int Col = D.PosX() + I - 1;
                Under[static_cast<std::size_t>(Col)] = true;
                if (D.PosY() + J - 1 == 1)
                    D.SetCells(Col, 1, 0);
            }
        }
        for (int Row = 2; Row <= D.Rows(); ++Row) {
            int Gap = 1 + static_cast<int>(Rng() % static_cast<unsigned>(D.Columns()));
            while (Under[static_cast<std::size_t>(Gap)])
                Gap = Gap % D.Columns() + 1;
            D.SetCells(Gap, Row, 0);
        }
    }

    struct {
        TOnLineFull LineFull;
        TOnGameEnd GameEnd;
        TOnNewPiece NewPiece;
    } Saved;
    std::vector<TEvent> Log;
    int Depth = 0;
    std::vector<std::string> Messages;
    std::vector<bool> TimerAtMessage;
    std::vector<std::string> Escaped;
    TModel Model;
    std::string ModelFault;
    TStats Stats;
};

TEST_F(SoakTest, ThousandsOfGamesKeepTheWellAndTheWindowSound)
{
    const char* Override = std::getenv("GALDRIX_SOAK_GAMES");
    const int Games = Override ? std::max(1, std::atoi(Override)) : DefaultGames;
    const auto Started = std::chrono::steady_clock::now();
    const std::string Keys = "4444666688222555";
    const std::string Others = "3790a ";
    for (int Game = 0; Game < Games; ++Game) {
        const std::uint32_t Seed = FirstSeed + static_cast<std::uint32_t>(Game);
        std::mt19937 Rng(Seed);
        const auto Chance = [&Rng](unsigned Percent) { return Rng() % 100 < Percent; };
        // Each game its own pieces: NewGame re-seeds from the fixed seed.
        SetFixedRandomize(Seed);
        // Half the games careless, the others planned with a little noise;
        // some start at the brink, some climb a level with every row.
        const bool Planned = Game % 2 == 1;
        const bool Climb = Game % 20 == 5;
        const unsigned Noise = Climb ? 2 : Planned ? 5 + Rng() % 20 : 100;
        const int Length = Climb ? 1500 : Planned ? 160 : 100;
        const std::string Where = "game " + std::to_string(Game) + " (seed " + std::to_string(Seed) + ")";

        ASSERT_EQ(Step(TStep::Jugar), "") << Where << " at the start";
        if (Game % 7 == 3)
            Brink(Rng);
        std::deque<char> Plan;
        const int KeysAfterEnd = static_cast<int>(Rng() % 12);
        int AfterEnd = 0;
        for (int S = 0; S < Length; ++S) {
            const TDrommel& D = *Form1->Drommel1;
            if (Climb && Model.LevelPoints < 290) {
                ASSERT_EQ(Step(TStep::Nudge), "") << Where << " step " << S;
            }
            if (Planned && Plan.empty() && D.Playing() && D.CurrentPiece())
                Plan = PlanKeys(D);
            std::string Fault;
            if (!Plan.empty() && !Chance(Noise)) {
                const char Key = Plan.front();
                Plan.pop_front();
                Fault = Step(TStep::Key, Key);
            } else {
                const unsigned Roll = Rng() % 1000;
                if (Roll < 350)
                    Fault = Step(TStep::Tick);
                else if (Roll < 950)
                    Fault = Step(TStep::Key, Keys[Rng() % Keys.size()]);
                else if (Roll < 970)
                    Fault = Step(TStep::Key, Others[Rng() % Others.size()]);
                else if (Roll < 980)
                    Fault = Step(TStep::ColorWrite);
                else if (Roll < 990)
                    Fault = Step(TStep::SizeWrite);
                else if (Roll < 998)
                    Fault = Step(TStep::Nudge);
                else
                    Fault = Step(TStep::Jugar);
            }
            ASSERT_EQ(Fault, "") << Where << " step " << S;
            // A new piece calls for a new plan.
            if (!Log.empty())
                Plan.clear();
            // Some keys after the end or the win, then the next game.
            const bool Won = Model.Level >= 12;
            if ((!Model.Playing || Won) && ++AfterEnd > KeysAfterEnd)
                break;
        }
    }
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
    std::cout << "soak: " << Games << " games, " << Stats.Steps << " steps, " << Stats.Landings << " landings, "
              << Stats.Rows << " rows, " << Stats.LevelUps << " level-ups (highest level " << Stats.TopLevel << "), "
              << Stats.Wins << " wins, " << Stats.Ends << " game ends (" << Stats.EndsWithRows << " with rows), "
              << Stats.KeysAfterEnd << " keys after an end, " << Stats.ColorWrites << " colour writes, "
              << Stats.SizeWrites << " size writes in " << Seconds << " s\n";
    // The run must have met every situation it is there for.
    EXPECT_GT(Stats.LevelUps, 0);
    EXPECT_GT(Stats.Wins, 0);
    EXPECT_GT(Stats.EndsWithRows, 0);
    EXPECT_GT(Stats.KeysAfterEnd, 0);
    EXPECT_GT(Stats.ColorWrites, 0);
    EXPECT_GT(Stats.SizeWrites, 0);
}

}  // namespace
