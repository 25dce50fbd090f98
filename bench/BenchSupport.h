#pragma once
// What the benchmark programs share: a well laid out as the game window lays
// it out (12 x 16 cells of 16 pixels) with the game's ten definitions and a
// fixed seed, and the share of a 60 Hz frame that a figure takes.
#include <benchmark/benchmark.h>

#include "Drommel.h"
#include "SysUtils.h"
#include "Unit1.h"

// Marks a figure as one that concerns painting: the console table then shows
// it also as a share of a 60 Hz frame (16.7 ms).
inline constexpr const char* FrameShareCounter = "frame";
inline void ReportFrameShare(benchmark::State& State) { State.counters[FrameShareCounter] = 1; }

class TGameWell {
public:
    explicit TGameWell(std::uint32_t Seed = 20241215u)
    {
        SetFixedRandomize(Seed);
        D.SetColumns(12);
        D.SetRows(16);
        D.Pieces().Clear();
        for (const char* Line : BasePieces)
            D.Pieces().Add(Line);
        for (const char* Line : ExtraPieces)
            D.Pieces().Add(Line);
    }
    ~TGameWell() { SetFixedRandomize(std::nullopt); }

    // A new game whose first piece is Index (the announced next piece carries
    // over into a new game).
    void StartWith(int Index)
    {
        D.NextIndex = Index;
        D.NewGame();
    }
    // The falling piece becomes Index again, placed at the top.
    void Respawn(int Index)
    {
        D.NextIndex = Index;
        D.SpawnPiece();
    }

    TDrommel D{nullptr};
};

// Indices of the game's definitions.
enum TGamePiece { Stick, Block, Z, S, T, L, InverseL, SemiL, SuperL, DobleL };
