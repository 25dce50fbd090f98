// Painting: the well, one move, the decorated controls at the sizes the main
// window uses, and the whole main window. Every figure is the drawing into the
// controls' surfaces; "compose" adds what the screen update does with them.
#include "BenchSupport.h"
#include "HiperBoton.h"
#include "HiperPanel.h"
#include "TestSupport.h"

namespace {

// A well in play, half full, grid dots on.
void BM_WellRepaint(benchmark::State& State)
{
    TGameWell W;
    W.D.SetDrawGrid(true);
    W.StartWith(T);
    for (int Row = 9; Row <= 16; ++Row)
        for (int Col = 1; Col <= 12; ++Col)
            if ((Col + Row) % 3 != 0)
                W.D.SetCells(Col, Row, 1 + (Col + Row) % 10);
    for (auto _ : State)
        W.D.Repaint();
}
PAINT_BENCHMARK(BM_WellRepaint)->Unit(benchmark::kMicrosecond);

// The painting of one move alone: the piece's cells erased, then drawn.
void BM_MoveEraseDraw(benchmark::State& State)
{
    TGameWell W;
    W.StartWith(T);
    for (int I = 0; I < 6; ++I)
        W.D.MoveDown();
    for (auto _ : State) {
        W.D.EraseCurrentPiece();
        W.D.DrawCurrentPiece();
    }
}
PAINT_BENCHMARK(BM_MoveEraseDraw)->Unit(benchmark::kMicrosecond);

// The well's panel as the main window has it, alone (no children), but for
// its light colour.
void SetUpWellPanel(THiperPanel& P)
{
    P.SetBounds(0, 0, 288, 374);
    P.SetRedondeoWidth(10);
    P.SetRedondeoHeight(10);
    P.SetAnchoInteriorW(30);
    P.SetAnchoInteriorH(40);
    P.SetBorde(4);
    P.SetColorBorde(0x400040);
    P.SetColorFondo(clBlack);
}

void BM_Panel288x374(benchmark::State& State)
{
    THiperPanel P(nullptr);
    SetUpWellPanel(P);
    P.SetColorLuz(clAqua);
    for (auto _ : State)
        P.Repaint();
}
PAINT_BENCHMARK(BM_Panel288x374)->Unit(benchmark::kMicrosecond);

// The same panel with its light colour changed on every paint, so that every
// figure is drawn again: what a repaint costs when the look changes.
void BM_Panel288x374NewLook(benchmark::State& State)
{
    THiperPanel P(nullptr);
    SetUpWellPanel(P);
    const TColor Lights[] = {clAqua, clLime};
    int K = 0;
    for (auto _ : State) {
        // The write repaints the panel.
        P.SetColorLuz(Lights[K]);
        K ^= 1;
    }
}
PAINT_BENCHMARK(BM_Panel288x374NewLook)->Unit(benchmark::kMicrosecond);

// A button as created (80 x 40, bevel 4) with a caption.
void BM_Button80x40(benchmark::State& State)
{
    THiperBoton B(nullptr);
    B.SetCaption("Jugar");
    for (auto _ : State)
        B.Repaint();
}
PAINT_BENCHMARK(BM_Button80x40)->Unit(benchmark::kMicrosecond);

// The main window's title strip.
void BM_TitleButton288x31(benchmark::State& State)
{
    THiperBoton& Title = *MainWindow().HiperBoton1;
    for (auto _ : State)
        Title.Repaint();
}
PAINT_BENCHMARK(BM_TitleButton288x31)->Unit(benchmark::kMicrosecond);

// Every control of the main window paints itself once.
void BM_MainWindowRepaint(benchmark::State& State)
{
    TForm1& F = MainWindow();
    for (auto _ : State)
        F.Repaint();
}
PAINT_BENCHMARK(BM_MainWindowRepaint)->Unit(benchmark::kMillisecond);

// The same, then the screen's picture composed from all the surfaces, as the
// window's paint events do it.
void BM_MainWindowRepaintAndCompose(benchmark::State& State)
{
    TForm1& F = MainWindow();
    for (auto _ : State) {
        F.Repaint();
        benchmark::DoNotOptimize(GrabWindow(F));
    }
}
PAINT_BENCHMARK(BM_MainWindowRepaintAndCompose)->Unit(benchmark::kMillisecond);

// One digit typed in the running window, as the player moves: "4" and "6" in
// turn, through the form's key handler, painting included.
void BM_WindowKeyMove(benchmark::State& State)
{
    TForm1& F = MainWindow();
    F.HiperBoton3Click(F.HiperBoton3);
    F.Timer1->SetEnabled(false);
    for (int I = 0; I < 6; ++I)
        F.Drommel1->MoveDown();
    char Keys[] = {'4', '6'};
    int K = 0;
    for (auto _ : State) {
        F.FormKeyPress(&F, Keys[K]);
        K ^= 1;
    }
}
PAINT_BENCHMARK(BM_WindowKeyMove)->Unit(benchmark::kMicrosecond);

// A landing in the running window that removes four rows: the window scores
// them and rewrites its labels, the well repaints, the preview boxes are
// redrawn for the next piece.
void BM_WindowLandingRemovesFourRows(benchmark::State& State)
{
    TForm1& F = MainWindow();
    TDrommel& D = *F.Drommel1;
    for (auto _ : State) {
        State.PauseTiming();
        F.HiperBoton3Click(F.HiperBoton3);
        F.Timer1->SetEnabled(false);
        for (int Row = D.Rows() - 3; Row <= D.Rows(); ++Row)
            for (int Col = 1; Col < D.Columns(); ++Col)
                D.SetCells(Col, Row, Block + 1);
        D.NextIndex = Stick;
        D.SpawnPiece();
        while (D.MoveRight()) {}
        D.Drop();
        const int Before = GameLines;
        State.ResumeTiming();
        D.MoveDown();
        State.PauseTiming();
        if (GameLines != Before + 4)
            State.SkipWithError("the landing did not remove four rows");
        State.ResumeTiming();
    }
}
PAINT_BENCHMARK(BM_WindowLandingRemovesFourRows)->Unit(benchmark::kMicrosecond);

}  // namespace
