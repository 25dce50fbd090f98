#pragma once
// What the benchmark programs share: a well laid out as the game window lays
// it out (12 x 16 cells of 16 pixels) with the game's ten definitions and a
// fixed seed, and the share of a 60 Hz frame that a figure takes.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "Drommel.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"

// The figures that concern painting: the console table also shows them as a
// share of a 60 Hz frame (16.7 ms). Kept out of the figures themselves, so the
// machine-readable formats stay exactly the library's.
inline std::set<std::string>& FrameShareFigures()
{
    static std::set<std::string> Names;
    return Names;
}
// BENCHMARK for a figure that concerns painting.
#define PAINT_BENCHMARK(Function)                                                                                      \
    [[maybe_unused]] static const bool Function##ConcernsPainting = FrameShareFigures().insert(#Function).second;      \
    BENCHMARK(Function)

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

// The real main window, built once from its stored layout, with a game in play.
inline TForm1& MainWindow()
{
    if (!Form1) {
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        SetFixedRandomize(20241215u);
        Form1->HiperBoton3Click(Form1->HiperBoton3);
        Form1->Timer1->SetEnabled(false);
        SetFixedRandomize(std::nullopt);
    }
    return *Form1;
}
