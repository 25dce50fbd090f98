// The well's rules with the painting they trigger: reading the definitions,
// single steps, a landing that removes four rows and whole random games.
#include <random>

#include "BenchSupport.h"

namespace {

void BM_ParseTenDefinitions(benchmark::State& State)
{
    TGameWell W;
    for (auto _ : State)
        benchmark::DoNotOptimize(W.D.ParsePieces());
    State.SetLabel(std::to_string(W.D.PieceCount()) + " pieces");
}
BENCHMARK(BM_ParseTenDefinitions)->Unit(benchmark::kMicrosecond);

// A "T" a few rows down in an empty well, stepped left and right in turn:
// each step erases and redraws the piece.
void BM_MoveSideways(benchmark::State& State)
{
    TGameWell W;
    W.StartWith(T);
    for (int I = 0; I < 6; ++I)
        W.D.MoveDown();
    bool Left = true;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Left ? W.D.MoveLeft() : W.D.MoveRight());
        Left = !Left;
    }
}
PAINT_BENCHMARK(BM_MoveSideways)->Unit(benchmark::kMicrosecond);

void BM_Rotate(benchmark::State& State)
{
    TGameWell W;
    W.StartWith(T);
    for (int I = 0; I < 6; ++I)
        W.D.MoveDown();
    for (auto _ : State)
        W.D.Rotate(0);
}
PAINT_BENCHMARK(BM_Rotate)->Unit(benchmark::kMicrosecond);

// One row down without landing; the piece goes back to the top (untimed)
// before it would land.
void BM_MoveDownWithoutLanding(benchmark::State& State)
{
    TGameWell W;
    W.StartWith(T);
    for (auto _ : State) {
        if (!W.D.Fits(0, 1)) {
            State.PauseTiming();
            W.Respawn(T);
            State.ResumeTiming();
        }
        benchmark::DoNotOptimize(W.D.MoveDown());
    }
}
PAINT_BENCHMARK(BM_MoveDownWithoutLanding)->Unit(benchmark::kMicrosecond);

// The bottom four rows are full but for the last column, where a vertical
// "Stick" rests; the timed MoveDown lands it: cells written, four rows
// removed, the well repainted, the next piece spawned and the well repainted
// again.
void BM_LandingRemovesFourRows(benchmark::State& State)
{
    TGameWell W;
    W.StartWith(Stick);
    int Removed = 0;
    W.D.OnLineFull = [&Removed](TObject*, int Lines) { Removed = Lines; };
    for (auto _ : State) {
        State.PauseTiming();
        W.D.ClearWell();
        for (int Row = 13; Row <= 16; ++Row)
            for (int Col = 1; Col <= 11; ++Col)
                W.D.SetCells(Col, Row, Block + 1);
        W.Respawn(Stick);
        while (W.D.MoveRight()) {}
        W.D.Drop();
        State.ResumeTiming();
        benchmark::DoNotOptimize(W.D.MoveDown());
    }
    if (Removed != 4)
        State.SkipWithError("the landing did not remove four rows");
}
PAINT_BENCHMARK(BM_LandingRemovesFourRows)->Unit(benchmark::kMicrosecond);

// A whole game from NewGame to the end, every iteration the same one: random
// digits as a careless player types them between ticks, until a piece lands
// above the top. The label gives the number of steps of that game.
void BM_RandomGame(benchmark::State& State)
{
    TGameWell W;
    long Steps = 0;
    for (auto _ : State) {
        std::mt19937 Keys(7);
        W.D.NextIndex = -1;
        W.D.NewGame();
        Steps = 0;
        while (W.D.Playing()) {
            ++Steps;
            switch (Keys() % 8) {
            case 0:
            case 1: W.D.MoveLeft(); break;
            case 2:
            case 3: W.D.MoveRight(); break;
            case 4: W.D.Rotate(0); break;
            case 5: W.D.Drop(); break;
            default: W.D.MoveDown(); break;
            }
        }
    }
    State.SetLabel(std::to_string(Steps) + " steps a game");
    State.counters["steps"] = benchmark::Counter(static_cast<double>(Steps));
}
BENCHMARK(BM_RandomGame)->Unit(benchmark::kMillisecond);

}  // namespace
